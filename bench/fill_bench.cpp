// What each scene's whole play asks the rasteriser to fill, and what its busiest frame costs one
// core. On a machine without a GPU (Mesa on the CPU here, SwiftShader in a browser) nearly all of a
// frame's CPU is filling pixels, so the fill of a frame, the area of its triangles as they are handed
// to SDL in screen-fulls (`--frame-times`' `fill` column), is what decides whether it holds 60 Hz.
//
// Every play of bench/full_plays.txt is played by the game executable, headless at the design size:
// once as it is, for the fill of every frame (median, 95th percentile, the busiest frame) and the
// peak resident memory of the whole play, read from outside (the child's maximum resident set, as
// VmHWM says it); then `--cpu-runs` times (3) with LP_NUM_THREADS=0, Mesa rasterising on the game's
// own thread, for that thread's CPU time of the busiest frame (the median of the runs; the play is
// stepped and seeded, so every run draws the same frames). `--window` plays in a window on the
// current display instead (for the memory of a window: run it under Xvfb); `--only NAME` plays one;
// `--exe FILE` and `--assets DIR` measure another build of the game (one from before a change).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Play {
  std::string name, script, start;
};

std::vector<Play> readPlays(const fs::path& file) {
  std::vector<Play> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Play p;
    if (s >> p.name >> p.script >> p.start) out.push_back(p);
  }
  return out;
}

struct Frame {
  double cpuMs = 0, fill = 0, blended = 0;
};

struct Run {
  bool ok = false;
  double peakMb = 0;
  std::vector<Frame> frames;
};

// Plays `play` once in `dir`; LP_NUM_THREADS=0 when `oneCore`.
struct Game {
  std::string exe = SORVELLA_EXE, assets;
  bool window = false;
};

Run playOnce(const Game& game, const Play& play, const fs::path& dir, bool oneCore) {
  Run run;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path times = dir / "frames.txt";
  std::vector<std::string> args = {game.exe, "--script", fs::path(SORVELLA_SOURCE_DIR) / play.script,
                                   "--data-dir", dir / "data", "--events", dir / "events.txt",
                                   "--frame-times", times};
  if (!game.window) args.emplace_back("--headless");
  if (!game.assets.empty()) {
    args.emplace_back("--assets");
    args.push_back(game.assets);
  }
  if (play.start != "-") {
    args.emplace_back("--start");
    args.push_back(play.start);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);  // the play's screenshots land in its folder
    if (oneCore) setenv("LP_NUM_THREADS", "0", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_fill: %s did not play through (see %s)\n", play.name.c_str(),
                 (dir / "events.txt").c_str());
    return run;
  }
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB
  std::ifstream in(times);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double t, update, draw, swap;
    Frame f;
    if (s >> t >> update >> draw >> swap >> f.cpuMs >> f.fill >> f.blended) run.frames.push_back(f);
  }
  run.ok = !run.frames.empty();
  return run;
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  int cpuRuns = 3;
  Game game;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cpu-runs") == 0 && i + 1 < argc) {
      cpuRuns = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--window") == 0) {
      game.window = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--exe") == 0 && i + 1 < argc) {
      game.exe = fs::absolute(argv[++i]);
    } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      game.assets = fs::absolute(argv[++i]);
    } else if (std::strncmp(argv[i], "--benchmark", 11) == 0) {
      // `make bench` passes the benchmark library's flags to every benchmark: not ours.
    } else {
      std::fprintf(stderr, "usage: bench_fill [--cpu-runs N] [--window] [--only NAME] [--exe FILE] [--assets DIR]\n");
      return 2;
    }
  }
  const fs::path work = fs::temp_directory_path() / ("sorvella-fill-bench-" + std::to_string(::getpid()));
  int failed = 0;
  std::printf("%-9s %6s %12s %9s %9s %8s %12s %12s %9s\n", "play", "frames", "fill median", "fill p95",
              "busiest", "blended", "busiest cpu", "worst cpu", "VmHWM");
  for (const Play& play : readPlays(fs::path(SORVELLA_SOURCE_DIR) / "bench" / "full_plays.txt")) {
    if (!only.empty() && play.name != only) continue;
    const Run run = playOnce(game, play, work / play.name, false);
    if (!run.ok) {
      ++failed;
      continue;
    }
    std::vector<double> fills;
    size_t busiest = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
      fills.push_back(run.frames[i].fill);
      if (run.frames[i].fill > run.frames[busiest].fill) busiest = i;
    }
    std::vector<double> busiestCpu, worstCpu;
    for (int k = 0; k < cpuRuns; ++k) {
      const Run one = playOnce(game, play, work / (play.name + "-one-core"), true);
      if (!one.ok || one.frames.size() != run.frames.size()) {
        std::fprintf(stderr, "bench_fill: %s drew other frames on one core\n", play.name.c_str());
        continue;
      }
      busiestCpu.push_back(one.frames[busiest].cpuMs);
      double worst = 0;
      for (const Frame& f : one.frames) worst = std::max(worst, f.cpuMs);
      worstCpu.push_back(worst);
    }
    std::printf("%-9s %6zu %12.2f %9.2f %9.2f %8.2f %9.1f ms %9.1f ms %6.1f MB\n", play.name.c_str(),
                run.frames.size(), quantile(fills, 0.5), quantile(fills, 0.95), run.frames[busiest].fill,
                run.frames[busiest].blended, quantile(busiestCpu, 0.5), quantile(worstCpu, 0.5), run.peakMb);
    std::fflush(stdout);
  }
  std::printf("fill in screen-fulls per frame (blended: of the busiest frame's); cpu: the game thread's, "
              "LP_NUM_THREADS=0, median of %d runs (worst: the costliest frame of a run, scene builds "
              "included); VmHWM: the play's peak resident memory%s\n",
              cpuRuns, game.window ? " (in a window)" : " (headless)");
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return failed ? 1 : 0;
}
