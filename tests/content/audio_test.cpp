// The built sounds decode and keep to their timing: budgeted clips fit the wait that follows them,
// joined fragments carry no pause at their ends, the music loops without a gap or click.
// Decoded with SDL_mixer on the dummy audio driver, opened as mono 16-bit at 44.1 kHz.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PELLUX_ASSETS;
const fs::path kFixtures = fs::path(PELLUX_FIXTURES) / "sounds";
const fs::path kContent = fs::path(PELLUX_SOURCE_DIR) / "content";

struct Pcm {
  std::vector<float> s;  // mono, -1..1
  int rate = 0;
  double seconds() const { return rate ? double(s.size()) / rate : 0; }
};

// Opens the mixer once for the whole test program.
class Mixer : public ::testing::Environment {
 public:
  static inline bool ok = false;
  static inline int rate = 0, channels = 0;
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 2048) != 0) return;
    Uint16 fmt = 0;
    ok = Mix_QuerySpec(&rate, &fmt, &channels) != 0 && fmt == AUDIO_S16SYS;
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};
const auto* const kMixerEnv = ::testing::AddGlobalTestEnvironment(new Mixer);

// "voices/x.mp3" -> the file the audio loader would take: the .mp3, else the .ogg or .wav beside it.
fs::path resolve(const std::string& mp3) {
  fs::path p = kAssets / mp3;
  if (fs::exists(p)) return p;
  for (const char* ext : {".ogg", ".wav"}) {
    fs::path q = fs::path(p).replace_extension(ext);
    if (fs::exists(q)) return q;
  }
  return {};
}

bool decode(const fs::path& file, Pcm& out) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return false;
  Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
  if (!c) return false;
  const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
  const size_t frames = c->alen / (2 * Mixer::channels);
  out.rate = Mixer::rate;
  out.s.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float acc = 0;
    for (int ch = 0; ch < Mixer::channels; ++ch) acc += p[i * Mixer::channels + ch];
    out.s[i] = acc / (32768.0f * Mixer::channels);
  }
  Mix_FreeChunk(c);
  return true;
}

double rmsDb(const Pcm& a, size_t from, size_t n) {
  double e = 0;
  for (size_t i = from; i < from + n && i < a.s.size(); ++i) e += double(a.s[i]) * a.s[i];
  return 10 * std::log10(e / double(n) + 1e-12);
}

// Seconds from each end to the first sample above the threshold.
std::pair<double, double> edgeSilence(const Pcm& a, float threshold) {
  size_t lead = 0, trail = 0;
  while (lead < a.s.size() && std::fabs(a.s[lead]) < threshold) ++lead;
  while (trail < a.s.size() && std::fabs(a.s[a.s.size() - 1 - trail]) < threshold) ++trail;
  return {double(lead) / a.rate, double(trail) / a.rate};
}

#define REQUIRE_SOUNDS()                                                                       \
  if (!fs::exists(kAssets / "sounds.manifest"))                                                \
    GTEST_SKIP() << "no sounds built in " << kAssets                                           \
                 << " (run tools/assetgen/audio/build.sh " << kAssets.string() << ")";         \
  ASSERT_TRUE(Mixer::ok) << "SDL_mixer did not open on the dummy driver: " << Mix_GetError()

struct Budget {
  double seconds = 0;
  bool exact = false;  // must last this long (within 0.3 s), not merely fit
};

// Budgets from the fixture, tightened by any the content files give.
std::map<std::string, Budget> budgets() {
  std::map<std::string, Budget> b;
  std::ifstream in(kFixtures / "budgets.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    std::string v = line.substr(tab + 1);
    Budget x;
    x.exact = v[0] == '=';
    x.seconds = std::stod(x.exact ? v.substr(1) : v);
    b["voices/" + line.substr(0, tab) + ".mp3"] = x;
  }
  if (!fs::exists(kContent)) return b;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("clip") && j["clip"].is_string() && j.contains("maxSeconds") && j["maxSeconds"].is_number()) {
        auto& x = b[j["clip"].get<std::string>()];
        double s = j["maxSeconds"].get<double>();
        if (!x.exact && (x.seconds == 0 || s < x.seconds)) x.seconds = s;
      }
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  for (const auto& e : fs::directory_iterator(kContent)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream f(e.path());
    auto j = nlohmann::json::parse(f, nullptr, false);
    if (!j.is_discarded()) walk(j);
  }
  return b;
}

TEST(Audio, BudgetedClipsFitTheirWait) {
  REQUIRE_SOUNDS();
  auto all = budgets();
  ASSERT_GT(all.size(), 50u);
  for (const auto& [path, b] : all) {
    Pcm a;
    auto f = resolve(path);
    ASSERT_FALSE(f.empty()) << path << " missing";
    ASSERT_TRUE(decode(f, a)) << f << ": " << Mix_GetError();
    if (b.exact)
      EXPECT_NEAR(a.seconds(), b.seconds, 0.3) << path;
    else
      EXPECT_LE(a.seconds(), b.seconds) << path << " runs past the wait that follows it";
    EXPECT_GT(a.seconds(), 0.15) << path << " is (nearly) empty";
  }
}

TEST(Audio, JoinedFragmentsHaveNoPauseAtTheirEnds) {
  REQUIRE_SOUNDS();
  const char* joined[] = {
      "numbers/5", "numbers/plus", "numbers/minus", "numbers/equals", "numbers/17", "numbers/200",
      "ordering/poptheballoons", "fractions/taptheshape", "fractions/34", "bingo/findtheword",
      "spelling/spelltheword", "spelling/a", "spelling/w", "sight/tapontheword",
      "dinos/describes_a1", "dinos/describes_an1", "dinos/correct", "dinos/is_carn",
      "dinos/yes_thatsa", "dinos/fossil", "dinos/trex", "geography/usethemap", "senses/which_sense"};
  for (const char* c : joined) {
    std::string path = std::string("voices/") + c + ".mp3";
    Pcm a;
    auto f = resolve(path);
    ASSERT_FALSE(f.empty()) << path << " missing";
    ASSERT_TRUE(decode(f, a)) << f;
    auto [lead, trail] = edgeSilence(a, 0.01f);  // -40 dBFS
    EXPECT_LT(lead, 0.08) << path << " starts with a pause";
    EXPECT_LT(trail, 0.12) << path << " ends with a pause";
  }
}

TEST(Audio, IntrosChangeSegmentNearEachSlide) {
  REQUIRE_SOUNDS();
  // Slide times in seconds; the narration of each slide starts within a second of it showing.
  const std::vector<std::pair<std::string, std::vector<double>>> intros = {
      {"voices/dinos/intro.mp3", {8, 12, 12, 21, 5, 11}}, {"voices/photo/intro.mp3", {5, 6, 8}}};
  for (const auto& [path, slides] : intros) {
    Pcm a;
    ASSERT_TRUE(decode(resolve(path), a)) << path;
    double t = 0;
    for (size_t i = 0; i + 1 < slides.size(); ++i) {
      t += slides[i];
      const size_t at = size_t(t * a.rate);
      // Quiet just before the slide changes, speech within a second after it.
      EXPECT_LT(rmsDb(a, at - a.rate / 10, a.rate / 10), -50) << path << " still talking at " << t << " s";
      EXPECT_GT(rmsDb(a, at, a.rate), -35) << path << " silent after the slide at " << t << " s";
    }
  }
}

TEST(Audio, MusicLoopsWithoutGapOrClick) {
  REQUIRE_SOUNDS();
  Pcm m;
  ASSERT_TRUE(decode(resolve("sounds/music.mp3"), m));
  ASSERT_GT(m.seconds(), 10.0);
  const size_t n = m.s.size();
  // No silence at either end: the join must not drop out.
  EXPECT_GT(rmsDb(m, 0, m.rate / 20), -40) << "quiet start";
  EXPECT_GT(rmsDb(m, n - m.rate / 20, m.rate / 20), -40) << "quiet end";
  // The last sample leads into the first like any two neighbours: values near zero, slopes alike.
  EXPECT_LT(std::fabs(m.s[0]), 0.02f);
  EXPECT_LT(std::fabs(m.s[n - 1]), 0.02f);
  const float jump = std::fabs(m.s[0] - m.s[n - 1]);
  const float slopeEnd = m.s[n - 1] - m.s[n - 2], slopeStart = m.s[1] - m.s[0];
  EXPECT_LT(jump, 0.02f);
  EXPECT_LT(std::fabs(slopeEnd - slopeStart), 0.02f);
  // The largest step across the join is no larger than the music's ordinary steps.
  float typical = 0;
  for (size_t i = 1; i < n; ++i) typical = std::max(typical, std::fabs(m.s[i] - m.s[i - 1]));
  EXPECT_LE(jump, typical);
}

TEST(Audio, EffectsAreShortAndAudible) {
  REQUIRE_SOUNDS();
  const std::pair<const char*, double> fx[] = {
      {"click", 0.2}, {"pop", 0.3}, {"spring", 0.8}, {"cheer", 2.5}, {"bonus1", 1}, {"bonus7", 1},
      {"owl1", 1.5}, {"owl2", 2}, {"rustle", 1}, {"launch", 1}, {"explode", 1.5}, {"thud", 0.4},
      {"fw1", 2}, {"fw4", 2}, {"hotair", 2}, {"squish_quiet1", 0.5}, {"squish_quiet2", 0.5},
      {"accel", 4}, {"brake", 1}, {"dice", 1.2}, {"splash", 1.2}};
  for (const auto& [name, longest] : fx) {
    Pcm a;
    ASSERT_TRUE(decode(resolve(std::string("sounds/") + name + ".mp3"), a)) << name;
    EXPECT_LE(a.seconds(), longest) << name;
    float peak = 0;
    for (float v : a.s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    EXPECT_LT(peak, 0.99f) << name << " clips";
  }
}

TEST(Audio, ManifestMatchesTheFiles) {
  REQUIRE_SOUNDS();
  std::ifstream in(kAssets / "sounds.manifest");
  std::string line;
  size_t rows = 0, checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    std::string path, secs;
    std::getline(ss, path, '\t');
    std::getline(ss, secs, '\t');
    ++rows;
    auto f = resolve(path);
    ASSERT_FALSE(f.empty()) << path << " listed but missing";
    if (rows % 25 != 1) continue;  // decoding a sample is enough to catch stale lengths
    Pcm a;
    ASSERT_TRUE(decode(f, a)) << f;
    EXPECT_NEAR(a.seconds(), std::stod(secs), 0.01) << path;
    ++checked;
  }
  EXPECT_GT(rows, 850u);
  EXPECT_GT(checked, 30u);
}

}  // namespace
