#pragma once
// Spelling ("spelling"): a word of three to six letters is spoken; its letters lie shuffled on
// cards in a top row above a row of empty places. The child drags each card into its place, or
// taps the card that belongs in the leftmost empty place. A finished word is spelt aloud letter by
// letter, then said, and celebrated; the next word follows. Four buttons pick the word length for
// the current learner.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/spelling.json (or a small built-in set when the file cannot be
// read).
struct SpellingTable {
  std::map<int, std::vector<std::string>> lists;  // word length 3 to 6 -> words
  std::map<std::string, std::string> wordClips;   // word -> "spelling/<word>"
  std::map<char, std::string> letterClips;        // letter -> "spelling/<letter>"
  std::string intro = "spelling/spelltheword";

  static SpellingTable builtIn();
  static SpellingTable load(const std::string& contentFolder);
  std::string wordClip(const std::string& word) const;
  std::string letterClip(char letter) const;
};

inline constexpr int kMinLength = 3, kMaxLength = 6, kDefaultLength = 3;
// The learner's stored length: a whole number 3 to 6, else 3 (the file is left as it is).
int readSpellingLength(int learnerId);
std::string spellingLengthKey(int learnerId);

struct SpellingMetrics {
  float side, pitch, letterSize;
};
// Card side, pitch and letter size for a word of n letters (n outside 3 to 6: as 3).
SpellingMetrics spellingMetrics(int n);
// The centre x of column i (1 to n) of both rows.
float spellingColumnX(int i, int n);

// A word of the list other than `last`, drawn uniformly. A list of one word (or only `last`)
// gives that word after a bounded number of draws.
std::string drawSpellingWord(const std::vector<std::string>& list, const std::string& last, eng::Random& random);
// The word's letters shuffled until they no longer spell it; when that cannot happen (all letters
// alike) or is not reached within a bounded number of shuffles, the letters turned by one.
std::string shuffleSpellingLetters(const std::string& word, eng::Random& random);

// The decision at the release of a card.
struct SpellPlace {
  eng::Vec2 centre;
  char letter = 0;
  bool placed = false;
};
enum class SpellRelease { IntoPlace, SilentReturn, Miss };
struct SpellVerdict {
  SpellRelease result = SpellRelease::Miss;
  int place = -1;    // the place that takes the card
  bool tap = false;  // judged as a tap (bonus sound later)
  bool operator==(const SpellVerdict&) const = default;
};
inline constexpr float kTapRadius = 12, kFarRadius = 15, kQuietReturnRadius = 30, kPlaceRadius = 90;
// home: the card's resting place; at: its centre at the release; movedFar: it was more than 15
// units from home during this touch.
SpellVerdict judgeSpellRelease(eng::Vec2 home, eng::Vec2 at, bool movedFar, char letter,
                               const std::vector<SpellPlace>& places);

class SpellingScene : public GameScene {
 public:
  SpellingScene();  // the words of the app's content folder
  explicit SpellingScene(SpellingTable table);

  struct Card {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Image> picture;
    eng::Ref<zarn::StyledText> text;
    char letter = 0;
    eng::Vec2 home;
    bool placed = false;
    bool movedFar = false;
    bool held = false;
    int touch = 0;
    eng::Vec2 grab;
  };
  struct Place {
    eng::Ref<eng::Image> picture;
    char letter = 0;
    bool placed = false;
    int card = -1;
  };

  // State, for scripted sessions.
  int length() const { return length_; }
  const std::string& word() const { return word_; }
  const std::string& letters() const { return letters_; }
  const std::vector<Card>& cards() const { return cards_; }
  const std::vector<Place>& places() const { return places_; }
  int placedCount() const { return placed_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  const StreakText* streakText() const { return streak_.get(); }
  const eng::Ref<eng::ImageButton>& speaker() const { return speaker_; }
  // The length buttons for 3 to 6, in that order.
  const std::vector<eng::Ref<eng::ImageButton>>& lengthButtons() const { return lengthButtons_; }
  const SpellingTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onShowWill() override;
  void startRound() override;

 private:
  bool onCardTouch(size_t index, const eng::TouchEvent& e);
  void release(Card& card);
  void intoPlace(size_t cardIndex, int placeIndex);
  void miss(Card& card);
  void slideHome(Card& card);
  void wordComplete();
  void chooseLength(int n);
  void setStreak(int n);
  int leftmostEmpty() const;

  SpellingTable table_;
  int length_ = kDefaultLength;
  std::string word_, lastWord_, letters_;
  std::vector<Card> cards_;
  std::vector<Place> places_;
  int placed_ = 0;
  uint64_t generation_ = 0;  // the word that a card's listener belongs to
  std::unique_ptr<StreakText> streak_;
  eng::Ref<eng::ImageButton> speaker_;
  std::vector<eng::Ref<eng::ImageButton>> lengthButtons_;
  eng::Ref<eng::Group> placeLayer_, cardLayer_;
};

}  // namespace pellux::games
