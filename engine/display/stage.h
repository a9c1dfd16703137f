#pragma once
// The root of the display tree. Scene views live in the scene layer (its first child); everything
// else inserted into the stage lies above every scene (the experience bar, overlays, toasts).
#include "engine/display/display_object.h"

namespace eng {

class Stage : public Group {
 public:
  Stage();
  const char* kind() const override { return "stage"; }
  Group& sceneLayer() { return *sceneLayer_; }
  const Ref<Group>& sceneLayerRef() const { return sceneLayer_; }

 private:
  Ref<Group> sceneLayer_;
};

}  // namespace eng
