// What a skeleton character costs per frame: animation update plus drawing, for one character of
// 30 bones and for the eight characters of the busiest scene together; and reading one from text.
// The skeleton is made here: a girl-like tree of 30 bones, one picture per bone, an idle that turns
// every bone on bezier curves, sways the body and blinks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace engine;

namespace {

// Takes the triangles and does just enough with them that the work can't be skipped.
class NullRenderer : public Renderer {
 public:
  void beginFrame(Size) override {}
  // Counts calls and triangles (three indices each), and reads the first and last vertex into sink
  // so the computed positions have a use. The vn check keeps v[vn - 1] in bounds for an empty
  // batch.
  void drawTriangles(const Texture*, const Vertex* v, int vn, const uint16_t*, int in, BlendMode) override {
    ++calls;
    triangles += in / 3;
    if (vn > 0) sink += v[0].pos.x + v[vn - 1].pos.y;
  }
  void beginTarget(Texture*, Color4B) override {}
  void endTarget() override {}
  void endFrame() override {}
  // Running totals over the whole benchmark; frames() divides them by the iteration count to get
  // per-frame figures.
  long calls = 0, triangles = 0;
  float sink = 0;
};

// name, parent, x, y, rotation: a body, a head with a face, two arms, two legs, hair and a skirt.
struct BoneDef {
  const char* name;
  // Null only for the root, which makes characterJson() leave the parent key out.
  const char* parent;
  float x, y, rotation;
};
// Parents stand before their children, because a Spine reader looks a bone's parent up among those
// already read. The eye names are also used as slot names by the blink animation.
constexpr BoneDef kBones[] = {
    {"root", nullptr, 0, 0, 0},      {"hips", "root", 0, 90, 90},      {"spine", "hips", 20, 0, 0},
    {"chest", "spine", 25, 0, 0},    {"neck", "chest", 30, 0, 0},      {"head", "neck", 12, 0, 0},
    {"face", "head", 20, 5, -90},    {"eye_l", "face", -8, 4, 0},      {"eye_r", "face", 8, 4, 0},
    {"mouth", "face", 0, -8, 0},     {"arm_l", "chest", 25, 15, 150},  {"forearm_l", "arm_l", 30, 0, 20},
    {"hand_l", "forearm_l", 28, 0, 0}, {"arm_r", "chest", 25, -15, -150}, {"forearm_r", "arm_r", 30, 0, -20},
    {"hand_r", "forearm_r", 28, 0, 0}, {"thigh_l", "hips", -5, 10, 175}, {"shin_l", "thigh_l", 40, 0, 5},
    {"foot_l", "shin_l", 40, 0, 80}, {"thigh_r", "hips", -5, -10, -175}, {"shin_r", "thigh_r", 40, 0, -5},
    {"foot_r", "shin_r", 40, 0, -80}, {"hair_1", "head", 25, 10, 20},  {"hair_2", "hair_1", 15, 0, 10},
    {"hair_3", "head", 25, -10, -20}, {"hair_4", "hair_3", 15, 0, -10}, {"skirt_1", "hips", -10, 15, 160},
    {"skirt_2", "hips", -10, 0, 180}, {"skirt_3", "hips", -10, -15, -160}, {"bow", "hair_1", 10, 5, 0},
};
// frames() reports 30 bones per character as a plain number, so the two must change together.
static_assert(sizeof(kBones) / sizeof(kBones[0]) == 30);

// One pass over kBones fills four lists in step: bones, slots, skin entries and rotation
// timelines. A slot carries its bone's name, and that name ties the lists together. The index i
// puts a comma before every entry but the first.
std::string characterJson() {
  std::string bones, slots, skin, rotates, blink;
  // snprintf cuts off whatever doesn't fit, and a cut entry would break the JSON, so longer
  // templates need a larger buffer.
  char buf[512];
  int i = 0;
  for (const BoneDef& b : kBones) {
    // The parent key is put together from three pieces that are all empty for the root, so a null
    // pointer never reaches %s.
    std::snprintf(buf, sizeof buf, R"(%s{"name": "%s"%s%s%s, "x": %g, "y": %g, "rotation": %g, "length": 20})",
                  i ? ", " : "", b.name, b.parent ? R"(, "parent": ")" : "", b.parent ? b.parent : "",
                  b.parent ? "\"" : "", b.x, b.y, b.rotation);
    bones += buf;
    std::snprintf(buf, sizeof buf, R"(%s{"name": "%s", "bone": "%s", "attachment": "part"})", i ? ", " : "", b.name, b.name);
    slots += buf;
    // Both attachments use the one atlas region; "closed" is the same picture squashed from 16 to
    // 4 units high.
    std::snprintf(buf, sizeof buf, R"(%s"%s": {"part": {"path": "part", "x": 10, "width": 24, "height": 16}, "closed": {"path": "part", "width": 24, "height": 4}})",
                  i ? ", " : "", b.name);
    skin += buf;
    // Each bone sways on its own phase, eased.
    float a = 3.0f + static_cast<float>(i % 5);
    // The peak angle is 3 + i % 5 degrees: bone 7 turns to 5 at one second and is back at 0 at
    // two, so the loop closes without a jump. Bone 1, the hips, also rises by 3, carrying every
    // bone but the root.
    std::snprintf(buf, sizeof buf,
                  R"(%s"%s": {"rotate": [{"time": 0, "angle": 0, "curve": 0.25, "c3": 0.75}, {"time": 1, "angle": %g, "curve": 0.25, "c3": 0.75}, {"time": 2, "angle": 0}]%s})",
                  i ? ", " : "", b.name, a,
                  i == 1 ? R"(, "translate": [{"time": 0}, {"time": 1, "y": 3}, {"time": 2}])" : "");
    rotates += buf;
    ++i;
  }
  // Attachment keys switch without blending: the eyes shut from 1.7 to 1.85 s, about nine frames
  // at 60 per second.
  blink = R"("eye_l": {"attachment": [{"time": 0, "name": "part"}, {"time": 1.7, "name": "closed"}, {"time": 1.85, "name": "part"}]},
             "eye_r": {"attachment": [{"time": 0, "name": "part"}, {"time": 1.7, "name": "closed"}, {"time": 1.85, "name": "part"}]})";
  return R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones + R"(], "slots": [)" + slots +
         R"(], "skins": [{"name": "default", "attachments": {)" + skin + R"(}}], "animations": {"Idle": {"bones": {)" +
         rotates + R"(}, "slots": {)" + blink + "}}}}";
}

// The page name and size must match the picture character() writes, and the region name must match
// the path in the skin entries.
constexpr const char* kAtlas = "bench_part.png\nsize: 32, 32\nfilter: Linear, Linear\npart\n  xy: 0, 0\n  size: 24, 16\n";

// The character's data, with a real picture written to a temporary folder and loaded.
std::shared_ptr<const skel::SkeletonData> character() {
  // Built on the first call only; all characters share this one data object.
  static std::shared_ptr<const skel::SkeletonData> data = [] {
    setLogToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / "sorvella_skeleton_bench";
    std::filesystem::create_directories(dir);
    PixelImage img;
    img.width = img.height = 32;
    img.rgba.assign(32 * 32 * 4, 200);
    // The picture has to be on disk before loadPages() looks for it.
    writePng(img, (dir / "bench_part.png").string());
    std::string error;
    std::shared_ptr<skel::Atlas> atlas = skel::Atlas::read(kAtlas, &error);
    atlas->loadPages(dir.string() + "/");
    auto d = skel::readSkeletonJson(characterJson(), atlas, 1, &error);
    if (!d) std::fprintf(stderr, "bench skeleton: %s\n", error.c_str());
    return d;
  }();
  return data;
}

void frames(benchmark::State& state, int characters) {
  std::vector<SkeletonNode*> nodes;
  for (int i = 0; i < characters; ++i) {
    SkeletonNode* n = SkeletonNode::createWithData(character());
    // Keeps the node alive beyond the autorelease pool; paired with the release() after the loop.
    n->retain();
    n->setPosition(100.0f + 110.0f * static_cast<float>(i), 200);
    // There is no running scene to enter the node, so it is done by hand, with onExit() as its
    // counterpart.
    n->onEnter();
    n->setAnimation(0, "Idle", true);
    // The eighth character starts at 7 × 0.37 = 2.59 s, which is 0.59 s into the second round of
    // the two-second idle.
    n->update(0.37f * static_cast<float>(i));  // each on its own phase
    nodes.push_back(n);
  }
  NullRenderer r;
  for (auto _ : state) {
    for (SkeletonNode* n : nodes) {
      // A fixed step, so the animation advances equally per iteration however long the frame
      // really took.
      n->update(1.0f / 60);
      n->visit(r, Affine::identity());
    }
  }
  benchmark::DoNotOptimize(r.sink);
  state.counters["bones"] = static_cast<double>(30 * characters);
  state.counters["triangles/frame"] = static_cast<double>(r.triangles) / static_cast<double>(state.iterations());
  state.counters["draw calls/frame"] = static_cast<double>(r.calls) / static_cast<double>(state.iterations());
  for (SkeletonNode* n : nodes) {
    n->onExit();
    n->release();
  }
  AutoreleasePool::drain();
}

void BM_OneCharacterFrame(benchmark::State& state) { frames(state, 1); }
void BM_EightCharactersFrame(benchmark::State& state) { frames(state, 8); }

// Times the JSON reading alone: the text and atlas are made before the loop, and no page picture
// is loaded. Each result is dropped within its iteration, so freeing it counts too.
void BM_ReadCharacter(benchmark::State& state) {
  const std::string json = characterJson();
  std::string error;
  std::shared_ptr<skel::Atlas> atlas = skel::Atlas::read(kAtlas, &error);
  for (auto _ : state) {
    auto d = skel::readSkeletonJson(json, atlas, 1, &error);
    benchmark::DoNotOptimize(d.get());
  }
  // Lets the library report throughput in bytes of JSON per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}

// Reading each of the game's own skeletons from its text, its atlas read and its pages known: what
// a scene pays the first time it shows one.
void BM_ReadGameSkeleton(benchmark::State& state, const std::string& stem) {
  setLogToStderr(false);
  const std::filesystem::path dir = SORVELLA_ASSET_DIR;
  std::string json, atlasText, error;
  // Both files share the stem. If either can't be read, the benchmark is reported as skipped with
  // an error and the loop never starts.
  if (!readWholeFile((dir / (stem + ".json")).string(), json) ||
      !readWholeFile((dir / (stem + ".atlas")).string(), atlasText)) {
    state.SkipWithError("the game's assets are not built");
    return;
  }
  std::shared_ptr<skel::Atlas> atlas = skel::Atlas::read(atlasText, &error);
  for (auto _ : state) {
    auto d = skel::readSkeletonJson(json, atlas, 1, &error);
    benchmark::DoNotOptimize(d.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}

}  // namespace

// The second argument only labels the result; the string is the file stem and must match the
// asset's name, spaces included.
BENCHMARK_CAPTURE(BM_ReadGameSkeleton, bath_view, std::string("bath view"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadGameSkeleton, swimming_view, std::string("swimming view"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadGameSkeleton, man1, std::string("man1"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadGameSkeleton, Sitting_Girl, std::string("Sitting_Girl"))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightCharactersFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCharacter)->Unit(benchmark::kMicrosecond);
