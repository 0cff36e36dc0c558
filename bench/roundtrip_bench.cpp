// The round trip a child makes again and again: title → map → bath → back → map → back → title, each
// change through the route table with the game's 1.5 s round fade, drawn through the offscreen GLES2
// renderer at the design size. Every frame is timed as the game lives it: the scene change asked for
// at its start (the build, as a tap does it), the tick, the draw and the wait for the GPU. Prints the
// worst frame, how many frames took over 16 ms and over 33 ms, and the resident memory at the start,
// after 10 and after 100 trips (`--trips N` for another count; `--verbose` shows the memory at each
// place and every frame over 16 ms of the first two trips).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SceneBench.h"
#include "engine/core/ResidentMemory.h"
#include "engine/render/Texture.h"
#include "shell/SceneRoutes.h"

using namespace engine;

namespace {

constexpr float kFade = 1.5f;
// Frames each place is shown for, the fade included (90 frames) and a short look after it.
constexpr int kFramesPerPlace = 110;

struct FrameStats {
  double worstMs = 0;
  Route worstAfter = Route::Title;
  int worstFrame = 0;  // frames since that scene change was asked for
  long over16 = 0, over33 = 0, frames = 0;
  std::vector<double> all;

  void add(double ms, Route place, int frameOfPlace) {
    ++frames;
    all.push_back(ms);
    if (ms > 16.0) ++over16;
    if (ms > 33.0) ++over33;
    if (ms > worstMs) {
      worstMs = ms;
      worstAfter = place;
      worstFrame = frameOfPlace;
    }
  }
  double median() const { return scene_bench::median(all); }
};

const char* placeName(Route r) {
  switch (r) {
    case Route::Title:
      return "title";
    case Route::Map:
      return "map";
    case Route::Bath:
      return "bath";
    case Route::BeachSpa:
      return "beach spa";
    case Route::Pool:
      return "pool";
    case Route::MakeOver:
      return "makeover";
    case Route::DressUp:
      return "dress-up";
    case Route::DanceParty:
      return "dance party";
    default:
      return "?";
  }
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// What the picture cache holds: its pictures' pixels as the GPU copies take them.
double cachedMegabytes() {
  std::size_t bytes = 0;
  TextureCache::shared().forEach([&](const Texture& t) { bytes += t.pixelBytes(); });
  return megabytes(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  int trips = 100;
  bool verbose = false;
  bool everyScene = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trips") == 0 && i + 1 < argc) {
      trips = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argv[i], "--every-scene") == 0) {
      everyScene = true;
    } else if (std::strncmp(argv[i], "--benchmark", 11) == 0) {
      // `make bench` passes the benchmark library's flags to every benchmark: not ours.
    } else {
      std::fprintf(stderr, "usage: bench_roundtrip [--trips N] [--verbose] [--every-scene]\n");
      return 2;
    }
  }
  scene_bench::World world("roundtrip");
  HeadlessDriver& d = world.driver();
  Gles2Renderer& gl = world.gles();
  FrameStats stats;

  d.run(SceneRoutes::scene(Route::Title));
  d.advance(1.0);  // the title settled: its music, its first animation frames
  gl.finish();
  world.forgetRecords();
  const std::size_t atStart = residentBytes();
  std::size_t after10 = 0, afterAll = 0;
  std::vector<double> perTrip;  // resident bytes at the end of each trip

  // The child's usual trip, or (--every-scene) one through every scene the game has.
  const std::vector<Route> legs =
      everyScene ? std::vector<Route>{Route::Map, Route::Bath, Route::Map, Route::BeachSpa, Route::DanceParty,
                                      Route::Map, Route::Pool, Route::Map, Route::MakeOver, Route::DressUp,
                                      Route::Map, Route::Title}
                 : std::vector<Route>{Route::Map, Route::Bath, Route::Map, Route::Title};
  for (int trip = 1; trip <= trips; ++trip) {
    for (Route place : legs) {
      for (int f = 0; f < kFramesPerPlace; ++f) {
        // The change asked for at the frame's start, as a tap does it.
        const double ms = scene_bench::timedFrame(d, gl, [&] { return f != 0 || SceneRoutes::go(place, kFade); });
        if (ms < 0) {
          std::fprintf(stderr, "bench_roundtrip: the %s could not be built\n", placeName(place));
          return 1;
        }
        stats.add(ms, place, f);
        if (verbose && trip <= 2 && ms > 16.0) {
          std::printf("trip %d, frame %d after asking for the %s: %.1f ms\n", trip, f,
                      placeName(place), ms);
        }
      }
      if (verbose && trip <= 2) {
        std::printf("trip %d, %s: resident %.1f MB, %d pictures cached, %.1f MB of pixels\n", trip,
                    placeName(place), megabytes(residentBytes()), TextureCache::shared().count(),
                    cachedMegabytes());
      }
    }
    world.forgetRecords();
    perTrip.push_back(static_cast<double>(residentBytes()));
    if (trip == 10) after10 = residentBytes();
  }
  afterAll = residentBytes();

  std::printf("round trips: %d (%s), %ld frames\n", trips,
              everyScene ? "title > map > bath > map > beach spa > party > map > pool > map > makeover > dress-up > map > title"
                         : "title > map > bath > back > map > back > title",
              stats.frames);
  std::printf("worst frame: %.1f ms (frame %d after asking for the %s)\n", stats.worstMs,
              stats.worstFrame, placeName(stats.worstAfter));
  std::printf("median frame: %.2f ms\n", stats.median());
  std::printf("frames over 16 ms: %ld\n", stats.over16);
  std::printf("frames over 33 ms: %ld\n", stats.over33);
  std::printf("resident memory at the start: %.1f MB\n", megabytes(atStart));
  if (trips >= 10) std::printf("resident memory after 10 trips: %.1f MB\n", megabytes(after10));
  std::printf("resident memory after %d trips: %.1f MB\n", trips, megabytes(afterAll));
  if (trips > 10) {
    // A least-squares line through the memory at the end of every trip from the 10th on: one
    // sample moves by a megabyte or two with what the driver holds at that frame.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int t = 10; t <= trips; ++t) {
      const double x = t, y = perTrip[static_cast<std::size_t>(t - 1)];
      n += 1;
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    std::printf("slope from trip 10 on (fitted): %.1f kB per trip\n", slope / 1024.0);
  }
  std::printf("pictures cached at the end: %d\n", TextureCache::shared().count());
  return 0;
}
