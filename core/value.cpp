/*
 * Converts stored values to and from their text form and the engine's values, and reads numbers
 * strictly out of text. Both parsers trim, check the spelling character by character and only then
 * let std::from_chars compute the result, so forms it would accept, such as "inf", are refused
 * first. readInt rests on readIntChecked, which takes a number directly or sends text through
 * parseWholeNumber.
 */
#include "core/value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core {

std::string numberText(double d) {
  if (d == 0) return "0";  // also -0
  // The bound keeps the cast within long long. From 1e15 on, to_chars picks the shortest form, so
  // 1e15 itself gives "1e+15".
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::string Value::text() const {
  if (isText()) return asText();
  if (isBool()) return asBool() ? "true" : "false";
  return numberText(asNumber());
}

Value Value::normalized() const {
  if (isText()) {
    // The match is exact: " true" or "True" stays a text.
    if (asText() == "true") return Value(true);
    if (asText() == "false") return Value(false);
  }
  return *this;
}

Value Value::fromEng(const eng::Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return Value(*b);
  if (auto* d = std::get_if<double>(&v)) return Value(*d);
  if (auto* s = std::get_if<std::string>(&v)) return Value(*s);
  return Value();
}

eng::Value Value::toEng() const {
  if (isBool()) return asBool();
  if (isNumber()) return asNumber();
  return asText();
}

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<int32_t> parseWholeNumber(std::string_view s) {
  s = trim(s);
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  // Refuses an empty text and a lone "-".
  if (i == s.size()) return std::nullopt;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  }
  int32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The digit check lets "2147483648" through; from_chars then reports it as out of range.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parseDecimal(std::string_view s) {
  s = trim(s);
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not.
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> readIntChecked(const Value& v, int lo, int hi, OutOfRange mode) {
  std::optional<long long> n;
  if (v.isNumber()) {
    double d = v.asNumber();
    // The range test must come before the cast. 2.5 or 3e9 leaves n empty, so the result is
    // nullopt even under Clamp.
    if (std::isfinite(d) && d == std::floor(d) && d >= double(std::numeric_limits<int32_t>::min()) &&
        d <= double(std::numeric_limits<int32_t>::max())) {
      n = static_cast<long long>(d);
    }
  } else if (v.isText()) {
    if (auto p = parseWholeNumber(v.asText())) n = *p;
  }
  if (!n) return std::nullopt;
  // With bounds 0 to 10, -3 gives 0 under Clamp and nullopt under Default.
  if (*n < lo) return mode == OutOfRange::Clamp ? std::optional<int>(lo) : std::nullopt;
  if (*n > hi) return mode == OutOfRange::Clamp ? std::optional<int>(hi) : std::nullopt;
  return static_cast<int>(*n);
}

int readInt(const Value& v, int def, int lo, int hi, OutOfRange mode) {
  return readIntChecked(v, lo, hi, mode).value_or(def);
}

}  // namespace core
