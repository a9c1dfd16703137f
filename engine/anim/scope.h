#pragma once
// Ownership of callbacks. Every timer, tween and listener registered with a Scope is dropped,
// without firing, once the Scope is destroyed or reset. Owners (scenes, overlays) hold one.
#include <memory>

namespace eng {

class Scope {
 public:
  using Token = std::weak_ptr<const void>;

  Scope() : alive_(std::make_shared<int>(0)) {}
  ~Scope() = default;
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // What registries keep: expired once the scope is gone or reset.
  Token token() const { return alive_; }
  // Drops everything registered so far; the scope can be used again afterwards.
  void reset() { alive_ = std::make_shared<int>(0); }

  static bool alive(const Token& t, bool scoped) { return !scoped || !t.expired(); }

 private:
  std::shared_ptr<const void> alive_;
};

// A registration's owner as registries store it: unscoped registrations live until cancelled.
struct ScopeRef {
  Scope::Token token;
  bool scoped = false;
  ScopeRef() = default;
  ScopeRef(const Scope* s) : token(s ? s->token() : Scope::Token{}), scoped(s != nullptr) {}  // NOLINT
  bool alive() const { return !scoped || !token.expired(); }
};

}  // namespace eng
