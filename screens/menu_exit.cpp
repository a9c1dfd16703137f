/*
 * Puts a yes/no question straight on the stage as one group: a dark shade that catches touches,
 * then the text, then two buttons above it. One button quits the engine and the other removes the
 * group, which takes the whole question away.
 */
#include "screens/menu_exit.h"

#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"

namespace screens {

using overlay::playClick;

eng::Ref<eng::Group> openExitQuestion(const eng::Scope* scope) {
  auto& stage = eng::Engine::current().stage();
  auto q = eng::newGroup(&stage);
  q->name = "exitQuestion";
  auto shade = eng::newRect(q.get(), screenMiddleX, screenMiddleY, bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
  shade->setFillColor({0, 0, 0, 1});
  shade->alpha = 0.9f;
  shade->onTouch(catchTouch, scope);

  auto text = zarn::makeCustomText("Exit This App?", overlay::kFont, 72, 3);
  q->insert(text);
  text->x = screenMiddleX;
  text->y = screenMiddleY - 100;

  // Weak, because the group holds the button whose callback captures this; a strong reference
  // would close a cycle and keep the group alive after its removal.
  eng::Weak<eng::Group> weak = q;
  eng::ButtonOpts yes;
  yes.image = "images/check_green.png";
  yes.w = yes.h = 120;
  yes.pressedW = yes.pressedH = 118;
  yes.onRelease = [](const eng::TouchEvent&) {
    playClick();
    eng::Engine::current().quit();
  };
  auto yesButton = eng::newImageButton(q.get(), yes, screenMiddleX + 150, screenMiddleY + 100);
  yesButton->name = "exitYes";

  // Copies the sizes from `yes`; the picture and the release action must both be replaced, or this
  // button would quit too.
  eng::ButtonOpts no = yes;
  no.image = "images/check_red.png";
  no.onRelease = [weak](const eng::TouchEvent&) {
    playClick();
    if (auto g = weak.lock()) g->removeSelf();
  };
  auto noButton = eng::newImageButton(q.get(), no, screenMiddleX - 150, screenMiddleY + 100);
  noButton->name = "exitNo";
  return q;
}

}  // namespace screens
