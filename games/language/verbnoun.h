#pragma once
// Verbs, Nouns, Adjs ("verbnoun"): eight bubbles, each carrying a word, drift and bounce without
// gravity; the bar names a word class (Adjective, Noun or Verb) and the child taps a bubble whose
// word belongs to it. A right bubble pops and a new one takes its slot. Endless counts a streak and
// never ends; Timed counts a score for 30 seconds and gives two points at its end.
#include <array>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/drift_game.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

inline constexpr int kVerbNounSlots = 8;
inline constexpr int kVerbNounLongWord = 7;  // letters from which a word is drawn smaller

// What the game reads from content/verbnoun.json.
struct VerbNounTable {
  struct Category {
    std::string name;     // "adjectives", "nouns", "verbs"
    std::string find;     // "verbnoun/find_<name>": the prompt's clip
    std::string explain;  // "verbnoun/<name>": the question button's clip
    std::vector<std::string> words;
    std::vector<std::string> clips;  // "spelling/<word>", by word
  };
  std::vector<Category> categories;

  // The lists of the content folder; a category that cannot fill a board is left out.
  static VerbNounTable load(const std::string& contentFolder);
  const Category* category(const std::string& name) const;
  std::string wordClip(const std::string& category, const std::string& word) const;
};

// "adjectives" -> "Adjective": first letter upper-cased, last letter dropped.
std::string verbNounPrompt(const std::string& category);
// The size a word is drawn at before the half scale: 140, or 120 from seven letters on.
float verbNounWordSize(const std::string& word);
// Slot s (1 to 8) -> its start point's offset from the screen's middle.
eng::Vec2 verbNounSlot(int slot);

class VerbNounScene : public DriftGame {
 public:
  VerbNounScene();  // the lists of the app's content folder
  explicit VerbNounScene(VerbNounTable table);

  struct Bubble {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Image> bubble;
    eng::Ref<zarn::StyledText> text;
    std::string what, word, color, wordColor;
    int i = 0;
    bool popped = false;  // tapped right; the slot still holds its word until it is refilled
  };

  // State, for scripted sessions.
  const std::array<Bubble, kVerbNounSlots>& bubbles() const { return slots_; }  // slot s at [s - 1]
  const std::string& target() const { return target_; }
  const eng::Ref<eng::Image>& questionButton() const { return question_; }
  const VerbNounTable& table() const { return table_; }
  // The question button's release.
  void askQuestion();
  std::vector<ProbeItem> probe() const override;

 protected:
  void layExtras() override;
  void fillBoard() override;
  void ask() override;
  void clearBoard() override;
  std::vector<eng::DisplayObject*> drifters() const override;
  std::vector<eng::Ref<eng::DisplayObject>> extraBar() const override;

 private:
  void addBubble(int slot);
  void removeBubble(Bubble& b);
  void tap(int slot);

  VerbNounTable table_;
  std::array<Bubble, kVerbNounSlots> slots_;
  std::string target_;
  eng::Ref<eng::Image> question_;
};

}  // namespace pellux::games
