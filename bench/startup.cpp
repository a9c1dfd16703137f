// The real pellux binary, windowed under a private Xvfb on SDL's software renderer, several
// rounds: process start to its first drawn frame and to the menu shown, the longest frame after
// the first through the splash and the menu, peak RSS in the first 10 s, and the CPU the idle menu
// costs over 10 s. Where TuxMath is installed it runs in the same rounds, interleaved, and sets the
// idle and memory goals. Frame times come from the binary's PELLUX_FRAME_LOG lines.
// PELLUX_BENCH_ROUNDS sets the rounds (3), PELLUX_BENCH_BINARY times another build of pellux.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/results.h"

// Launches the programs as child processes and measures them from outside, through the frame log,
// /proc and waitpid. main starts the X server, has the documents folder prepared once, then in
// each round runs pellux and the peer one after the other, so that they do not compete for the
// processor. A round hands back a struct whose fields start at -1, meaning not measured. The
// median and the worst value over the rounds are then held against the goals, where a figure still
// at -1 counts as missed.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The frame log's stamps are subtracted from values of this clock, so both must use
// CLOCK_MONOTONIC, which processes on one machine share.
double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms) {
  // tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500,000,000 ns.
  timespec ts{time_t(ms / 1000), long(std::fmod(ms, 1000.0) * 1e6)};
  nanosleep(&ts, nullptr);
}

// Looks in four fixed folders rather than in PATH; the first executable match wins, and an empty
// string means not found.
std::string which(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/games", "/usr/local/bin", "/usr/local/games"}) {
    std::string p = std::string(dir) + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

// The environment with `set` entries replacing their names.
std::vector<std::string> environment(const std::vector<std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    std::string name = s.substr(0, s.find('='));
    // The "=" and the match at position 0 compare whole names: an inherited HOM does not count as
    // replaced by "HOME=/x".
    bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
    if (!replaced) env.push_back(s);
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

// posix_spawn does no PATH search, so args[0] has to be a path to the binary. Returns -1 on
// failure; otherwise the caller must reap the child, through stop or waitpid.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool quiet = true) {
  std::vector<char*> a, e;
  // The pointers borrow from the caller's strings, which outlive the call; both arrays must end in
  // a null pointer.
  for (auto& s : args) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Only stdout and stderr are redirected. Other open descriptors pass to the child, which the X
  // server's display pipe relies on.
  if (quiet) {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Asks with SIGTERM, polls for up to 50 x 100 ms = 5 s, then kills and reaps.
void stop(pid_t pid) {
  // The guard matters: kill with -1 would signal every process the user may signal, and with 0 the
  // bench's own group.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    sleepMs(100);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// utime + stime of a process in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The second field is the program's name in parentheses and may itself hold spaces or ")", so
  // counting starts after the last one.
  size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream in(s.substr(close + 2));
  std::string field;
  double ut = 0, st = 0;
  // After the name comes field 3; fields 14 and 15 are user and system time in clock ticks. At 100
  // ticks a second, 150 + 50 ticks give 2 s.
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) ut = std::stod(field);
    if (i == 15) st = std::stod(field);
  }
  return (ut + st) / double(sysconf(_SC_CLK_TCK));
}

// Peak resident set so far, MiB.
double peakRssMiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // The kernel gives VmHWM in kB, so 112640 becomes 110 MiB. A process that has already exited has
  // no such line, which gives -1.
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

// A private X server; its display number comes back on a pipe.
struct Xvfb {
  pid_t pid = -1;
  std::string display;
  // True only once a display number has arrived. After a timeout the server may still be running;
  // the destructor stops it.
  bool start() {
    std::string bin = which("Xvfb");
    if (bin.empty()) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // With -displayfd the server picks a free display itself and writes its number and a newline
    // to the inherited end of the pipe.
    pid = spawn({bin, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"},
                environment({}));
    // While the parent held this end open, read would not report end of file if the server died,
    // and the loop would wait out its ten seconds.
    close(fds[1]);
    std::string num;
    char c;
    double until = nowMs() + 10000;
    // Non-blocking, so that a silent server cannot hold read past the deadline; with no data yet,
    // the loop naps 10 ms.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (nowMs() < until) {
      ssize_t n = read(fds[0], &c, 1);
      if (n == 1) {
        if (c == '\n') break;
        num += c;
      } else if (n == 0) {
        break;
      } else {
        sleepMs(10);
      }
    }
    close(fds[0]);
    if (num.empty()) return false;
    display = ":" + num;
    return true;
  }
  ~Xvfb() { stop(pid); }
};

struct Frame {
  long n;
  double ms;
  std::string scene;
};

// Rereads the whole log on each call. Lines that do not begin with "frame", a number and a time
// are skipped, and a log not yet created gives an empty list.
std::vector<Frame> readFrames(const std::string& path) {
  std::vector<Frame> out;
  std::ifstream f(path);
  std::string tag, scene;
  Frame fr;
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    if (in >> tag >> fr.n >> fr.ms && tag == "frame") {
      in >> fr.scene;
      out.push_back(fr);
    }
  }
  return out;
}

struct PelluxRound {
  // Times are in ms, idleCpu in CPU seconds per 10 s, peakRss in MiB.
  double firstFrame = -1, menuShown = -1, idleCpu = -1, peakRss = -1;
  // Longest frames: the splash, the menu's first second (its building and first draws), the rest.
  double longestSplash = -1, longestMenuBuild = -1, longestMenu = -1;
};

const char* kMenu = "selectLevel";

// A returning learner's documents: one headless launch through the splash does the first run's
// one-off work (keys, the database, importing older data) before any round is timed.
bool prepareDocuments(const std::string& binary, const std::string& assets, const fs::path& docs) {
  fs::remove_all(docs);
  fs::create_directories(docs);
  fs::path script = docs.parent_path() / "prepare.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // child starts.
  std::ofstream(script) << "wait 6000\nquit\n";
  pid_t pid = spawn({binary, "--headless", "--assets", assets, "--documents", docs.string(), "--script", script.string()},
                    environment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PelluxRound runPellux(const std::string& binary, const std::string& assets, const std::string& display,
                      const fs::path& dir) {
  PelluxRound r;
  std::string log = (dir / "frames.txt").string();
  // The last round's log must go first, or its menu frames would be taken for this round's.
  fs::remove(log);
  auto env = environment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                          "SDL_AUDIODRIVER=dummy", "PELLUX_FRAME_LOG=" + log});
  // Taken before the spawn, so that creating the process counts towards the start-up time.
  double t0 = nowMs();
  pid_t pid = spawn({binary, "--assets", assets, "--documents", (dir / "docs").string(), "--size", "1200x800"}, env);
  if (pid < 0) return r;
  // Peak RSS at 10 s; the idle window starts 3 s after the menu shows (its strip has slid in).
  double menuAt = -1;
  // Runs until 10 s have passed and the menu has been up for 3 s. A menu at 3.4 s ends the loop at
  // 10 s, one at 8 s ends it at 11 s.
  while (nowMs() - t0 < 10000 || menuAt < 0 || nowMs() - t0 < menuAt + 3000) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return r;
    // The second menu entry marks the menu as shown, because the loop gets back to it only after
    // drawing the first.
    if (menuAt < 0) {
      int seen = 0;
      for (auto& f : readFrames(log))
        if (f.scene == kMenu && ++seen == 2) menuAt = f.ms - t0;
    }
    // Read once, at the first poll past 10 s: the peak can only grow, so a later reading would
    // cover a longer span.
    if (r.peakRss < 0 && nowMs() - t0 >= 10000) r.peakRss = peakRssMiB(pid);
    if (nowMs() - t0 > 30000) break;  // never reached the menu
    sleepMs(20);
  }
  if (r.peakRss < 0) r.peakRss = peakRssMiB(pid);
  double c0 = cpuSeconds(pid), w0 = nowMs();
  sleepMs(10000);
  double c1 = cpuSeconds(pid), w1 = nowMs();
  // Scaled by the time really slept: 0.30 s of CPU over 10,050 ms counts as 0.299 s per 10 s.
  // Without a menu the figure stays -1.
  if (menuAt >= 0 && c0 >= 0 && c1 >= 0) r.idleCpu = (c1 - c0) * 10000.0 / (w1 - w0);
  stop(pid);

  auto frames = readFrames(log);
  if (frames.size() >= 2) r.firstFrame = frames[1].ms - t0;  // the loop is back after drawing frame 1
  int seen = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    bool menu = frames[i].scene == kMenu;
    if (menu && ++seen == 2) r.menuShown = frames[i].ms - t0;
    // The gap before the second entry is the first frame's own cost, already part of firstFrame.
    if (i < 2) continue;
    double gap = frames[i].ms - frames[i - 1].ms;
    // A gap belongs to the scene of the entry that ends it. Menu entries 1 to 30 go to the build
    // figure, so the step from splash to menu counts there; entry 31 onwards goes to longestMenu.
    double& worst = !menu ? r.longestSplash : seen <= 30 ? r.longestMenuBuild : r.longestMenu;
    worst = std::max(worst, gap);
  }
  return r;
}

struct PeerRound {
  double idleCpu = -1, peakRss = -1;
};

// A peer at its first screen: peak RSS at 10 s, then CPU over the next 10 s.
PeerRound runPeer(const std::vector<std::string>& args, const std::string& display) {
  PeerRound r;
  // A fresh home folder keeps the user's own settings for the peer out of the measurement.
  fs::path home = fs::temp_directory_path() / ("pellux-bench-peer-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  auto env = environment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                          "SDL_AUDIODRIVER=dummy", "HOME=" + home.string(), "QT_QPA_PLATFORM=xcb",
                          "LIBGL_ALWAYS_SOFTWARE=1"});
  double t0 = nowMs();
  pid_t pid = spawn(args, env);
  if (pid < 0) return r;
  while (nowMs() - t0 < 10000) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return r;
    sleepMs(50);
  }
  r.peakRss = peakRssMiB(pid);
  double c0 = cpuSeconds(pid), w0 = nowMs();
  sleepMs(10000);
  double c1 = cpuSeconds(pid), w1 = nowMs();
  if (c0 >= 0 && c1 >= 0) r.idleCpu = (c1 - c0) * 10000.0 / (w1 - w0);
  stop(pid);
  fs::remove_all(home);
  return r;
}

// Takes a copy, since it filters and sorts. Unmeasured rounds drop out: {-1, 120, 140} gives 130,
// and no readings at all give -1.
double median(std::vector<double> v) {
  std::erase_if(v, [](double x) { return x < 0; });
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double worstOf(const std::vector<double>& v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  std::string binary = PELLUX_BINARY, assets = PELLUX_ASSETS;
  if (const char* b = std::getenv("PELLUX_BENCH_BINARY")) binary = b;  // another build, to compare
  int rounds = 3;
  // atoi turns text that is not a number into 0, which max lifts to one round.
  if (const char* n = std::getenv("PELLUX_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(n));
  Xvfb x;
  if (!x.start()) {
    std::printf("startup: no Xvfb (./dev installs it), the real binary is not timed\n");
    bench::result("start-up to first frame (real binary)", "< 150 ms", "not measured (no Xvfb)", false);
    return 0;
  }
  // The process id keeps two benches running at once out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("pellux-bench-app-" + std::to_string(getpid()));
  if (!prepareDocuments(binary, assets, dir / "docs")) std::printf("startup: the documents were not prepared\n");
  std::string tuxmath = which("tuxmath");
  std::vector<double> first, menu, splashWorst, buildWorst, menuWorst, idle, rss, tuxIdle, tuxRss;
  for (int i = 0; i < rounds; ++i) {
    PelluxRound p = runPellux(binary, assets, x.display, dir);
    std::printf("round %d: first frame %.0f ms, menu %.0f ms, longest frame splash %.0f / menu's first second %.0f / "
                "menu after %.0f ms, idle %.2f s, peak RSS %.0f MiB\n",
                i + 1, p.firstFrame, p.menuShown, p.longestSplash, p.longestMenuBuild, p.longestMenu, p.idleCpu,
                p.peakRss);
    first.push_back(p.firstFrame);
    menu.push_back(p.menuShown);
    splashWorst.push_back(p.longestSplash);
    menuWorst.push_back(p.longestMenu);
    buildWorst.push_back(p.longestMenuBuild);
    idle.push_back(p.idleCpu);
    rss.push_back(p.peakRss);
    if (!tuxmath.empty()) {
      PeerRound t = runPeer({tuxmath, "--windowed", "--nosound"}, x.display);
      std::printf("round %d: TuxMath idle %.2f s, peak RSS %.0f MiB\n", i + 1, t.idleCpu, t.peakRss);
      tuxIdle.push_back(t.idleCpu);
      tuxRss.push_back(t.peakRss);
    }
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  double f = median(first), m = median(menu), ic = median(idle), r = median(rss);
  double ws = worstOf(splashWorst), wb = worstOf(buildWorst), wm = worstOf(menuWorst);
  double ti = median(tuxIdle), tr = median(tuxRss);
  std::string n = " (median of " + std::to_string(rounds) + ")";
  // The f >= 0 test is needed because an unmeasured -1 would otherwise pass as under 150; the
  // goals below do the same.
  bench::result("start-up to first frame drawn, real binary" + n, "< 150 ms", bench::fmt("%.0f ms", f), f >= 0 && f < 150);
  bench::result("start-up to the menu shown" + n, "splash 3.25 s + 0.25 s", bench::fmt("%.0f ms", m), m >= 0 && m < 3500);
  bench::result("longest frame after the first, splash (worst round)", "< 50 ms", bench::fmt("%.0f ms", ws), ws >= 0 && ws < 50);
  bench::result("longest frame, the menu's first second: built, first drawn (worst round)", "< 50 ms",
                bench::fmt("%.0f ms", wb), wb >= 0 && wb < 50);
  bench::result("longest frame, the menu from then on, idle (worst round)", "< 50 ms", bench::fmt("%.0f ms", wm),
                wm >= 0 && wm < 50);
  // Also keeps the ratio from dividing by zero. With a peer at 0.40 s the goal is 0.80 s, so 0.60
  // s holds and shows as 1.5x.
  if (ti > 0) {
    bench::result("idle menu CPU per 10 s, software renderer" + n, bench::fmt("<= 2x TuxMath's %.2f s", ti),
                  bench::fmt("%.2f s", ic) + bench::fmt(" (%.1fx)", ic / ti), ic >= 0 && ic <= 2 * ti);
    bench::result("peak RSS in the first 10 s, software renderer" + n, bench::fmt("<= TuxMath's %.0f MiB", tr),
                  bench::fmt("%.0f MiB", r), r >= 0 && r <= tr);
  } else {
    bench::result("idle menu CPU per 10 s, software renderer" + n, "<= 0.68 s (TuxMath not installed)",
                  bench::fmt("%.2f s", ic), ic >= 0 && ic <= 0.68);
    bench::result("peak RSS in the first 10 s, software renderer" + n, "<= 110 MiB (TuxMath not installed)",
                  bench::fmt("%.0f MiB", r), r >= 0 && r <= 110);
  }
  return 0;
}
