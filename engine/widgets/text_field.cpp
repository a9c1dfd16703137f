/*
 * Edits one line of UTF-8 text, with a single focus shared by all fields. Keyboard input goes to
 * the focused field, is filtered and appended, then updates label and caret before the handler
 * hears of it. Starting an edit first ends the one in another field, and each way of stopping
 * passes through stopTextInput(), which drops the listeners, the focus and SDL's text input.
 * Handlers may remove the field, so reports hold a reference to it while they run.
 */
#include "engine/widgets/text_field.h"

#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/display/fonts.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/input.h"

namespace eng {

namespace {

// The field that edits now. Weak: a field that goes away simply stops being focused.
std::weak_ptr<TextField>& focusedField() {
  static std::weak_ptr<TextField> f;
  return f;
}

// Guards the SDL text input calls, so fields also work without a video system.
bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Length of the whole UTF-8 character at s[i]; 0 for bytes that are none.
size_t charLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  // C0, C1 and F5 upwards can't start a UTF-8 character.
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  for (size_t k = 1; k < n; ++k)
    if (!cont(i + k)) return 0;
  return n;
}

// The code point of the whole character of length n at s[i].
char32_t codePoint(std::string_view s, size_t i, size_t n) {
  const auto b = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
  if (n == 1) return b(0);
  // Needs n from charLength(). For C3 A9 the lead byte leaves 3, and 3 << 6 | 0x29 gives 0xE9.
  char32_t cp = b(0) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(k) & 0x3F);
  return cp;
}

// Letters and their marks beyond ASCII: Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, the
// Indic scripts, Thai, kana, CJK and Hangul. Symbols, punctuation and emoji are not letters.
bool isLetter(char32_t cp) {
  struct Range {
    char32_t from, to;
  };
  // Both ends are inclusive. The gaps at 0xD7 and 0xF7 leave out the multiplication and division
  // signs.
  static constexpr Range kLetters[] = {{0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2AF},   {0x300, 0x36F},
                                       {0x370, 0x3FF},   {0x400, 0x52F},   {0x531, 0x587},  {0x591, 0x6FF},
                                       {0x900, 0xDFF},   {0xE01, 0xE5B},   {0x1E00, 0x1FFF}, {0x3041, 0x30FF},
                                       {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}};
  for (const auto& r : kLetters)
    if (cp >= r.from && cp <= r.to) return true;
  return false;
}

constexpr float kPad = 8;

}  // namespace

TextField::TextField(float w, float h, bool asciiOnly, float fontSize, std::string font)
    : w_(w), h_(h), asciiOnly_(asciiOnly), font_(font) {
  TextOpts o;
  o.font = std::move(font);
  o.size = fontSize > 0 ? fontSize : h * 0.55f;
  o.align = TextOpts::Left;
  label_ = std::make_shared<Text>(o);
  // The field's origin is its centre and the label is placed by its left edge: a width of 200 puts
  // it at -92.
  label_->anchorX = 0;
  label_->x = -w / 2 + kPad;
  label_->setFillColor(Color{0, 0, 0, 1});
  insert(label_);
  caret_ = std::make_shared<Rect>(2.f, o.size);
  caret_->setFillColor(Color{0, 0, 0, 1});
  caret_->isVisible = false;
  insert(caret_);
  onTouch([this](const TouchEvent& e) {
    if (e.phase == Phase::Began) beginEditing();
    return true;
  });
}

TextField::~TextField() {
  // No "ended" report here: report() needs shared_from_this(), which no longer works in a
  // destructor.
  if (editing_) stopTextInput();
}

Box TextField::localBox() const { return Box{-w_ / 2, -h_ / 2, w_ / 2, h_ / 2}; }

bool TextField::hitLocal(Vec2 p) const { return p.x >= -w_ / 2 && p.x <= w_ / 2 && p.y >= -h_ / 2 && p.y <= h_ / 2; }

// Stores the text unfiltered, even while editing. The label comes first because showCaret()
// measures its width.
void TextField::setText(std::string s) {
  text_ = std::move(s);
  label_->setText(text_);
  showCaret();
}

void TextField::showCaret() {
  caret_->isVisible = editing_;
  caret_->x = label_->x + label_->width() + 2;
}

void TextField::report(UserInput::Kind k) {
  if (!onInput_) return;
  // The handler may remove this field (a form that closes on Return): keep it alive meanwhile.
  auto keep = std::static_pointer_cast<TextField>(shared_from_this());
  // Called through a copy, so a handler that sets another one doesn't destroy the function that is
  // running.
  auto fn = onInput_;
  fn(UserInput{k, text_});
}

void TextField::beginEditing() {
  if (editing_ || removed()) return;
  // Must come before SDL_StartTextInput(): ending the other field stops SDL's text input and would
  // switch off the one started here.
  if (TextField* other = focused(); other && other != this) other->endEditing();
  editing_ = true;
  focusedField() = std::static_pointer_cast<TextField>(shared_from_this());
  if (videoUp()) {
    const Box b = bounds();
    SDL_Rect r{int(b.xMin), int(b.yMin), int(b.xMax - b.xMin), int(b.yMax - b.yMin)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
  if (Engine* e = Engine::currentOrNull()) {
    // Tied to editScope_, so the listener lasts for this edit only. Key releases are not
    // delivered.
    e->input().onKey([](const KeyEvent& k) { return k.down && deliverKey(k.name); }, &editScope_);
    // Where the keyboard is on screen, closing it ends editing.
    if (videoUp() && SDL_HasScreenKeyboardSupport())
      e->onFrame([this] {
        if (editing_ && !SDL_IsTextInputActive()) endEditing();
      }, &editScope_);
  }
  showCaret();
  // Comes last, so the handler sees a field that is fully set up and may end the edit at once.
  report(UserInput::Began);
}

void TextField::stopTextInput() {
  editScope_.reset();
  // In the destructor the weak pointer has already expired and can't match this, hence the second
  // test. A focus held by another live field is left alone.
  if (focusedField().lock().get() == this || focusedField().expired()) focusedField().reset();
  if (videoUp()) SDL_StopTextInput();
}

void TextField::endEditing() {
  if (!editing_) return;
  // Cleared before the report, so a handler that calls endEditing() again does nothing and "ended"
  // is sent once.
  editing_ = false;
  stopTextInput();
  showCaret();
  report(UserInput::Ended);
}

// Drops control characters and broken bytes; asciiOnly also drops whole multi-byte characters, so
// "aé\n b" becomes "a b".
std::string TextField::filter(std::string_view s, bool asciiOnly) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = charLength(s, i);
    if (n == 0) {
      // Skips one byte only, so a good character right after a broken one is still found.
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool keep = n == 1 ? c >= 0x20 && c != 0x7F : !asciiOnly;
    if (keep) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

void TextField::changed() {
  label_->setText(text_);
  showCaret();
  report(UserInput::Editing);
}

void TextField::typeText(std::string_view utf8) {
  if (!editing_) return;
  std::string add = filter(utf8, asciiOnly_);
  // The font check needs an engine; without one the filtered text goes in as it is. filter() has
  // removed broken bytes, so n is never 0 here and the loop moves on.
  if (auto* e = Engine::currentOrNull(); e && !asciiOnly_) {
    std::string drawable;
    for (size_t i = 0; i < add.size();) {
      const size_t n = charLength(add, i);
      const char32_t cp = codePoint(add, i, n);
      if (n == 1 || (isLetter(cp) && e->fonts().provides(font_, cp))) drawable.append(add, i, n);
      i += n;
    }
    add = std::move(drawable);
  }
  // Input that was filtered away entirely reports no change.
  if (add.empty()) return;
  text_ += add;
  changed();
}

void TextField::backspace() {
  if (!editing_ || text_.empty()) return;
  // Steps back over continuation bytes to the lead byte: for C3 A9 both bytes go, so no half
  // character stays behind.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  changed();
}

void TextField::submit() {
  if (!editing_) return;
  // The handler may remove the field. Its editing_ flag is then already false, so endEditing()
  // does nothing and no "ended" follows.
  auto keep = std::static_pointer_cast<TextField>(shared_from_this());
  report(UserInput::Submitted);
  endEditing();
}

void TextField::markRemoved() {
  // A field that goes with its form gives the keyboard back without reporting anything.
  if (editing_) {
    editing_ = false;
    stopTextInput();
  }
  Group::markRemoved();
}

TextField* TextField::focused() {
  auto f = focusedField().lock();
  // The pointer can outlive the edit, for instance while others still hold a removed field, so all
  // three conditions are tested.
  if (!f || f->removed() || !f->editing_) return nullptr;
  return f.get();
}

bool TextField::deliverText(std::string_view utf8) {
  TextField* f = focused();
  if (!f) return false;
  f->typeText(utf8);
  return true;
}

// Other keys return false even while a field edits.
bool TextField::deliverKey(const std::string& keyName) {
  TextField* f = focused();
  if (!f) return false;
  if (keyName == "backspace") {
    f->backspace();
    return true;
  }
  if (keyName == "return") {
    f->submit();
    return true;
  }
  return false;
}

void TextField::hideKeyboard() {
  if (TextField* f = focused()) {
    f->endEditing();
    return;
  }
  // With no field editing, SDL's text input is still stopped, whoever started it.
  if (videoUp()) SDL_StopTextInput();
}

Ref<TextField> newTextField(Group* parent, float x, float y, float w, float h, bool asciiOnly, float fontSize,
                            std::string font) {
  auto f = std::make_shared<TextField>(w, h, asciiOnly, fontSize, std::move(font));
  f->x = x;
  f->y = y;
  // Without a default parent either, the field is returned unattached.
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(f);
  return f;
}

}  // namespace eng
