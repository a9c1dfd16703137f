#pragma once
// A picture at a logical size. The renderer draws "name@2x.ext" on high-resolution screens when it
// exists; a missing picture draws as a labelled box and never fails.
#include <string>

#include "engine/display/display_object.h"

namespace eng {

class Image : public DisplayObject {
 public:
  Image(std::string path, float w, float h);
  const char* kind() const override { return "image"; }
  float width() const override { return w_; }
  float height() const override { return h_; }
  void setSize(float w, float h) { w_ = w; h_ = h; }
  std::string describe() const override { return path_; }
  void listPictures(std::vector<std::string>& out) const override { out.push_back(path_); }
  const std::string& path() const { return path_; }
  void setPath(std::string p) { path_ = std::move(p); }
  bool exists() const;  // the picture's file was found

  float strokeWidth = 0;  // an outline around the picture's rectangle
  Color strokeColor{};
  void setStrokeColor(Color c) { strokeColor = c; }
  // Picture pixels outside this sub-rectangle (1x pixels) are not drawn; sprite frames use it.
  std::optional<Box> sourceRect;

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;

 private:
  std::string path_;
  float w_, h_;
};

// With no parent the image goes on the default parent (the stage).
Ref<Image> newImage(Group* parent, const std::string& path, float w, float h);

}  // namespace eng
