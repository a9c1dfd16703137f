/*
 * Turns font names into open SDL_ttf fonts, and texts into sizes or white surfaces. A name is
 * resolved to a file once, and that file is opened once per pixel size; measuring and rendering
 * both draw on this cache, which owns the handles. Without a usable font, measuring estimates and
 * rendering returns null.
 */
#include "engine/display/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/display/text.h"

namespace eng {

namespace {

const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/System/Library/Fonts/Supplemental/Arial.ttf",
    "C:/Windows/Fonts/arial.ttf",
};

bool isFile(const std::string& p) {
  std::error_code ec;
  // With the error_code overload a path that cannot be examined counts as no file instead of
  // throwing.
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Font names come from code, but stay inside the resources all the same.
bool plainRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
  // Whole path parts are compared: "../x.ttf" is refused, "a..b.ttf" passes.
  for (auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

int ttfAlign(int align) {
  return align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

Fonts::Fonts(std::string resourcesDir) : res_(std::move(resourcesDir)) {
  ttfOk_ = TTF_Init() == 0;
  if (!ttfOk_) SDL_Log("fonts: TTF_Init failed: %s", TTF_GetError());
}

Fonts::~Fonts() {
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [k, f] : open_) TTF_CloseFont(f);
  open_.clear();
  if (ttfOk_) TTF_Quit();
}

std::string Fonts::resolve(const std::string& fontIn) const {
  const std::string& font = fontIn.empty() ? defaultFont_ : fontIn;
  // The key is the name after the default is filled in, so changing the default later needs no
  // cache reset.
  auto it = resolved_.find(font);
  if (it != resolved_.end()) return it->second;
  std::string found;
  if (!font.empty() && plainRelative(font)) {
    std::string base = res_.empty() ? font : res_ + "/" + font;
    const std::string tries[] = {base, res_ + "/fonts/" + font + ".ttf", res_ + "/fonts/" + font + ".otf"};
    for (auto& t : tries)
      if (isFile(t)) {
        found = t;
        break;
      }
  }
  if (found.empty()) {
    for (const char* s : kSystemFonts)
      if (isFile(s)) {
        found = s;
        break;
      }
    if (!font.empty()) SDL_Log("fonts: \"%s\" not found, using %s", font.c_str(), found.empty() ? "none" : found.c_str());
  }
  // An empty result is stored too, so a failed search is neither repeated nor logged again.
  resolved_[font] = found;
  return found;
}

TTF_Font* Fonts::get(const std::string& font, int px) {
  if (!ttfOk_) return nullptr;
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  px = std::clamp(px, 1, 2000);
  std::string path = resolve(font);
  if (path.empty()) return nullptr;
  auto key = std::make_pair(path, px);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) SDL_Log("fonts: cannot open %s: %s", path.c_str(), TTF_GetError());
  open_[key] = f;  // a failed open is remembered too, so it is not retried every frame
  return f;
}

bool Fonts::provides(const std::string& font, char32_t ch) {
  TTF_Font* f = get(font, 32);
  return !f || TTF_GlyphIsProvided32(f, Uint32(ch)) != 0;
}

Vec2 Fonts::measure(const TextOpts& o) {
  float size = std::max(o.size, 0.f);
  int px = std::max(1, int(std::lround(size)));
  // Makes up for rounding to whole pixels: size 12.4 is measured at 12, and a width of 60 pixels
  // becomes 62 units.
  float k = size / float(px);  // content units per measured pixel
  TTF_Font* f = get(o.font, px);
  if (!f) {  // no font at all: a rough estimate keeps layout going
    float w = 0.55f * size * float(o.text.size());
    // Counts bytes, not characters: "Hello" at size 20 gives 55 by 24.
    return {o.wrapWidth > 0 ? o.wrapWidth : w, 1.2f * size};
  }
  bool multi = o.wrapWidth > 0 || o.text.find('\n') != std::string::npos;
  // Empty text keeps the height of one line; renderWhite would return null for it.
  if (o.text.empty()) return {o.wrapWidth > 0 ? o.wrapWidth : 0.f, float(TTF_FontHeight(f)) * k};
  if (!multi) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, o.text.c_str(), &w, &h);
    return {float(w) * k, float(h) * k};
  }
  // Wrapped or multi-line text is measured by rendering it, so the line breaks are SDL_ttf's own.
  // The wrap width is converted from content units to measured pixels first.
  SDL_Surface* s = renderWhite(o.font, px, o.text, o.wrapWidth > 0 ? std::max(1, int(o.wrapWidth / k)) : 0, int(o.align));
  if (!s) return {o.wrapWidth, float(TTF_FontHeight(f)) * k};
  Vec2 r{o.wrapWidth > 0 ? o.wrapWidth : float(s->w) * k, float(s->h) * k};
  SDL_FreeSurface(s);
  return r;
}

SDL_Surface* Fonts::renderWhite(const std::string& font, int px, const std::string& text, int wrapPx, int align) {
  if (text.empty()) return nullptr;
  TTF_Font* f = get(font, px);
  if (!f) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  bool multi = wrapPx > 0 || text.find('\n') != std::string::npos;
  if (!multi) return TTF_RenderUTF8_Blended(f, text.c_str(), white);
  // The alignment is stored in the shared cached font, so it is set again before each wrapped
  // render.
  TTF_SetFontWrappedAlign(f, ttfAlign(align));
  return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(std::max(0, wrapPx)));
}

}  // namespace eng
