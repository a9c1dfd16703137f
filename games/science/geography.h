#pragma once
// Geography ("geography"): an endless chain of rounds of five modes, drawn at random, never the
// same mode twice in a row:
//   1. drag the seven continent names onto a world map;
//   2. drag the five ocean names onto the map (the Pacific shows on both sides and is taken on
//      either);
//   3. drag eight names onto pictures of land and water (a right drop speaks the definition);
//   4. tap the picture that a question describes, among four;
//   5. tap the place on a town map that the map key names.
// Every finished round earns one point and spoken praise with its caption.
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "games/base/clip_set.h"
#include "games/base/drag.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/geography.json.
struct GeographyTable {
  struct Landform {
    std::string key, picture;
    eng::Ms wait = 4500;       // after the last label of a round, when it is this one
    std::string nameClip, defClip;
    std::string question, questionClip;  // empty for "ocean"
  };
  // One map label; a label may have several goals (the Pacific's two sides).
  struct MapLabel {
    std::string label, clip;
    std::vector<eng::Vec2> goals;  // (dx, dy) offsets as the content gives them
  };
  struct Place {
    std::string key, caption, icon, clip;
    eng::Vec2 at;  // on the town map, from its centre
  };
  std::vector<Landform> landforms;
  std::vector<MapLabel> continents, oceans;
  std::vector<Place> places;
  std::string labelContsClip, labelOceansClip, labelLandformsClip, useTheMapClip;

  // From <folder>/geography.json; an empty table (no rounds can be built) when it is unusable.
  static GeographyTable load(const std::string& contentFolder);
  const Landform* landform(const std::string& key) const;
  bool usable() const;
};

// The next mode: 1 to 5, drawn again while it equals `lastMode`.
int drawGeographyMode(int lastMode, eng::Random& random);

// Mode 3: eight landforms (picture k in cell k) and, separately shuffled, the label slot of each,
// so that a label's place in the column says nothing of its picture.
struct LandformRound {
  std::vector<std::string> keys;  // picture k shows keys[k]
  std::vector<int> slots;         // keys[k]'s label stands in slot slots[k] (0 = top)
};
LandformRound planLandformRound(const GeographyTable& table, eng::Random& random);

// Mode 4: four landforms other than "ocean", the answer first.
std::vector<std::string> planQuizRound(const GeographyTable& table, eng::Random& random);

// Mode 5: four places of the map key, the answer first.
std::vector<size_t> planMapRound(const GeographyTable& table, eng::Random& random);

// ---- Layout (content units) ---------------------------------------------------------------------
// The world map of mode 1 and mode 2: its centre and drawn size.
eng::Vec2 continentMapCentre();
eng::Vec2 oceanMapCentre();
inline constexpr float kWorldW = 1136, kWorldH = 560, kOceanMapW = 1136 / 1.08f;
// A goal box of a map label from its (dx, dy).
eng::Vec2 mapGoal(eng::Vec2 d);
// Label homes: modes 1 (i of 7) and 2 (i of 5).
eng::Vec2 continentHome(int i);
eng::Vec2 oceanHome(int i);
// Mode 3: picture cell k (0 to 7), its goal box, and label slot s (0 to 7).
eng::Vec2 landformCell(int k);
eng::Vec2 landformGoal(int k);
eng::Vec2 landformSlot(int s);
// Mode 4: the four picture cells (q from 0 to 3).
eng::Vec2 quizCell(int q);
// Mode 5: the town map, its key and the key's legend line s (0 to 3).
eng::Vec2 townMapCentre();
eng::Vec2 mapKeyCentre();
eng::Vec2 legendIcon(int s);

inline constexpr float kMapHomeRadius = 10, kMapGoalRadius = 70;
inline constexpr float kLandformGoalRadius = 95, kLandformPictureRadius = 125;

// Shared by the science games that drag labels onto goals: a light-blue rounded box with its
// word in black outline, and the red-outlined empty goal box.
eng::Ref<eng::Group> makeLabelBox(eng::Group* parent, const std::string& text, float w, float h, float size,
                                  eng::Ref<zarn::StyledText>* word);
eng::Ref<eng::RoundedRect> makeGoalBox(eng::Group* parent, float x, float y, float w, float h);
// "North America" -> "north america", or "northamerica" without the spaces: the labels' clip keys.
std::string lowerKey(const std::string& label, bool dropSpaces = false);
// A plain black text, centred and wrapped, as the quiz prompts are.
eng::Ref<eng::Text> makePlainPrompt(eng::Group* parent, const std::string& text, float width, float size);

class GeographyScene : public GameScene {
 public:
  GeographyScene();
  ~GeographyScene() override;

  struct DragLabel {
    std::string what;
    bool placed = false;
    eng::Ref<eng::Group> label;
    eng::Ref<zarn::StyledText> word;
    std::vector<eng::Ref<eng::RoundedRect>> goals;  // two for the Pacific
    eng::Ref<eng::Image> lf;                        // mode 3: its picture
    float origX = 0, origY = 0;
    int touch = 0;
  };
  struct Choice {
    std::string what;
    bool correct = false;
    eng::Ref<eng::DisplayObject> obj;
  };

  int lastMode() const { return lastMode_; }
  int placedCount() const { return placedCount_; }
  int defChannel() const { return defClips_.channel(); }
  const std::vector<DragLabel>& labels() const { return labels_; }
  const std::vector<Choice>& choices() const { return choices_; }
  const std::string& asked() const { return asked_; }
  const GeographyTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;
  // Builds the given mode as the next round (scripted shots and tests); `startRound` draws it.
  void buildMode(int mode);

 protected:
  void onCreate() override;
  void onShowWill() override;
  void onHideDid() override;
  void startRound() override;

 private:
  void clearRound();
  void buildContinents();
  void buildOceans();
  void buildLandforms();
  void buildQuiz();
  void buildMapKey();
  void chalkboard();
  eng::Ref<zarn::StyledText> dropCaption(const std::string& text, float size, float border, float toY);
  void addMapLabels(const std::vector<GeographyTable::MapLabel>& set, int mode);
  void addLabel(size_t k, int mode, float labelW, float labelH, float textSize, float scale);
  void beginDrag(size_t index, int mode);
  void dropLabel(size_t index, int mode, eng::DisplayObject& label, const DropVerdict& v);
  void dropPrompt(const std::string& text, float width, float toY, const char* name);
  bool judgeTap(size_t index);
  void tapQuiz(size_t index);
  void tapPlace(size_t index);
  void praiseWin(eng::Ms pause);

  GeographyTable table_;
  int lastMode_ = 0;
  int mode_ = 0;
  int placedCount_ = 0;
  std::string asked_;
  std::vector<DragLabel> labels_;
  std::vector<Choice> choices_;
  eng::Ref<eng::Text> question_;
  eng::Ref<eng::Image> hiddenBoard_;
  ClipSet defClips_;  // by landform key
};

}  // namespace pellux::games
