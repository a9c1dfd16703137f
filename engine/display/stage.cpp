/*
 * Seeds the display tree with its scene layer before anything else can be inserted.
 */
#include "engine/display/stage.h"

namespace eng {

Stage::Stage() : sceneLayer_(std::make_shared<Group>()) {
  sceneLayer_->name = "sceneLayer";
  insert(sceneLayer_);
}

}  // namespace eng
