#pragma once
// The experience bar as the splash lays it out, on the harness's stage, with a key store on the
// harness's documents folder installed as the app's store.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/file_handler.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "kit/media.h"
#include "kit/xp.h"
#include "kit_fixture.h"

namespace kittest {

class XpTest : public KitTest {
 protected:
  XpTest() {
    core::profile::currentId = 1;
    reopenStore();
    buildBar();
  }
  ~XpTest() override {
    core::fileHandler::install(nullptr);
    xpbar = XpBar{};
    core::profile::currentId = 1;
  }

  // A fresh store on the same folder: what a restart reads.
  void reopenStore() {
    core::fileHandler::install(nullptr);
    store = std::make_unique<core::KeyStore>(h->documents());
    core::fileHandler::install(store.get());
  }

  void buildBar() {
    const float frameW = 320, frameH = 128;
    xpbar = XpBar{};
    xpbar.goaly = screenBottom - 94;
    xpbar.hidey = screenBottom + 200;
    xpbar.bg = eng::newRect(&stage(), screenMiddleX, xpbar.hidey + 31, frameW - 12, 55);
    xpbar.bar = eng::newRect(&stage(), screenMiddleX - frameW / 2 + 6, xpbar.hidey + 31, frameW - 12, 55);
    xpbar.bar->anchorX = 0;
    xpbar.frame = eng::newImage(&stage(), "images/ui/xpbar.png", frameW, frameH);
    xpbar.frame->x = screenMiddleX;
    xpbar.frame->y = xpbar.hidey;
    const zarn::XpFill f = zarn::xpFillFor(zarn::currentExp());
    xpbar.bar->xScale = f.scale;
    xpbar.amt = f.amt;
  }

  // The key file's text, or "<none>".
  std::string fileText(const std::string& key) {
    std::ifstream in(std::filesystem::path(h->documents()) / (key + ".txt"), std::ios::binary);
    if (!in) return "<none>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeFile(const std::string& key, const std::string& text) {
    std::ofstream(std::filesystem::path(h->documents()) / (key + ".txt"), std::ios::binary) << text;
  }

  void setPoints(int p) { core::fileHandler::setValue(zarn::expKey(core::profile::currentId), p); }
  bool barHidden() const { return near(xpbar.frame->y, xpbar.hidey); }

  std::unique_ptr<core::KeyStore> store;
};

}  // namespace kittest
