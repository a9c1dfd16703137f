#pragma once
// A stored value: a text, a number or a boolean, and the strict readers for text that came from
// a file (a stored number is only used once it parses and lies in its range).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/display/display_object.h"

namespace core {

class Value {
 public:
  Value() : v_(std::string()) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}  // NOLINT: values are written literally
  Value(std::string s) : v_(std::move(s)) {}              // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}       // NOLINT
  Value(double d) : v_(d) {}                              // NOLINT
  Value(int i) : v_(double(i)) {}                         // NOLINT
  Value(long long i) : v_(double(i)) {}                   // NOLINT
  Value(bool b) : v_(b) {}                                // NOLINT

  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  // Precondition: the matching is...() holds.
  const std::string& asText() const { return std::get<std::string>(v_); }
  double asNumber() const { return std::get<double>(v_); }
  bool asBool() const { return std::get<bool>(v_); }

  // The text form, exactly as the value's key file holds it.
  std::string text() const;
  // The texts "true" and "false" become booleans; everything else stays as it is.
  Value normalized() const;

  bool operator==(const Value& o) const = default;

  // Bridges to the engine's field values (kit objects carry those). An empty one reads as "".
  static Value fromEng(const eng::Value& v);
  eng::Value toEng() const;

 private:
  std::variant<std::string, double, bool> v_;
};

// Shortest decimal form: whole numbers without a point ("12", "-1"), others round-trip exact.
std::string numberText(double d);

// Blanks, tabs, CR and LF at both ends removed.
std::string_view trim(std::string_view s);

// A whole decimal number after trimming: optional "-", digits only (leading zeros allowed), within
// 32 bits. No exponent, hex, point or full-width digits.
std::optional<int32_t> parseWholeNumber(std::string_view s);
// A finite decimal number after trimming: optional "-", digits with an optional point and an
// optional exponent. No hex, "inf" or "nan"; out-of-range numbers are refused.
std::optional<double> parseDecimal(std::string_view s);

enum class OutOfRange { Clamp, Default };
// A stored whole number: a number of this run, or text that parses strictly. Not a number gives
// `def`; outside [lo, hi] gives `def` or the nearest bound, as `mode` says.
int readInt(const Value& v, int def, int lo, int hi, OutOfRange mode);
// The same without a default: nullopt where readInt would give `def`.
std::optional<int> readIntChecked(const Value& v, int lo, int hi, OutOfRange mode);

}  // namespace core
