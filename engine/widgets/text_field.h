#pragma once
// A one-line text field drawn in-engine (SDL has text input but no native field). It holds a text
// that can be read and set, shows it left-aligned with a caret while editing, and reports editing
// began, each change, editing ended and Return ("submitted"). One field edits at a time; the
// on-screen keyboard follows it through SDL's text input.
//
// Typed text reaches the focused field through TextField::deliverText (the SDL_TEXTINPUT events)
// and deliverKey ("backspace", "return"); tests feed a field directly with typeText/backspace.
// With asciiOnly only printable ASCII gets in; otherwise, beyond ASCII, only letters that the
// field's font can draw (no symbols, no emoji).
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/scope.h"
#include "engine/display/display_object.h"

namespace eng {

class Rect;
class Text;

struct UserInput {
  enum Kind { Began, Editing, Ended, Submitted } kind = Began;
  std::string text;
};

class TextField : public Group {
 public:
  TextField(float w, float h, bool asciiOnly, float fontSize = 0, std::string font = {});
  ~TextField() override;
  const char* kind() const override { return "textField"; }
  std::string describe() const override { return text_; }

  const std::string& text() const { return text_; }
  // Replaces the text without reporting a change (the app writes its trimmed text back this way).
  void setText(std::string s);
  void onInput(std::function<void(const UserInput&)> fn) { onInput_ = std::move(fn); }

  // Starts editing (a tap on the field does the same): this field takes the keyboard.
  void beginEditing();
  // Ends editing ("ended"); nothing happens when it is not editing.
  void endEditing();
  bool editing() const { return editing_; }

  // What the keyboard types into this field while it edits: filtered, then "editing" is reported.
  void typeText(std::string_view utf8);
  void backspace();  // removes the last whole character
  void submit();     // Return: "submitted", then editing ends

  // The field editing now, or null.
  static TextField* focused();
  // Routes keyboard input to the focused field; false when no field edits (or the key is not its).
  static bool deliverText(std::string_view utf8);
  static bool deliverKey(const std::string& keyName);
  // Ends editing of whichever field edits and hides the on-screen keyboard.
  static void hideKeyboard();

  // Keeps what the field accepts of typed text.
  static std::string filter(std::string_view utf8, bool asciiOnly);

  float width() const override { return w_; }
  float height() const override { return h_; }
  Box localBox() const override;
  bool hitLocal(Vec2 local) const override;  // the whole field

 protected:
  void markRemoved() override;

 private:
  void changed();
  void report(UserInput::Kind k);
  void showCaret();
  void stopTextInput();

  float w_, h_;
  bool asciiOnly_;
  std::string font_;
  std::string text_;
  bool editing_ = false;
  std::function<void(const UserInput&)> onInput_;
  Ref<Text> label_;
  Ref<Rect> caret_;
  Scope editScope_;  // the key and keyboard watchers of one editing spell
};

// (x, y) is the centre; with no parent the field goes on the stage.
Ref<TextField> newTextField(Group* parent, float x, float y, float w, float h, bool asciiOnly = true,
                            float fontSize = 0, std::string font = {});

}  // namespace eng
