#pragma once
// Open TrueType fonts, cached by file and pixel size. A font that cannot be found falls back to a
// system DejaVu font; with no font at all, texts are measured by estimate and not drawn.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/types.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng {

struct TextOpts;

class Fonts {
 public:
  explicit Fonts(std::string resourcesDir = {});
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font used for an empty font name (a path under the resources, or a family name).
  void setDefaultFont(std::string font) { defaultFont_ = std::move(font); }
  // The file a font name stands for: "fonts/X.ttf" as given, a family name "X" as fonts/X.ttf
  // (or .otf); the system fallback when neither exists; "" when there is no font at all.
  std::string resolve(const std::string& font) const;
  // An open font at `px` pixels (cached), or null when no font exists.
  TTF_Font* get(const std::string& font, int px);

  // Laid-out size of `o` in content units (measured at the text's own size).
  Vec2 measure(const TextOpts& o);
  // The text in white at `px` pixels (wrapPx 0: one line, "\n" still breaks). Caller frees.
  SDL_Surface* renderWhite(const std::string& font, int px, const std::string& text, int wrapPx, int align);

  // Whether the font has a glyph for the character; true when there is no font to ask.
  bool provides(const std::string& font, char32_t ch);

  int openCount() const { return int(open_.size()); }

 private:
  std::string res_, defaultFont_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  mutable std::map<std::string, std::string> resolved_;
  bool ttfOk_ = false;
};

}  // namespace eng
