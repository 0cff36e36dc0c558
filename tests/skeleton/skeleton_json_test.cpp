// The skeleton JSON reader: every dialect of our fixtures reads to the same skeleton and plays the
// same, meshes and linked meshes, and malformed files are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/skeleton/SkeletonTestUtil.h"

using namespace engine;
using namespace engine::skel;
using skeltest::fixture;
using skeltest::Posed;
using skeltest::rejection;

namespace {

// Skeleton JSON is read in several export dialects, and the tests hold each one to the same
// result. A dialect pairs a JSON fixture with an atlas fixture. One parameterised test checks the
// data just after loading; the other plays the skeleton beside a reference copy in lockstep and
// compares the poses. The remaining tests use inline JSON for scaling, draw order, durations and
// meshes. Refusals go through rejection, which hands back the reader's error text to be searched
// for an expected fragment.
struct Dialect {
  const char* json;
  const char* atlas;
};

class SkeletonDialect : public ::testing::TestWithParam<Dialect> {};

TEST_P(SkeletonDialect, ReadsTheSameSkeleton) {
  auto d = fixture(GetParam().json, GetParam().atlas);
  ASSERT_TRUE(d);
  // The counts are asserted because the lines below index into these lists.
  ASSERT_EQ(d->bones.size(), 4u);
  EXPECT_EQ(d->bones[2].name, "head");
  // Parents are stored as indices into the bone list, so 1 means bones[1].
  EXPECT_EQ(d->bones[2].parent, 1);
  EXPECT_EQ(d->bones[2].inherit, Inherit::NoScale);
  EXPECT_FLOAT_EQ(d->bones[2].rotation, 10);
  EXPECT_FLOAT_EQ(d->bones[2].scaleX, 1.2f);
  EXPECT_FLOAT_EQ(d->bones[1].length, 50);
  ASSERT_EQ(d->slots.size(), 6u);
  EXPECT_EQ(d->slots[4].blend, SlotBlend::Additive);
  EXPECT_EQ(d->slots[3].attachment, "eye_open");
  EXPECT_NEAR(d->slots[5].color.a, 128 / 255.0f, 1e-6);
  ASSERT_TRUE(d->defaultSkin);
  EXPECT_EQ(d->defaultSkin->attachments.size(), 8u);
  ASSERT_EQ(d->animations.size(), 3u);
  // Animations keep this order in every dialect. It isn't alphabetical, since "Happy" would then
  // come first, so sorting the names on load would break the test.
  EXPECT_EQ(d->animations[0]->name, "Idle");
  EXPECT_EQ(d->animations[1]->name, "Idle(Eb)");
  EXPECT_EQ(d->animations[2]->name, "Happy");
  EXPECT_FLOAT_EQ(d->findAnimation("Idle(Eb)")->duration, 0.3f);
  EXPECT_FLOAT_EQ(d->findAnimation("Happy")->duration, 1);
  ASSERT_EQ(d->events.size(), 1u);
  EXPECT_EQ(d->events[0].intValue, 1);

  // The weighted cape mesh and its linked copy share the shape.
  const auto* cape = static_cast<const MeshAttachment*>(d->defaultSkin->find(5, "cape"));
  const auto* alt = static_cast<const MeshAttachment*>(d->defaultSkin->find(5, "cape_alt"));
  ASSERT_TRUE(cape && alt);
  // The casts above are unchecked, so the type is confirmed before any field that only a mesh has
  // is read.
  ASSERT_EQ(cape->type, AttachmentType::Mesh);
  EXPECT_TRUE(cape->weighted());
  EXPECT_EQ(cape->vertexCount, 4);
  // Three corners for each triangle: two triangles over the four vertices.
  EXPECT_EQ(cape->triangles.size(), 6u);
  // The vectors are compared by content, so the linked mesh may hold its own copy of the shape.
  EXPECT_EQ(alt->triangles, cape->triangles);
  EXPECT_EQ(alt->vertices, cape->vertices);
  // Its uvs map into the cape region at (0, 16)–(16, 32) of the 64 × 32 page.
  EXPECT_NEAR(cape->uvs[0].x, 0, 1e-6);
  // Vertex 0 is the region's bottom-left, v = 32/32 = 1, and vertex 2 its top-right, u = 16/64 =
  // 0.25 and v = 16/32 = 0.5. The mesh's uvs are therefore page coordinates by now, not fractions
  // of the region.
  EXPECT_NEAR(cape->uvs[0].y, 1, 1e-6);
  EXPECT_NEAR(cape->uvs[2].x, 0.25f, 1e-6);
  EXPECT_NEAR(cape->uvs[2].y, 0.5f, 1e-6);
}

// The 3.8 file is the reference; every other dialect must pose the same at every sampled time.
TEST_P(SkeletonDialect, PlaysLikeTheReference) {
  auto d = fixture(GetParam().json, GetParam().atlas);
  auto ref = fixture("girl38.json", "girl_old.atlas");
  ASSERT_TRUE(d && ref);
  for (const char* anim : {"Idle", "Idle(Eb)", "Happy"}) {
    Posed a(d), b(ref);
    // Looping matters here: the samples run from 0 to 23 × 0.05 = 1.15 s, past the end of
    // "Idle(Eb)" at 0.3 s and "Happy" at 1 s, so wrapping round is compared too.
    a.play(anim, true);
    b.play(anim, true);
    for (int step = 0; step < 24; ++step) {
      SCOPED_TRACE(std::string(anim) + " step " + std::to_string(step));
      for (size_t i = 0; i < a.skeleton.bones().size(); ++i) {
        const Affine& wa = a.skeleton.bones()[i].world();
        const Affine& wb = b.skeleton.bones()[i].world();
        EXPECT_NEAR(wa.a, wb.a, 1e-4);
        EXPECT_NEAR(wa.b, wb.b, 1e-4);
        EXPECT_NEAR(wa.c, wb.c, 1e-4);
        EXPECT_NEAR(wa.d, wb.d, 1e-4);
        // Positions are much larger numbers than the axis components, and rounding grows with
        // them, so their tolerance is ten times wider.
        EXPECT_NEAR(wa.tx, wb.tx, 1e-3);
        EXPECT_NEAR(wa.ty, wb.ty, 1e-3);
      }
      for (size_t i = 0; i < a.skeleton.slots().size(); ++i) {
        const Slot& sa = a.skeleton.slots()[i];
        const Slot& sb = b.skeleton.slots()[i];
        // An empty slot is compared as "-", so a slot that is empty on one side alone fails the
        // test without a null being dereferenced.
        EXPECT_EQ(sa.attachment ? sa.attachment->name : "-", sb.attachment ? sb.attachment->name : "-");
        EXPECT_NEAR(sa.color.r, sb.color.r, 1e-5);
        EXPECT_NEAR(sa.color.g, sb.color.g, 1e-5);
        EXPECT_NEAR(sa.color.a, sb.color.a, 1e-5);
        // Here i is a place in the draw order, not a slot index. Names are compared because the
        // two skeletons have separate slot objects.
        EXPECT_EQ(a.skeleton.drawOrder()[i]->data().name, b.skeleton.drawOrder()[i]->data().name);
      }
      // Stepping comes after the comparison, so the first sample is the pose at time 0. Both sides
      // get the same step, which keeps their clocks together.
      a.step(0.05f);
      b.step(0.05f);
    }
  }
}

// The 3.8 file appears here with the new atlas while the reference loads it with the old one, so
// that row shows that the atlas syntax makes no difference to the pose.
INSTANTIATE_TEST_SUITE_P(Fixtures, SkeletonDialect,
                         ::testing::Values(Dialect{"girl34.json", "girl_new.atlas"},
                                           Dialect{"girl38.json", "girl_new.atlas"},
                                           Dialect{"girl41.json", "girl_old.atlas"},
                                           Dialect{"girl42.json", "girl_new.atlas"}));

TEST(SkeletonJson, ScaleMultipliesLengthsPositionsAndSizes) {
  auto d = skeltest::skeletonFrom(R"({
    "bones": [{"name": "root", "x": 3, "y": 4, "length": 10, "scaleX": 2},
              {"name": "arm", "parent": "root", "x": 1, "rotation": 30}],
    "slots": [{"name": "s", "bone": "arm", "attachment": "a"}],
    "skins": {"default": {"s": {"a": {"x": 5, "width": 8, "height": 6, "scaleX": 2}}}},
    "animations": {"move": {"bones": {"arm": {"translate": [{"time": 0, "x": 2, "y": 1}]}}}}
  })", 0.5f);
  ASSERT_TRUE(d);
  // The load scale is 0.5, so 3 becomes 1.5 and the length of 10 becomes 5.
  EXPECT_FLOAT_EQ(d->bones[0].x, 1.5f);
  EXPECT_FLOAT_EQ(d->bones[0].y, 2);
  EXPECT_FLOAT_EQ(d->bones[0].length, 5);
  EXPECT_FLOAT_EQ(d->bones[0].scaleX, 2);  // scales are not lengths
  EXPECT_FLOAT_EQ(d->bones[1].rotation, 30);
  const auto* a = static_cast<const RegionAttachment*>(d->defaultSkin->find(0, "a"));
  // An attachment's offset and size are scaled, 5 to 2.5 and 8 to 4, but its own scaleX is a
  // factor and stays 2. Scaling that as well would shrink the picture twice.
  EXPECT_FLOAT_EQ(a->x, 2.5f);
  EXPECT_FLOAT_EQ(a->width, 4);
  EXPECT_FLOAT_EQ(a->scaleX, 2);
  Posed p(d);
  p.play("move", false);
  // Playing already applies the keys at time 0. The setup x of 1 and the key's x of 2 are each
  // halved, then added: 0.5 + 1 = 1.5.
  EXPECT_FLOAT_EQ(p.skeleton.bones()[1].x, 0.5f + 1);
  EXPECT_FLOAT_EQ(p.skeleton.bones()[1].y, 0.5f);
}

TEST(SkeletonJson, DrawOrderOffsetsFillTheGapsInSetupOrder) {
  auto d = skeltest::skeletonFrom(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"},
              {"name": "d", "bone": "root"}, {"name": "e", "bone": "root"}],
    "animations": {"shuffle": {"draworder": [
      {"time": 0, "offsets": [{"slot": "b", "offset": 3}, {"slot": "d", "offset": -3}]},
      {"time": 1}
    ]}}
  })");
  ASSERT_TRUE(d);
  Posed p(d);
  p.play("shuffle", false);
  std::string order;
  for (const Slot* s : p.skeleton.drawOrder()) order += s->data().name;
  // Offsets count from the setup index: b goes from 1 to 1 + 3 = 4 and d from 3 to 3 - 3 = 0. The
  // slots without an offset, a, c and e, then take places 1, 2 and 3 in setup order.
  EXPECT_EQ(order, "daceb");
  p.step(1);  // a key without offsets is the setup order again
  order.clear();
  for (const Slot* s : p.skeleton.drawOrder()) order += s->data().name;
  EXPECT_EQ(order, "abcde");
}

TEST(SkeletonJson, DurationCountsTimelinesItDoesNotPlay) {
  auto d = skeltest::skeletonFrom(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "s", "bone": "root"}],
    "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                                       "vertices": [0, 0, 5, 0, 5, 5], "hull": 3}}}},
    "ik": [{"name": "k", "bones": ["root"], "target": "root"}],
    "animations": {"bend": {
      "deform": {"default": {"s": {"m": [{"time": 0.5, "vertices": [1, 2]}, {"time": 2.5}]}}},
      "ik": {"k": [{"time": 1.5, "mix": 0}]}
    }}
  })");
  ASSERT_TRUE(d);
  // The last deform key is at 2.5 s and the last ik key at 1.5 s, and the later one wins. The key
  // at 2.5 s counts although it lists no vertices.
  EXPECT_FLOAT_EQ(d->findAnimation("bend")->duration, 2.5f);
  const auto* m = static_cast<const MeshAttachment*>(d->defaultSkin->find(0, "m"));
  // There are as many vertex numbers as uv numbers, six each, so they are read as plain x, y pairs
  // for three vertices and not as bone weights.
  EXPECT_FALSE(m->weighted());
  EXPECT_EQ(m->vertices.size(), 6u);
}

TEST(SkeletonJson, RefusesMalformedFilesWithAReason) {
  // A fragment without outer braces. The rows add "{" and the rest of the object around it, so
  // what is wrong in a row stands out from the valid part.
  const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
  const std::string slot = R"("slots": [{"name": "s", "bone": "arm", "attachment": "a"}])";
  // Some rows hinge on their numbers. Triangle corner 3 is refused because three vertices are
  // numbered 0 to 2. A weighted vertex lists its bone count, then bone index, x, y and weight for
  // each, so [1, 7, 0, 0, 1] points at bone 7 when only 0 and 1 exist. A 4.1 translate curve takes
  // four numbers for x and four for y, hence 8. A draw order offset of 5 has nowhere to go with
  // one slot.
  struct Case {
    std::string json;
    // Part of the expected message. It often names the bone or slot at fault, so the row can't
    // pass on an unrelated error.
    const char* says;
  } cases[] = {
      {R"({"bones": [{"name": "root"})", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "top level is not an object"},
      {R"({"slots": []})", "no \"bones\" list"},
      {R"({"bones": {"name": "root"}})", "\"bones\" must be a list"},
      {R"({"bones": [{"name": "root", "x": "12"}]})", "bone \"root\" \"x\" must be a number"},
      {R"({"bones": [{"name": "root", "x": 1e300}]})", "out of range"},
      {R"({"bones": [{"x": 1}]})", "bone 0 has no name"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "named twice"},
      {R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
       "bone \"arm\" names an unknown parent \"root\""},
      {R"({"bones": [{"name": "root", "transform": "sideways"}]})", "unknown inherit mode"},
      {R"({"bones": [{"name": "root", "inheritScale": 0}]})", "must be true or false"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "slot \"s\" names an unknown bone \"leg\""},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "fff"}]})", "not a colour"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "blend": "glow"}]})", "unknown blend mode"},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"t": {}}}})", "names an unknown slot \"t\""},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"a": {"type": "sprite"}}}}})",
       "unknown type \"sprite\""},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"a": {"width": true}}}}})",
       "\"width\" must be a number"},
      {"{" + bones + "," + slot + R"(, "skins": [{"attachments": {}}]})", "a skin has no name"},
      {"{" + bones + "," + slot + R"(, "skins": 3})", "must be a list or an object"},
      {"{" + bones + "," + slot +
           R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1]}}}}})",
       "triangle corner that is not one of its vertices"},
      {"{" + bones + "," + slot +
           R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0], "triangles": [], "vertices": [1, 7, 0, 0, 1, 1, 0, 0, 0, 1]}}}}})",
       "bone that does not exist"},
      {"{" + bones + "," + slot +
           R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0], "triangles": [], "vertices": [1, 0, 0, 0, 1]}}}}})",
       "fewer weighted vertices"},
      {"{" + bones + "," + slot +
           R"(, "skins": {"default": {"s": {"l": {"type": "linkedmesh", "parent": "m"}}}}})",
       "unknown parent mesh \"m\""},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"leg": {}}}}})", "names an unknown bone \"leg\""},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": {}}}}}})", "must be a list of keys"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"time": "0.5", "angle": 3}]}}}}})",
       "before version 1.0"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "comes before the key ahead of it"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"time": -1}]}}}}})", "negative time"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"curve": "wobbly"}, {"time": 1}]}}}}})",
       "unknown curve"},
      {R"({"skeleton": {"spine": "4.1.0"}, )" + bones +
           R"(, "animations": {"a": {"bones": {"arm": {"translate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}}}})",
       "\"curve\" needs 8 numbers"},
      {"{" + bones + R"(, "animations": {"a": {"slots": {"s": {}}}}})", "names an unknown slot \"s\""},
      {"{" + bones + R"(, "animations": {"a": {"events": [{"name": "boo"}]}}})", "unknown event \"boo\""},
      {"{" + bones + "," + slot +
           R"(, "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 5}]}]}}})",
       "not free"},
      {R"({"skeleton": {"spine": "x.y"}, )" + bones + "}", "unknown exporter version"},
  };
  for (const Case& c : cases) {
    std::string error = rejection(c.json);
    // A failure prints the JSON beside the error actually given, which identifies the row, as the
    // rows have no names.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.json << "\n  gave: \"" << error << "\"";
  }
}

TEST(SkeletonJson, AnAttachmentTheAtlasLacksIsRefused) {
  // The atlas has "head" alone. The "head" attachment gives no path and is looked up by its own
  // name, while "hat" is looked up by its path, "hats/red".
  auto atlas = skeltest::atlasFrom("p.png\nsize: 4, 4\nhead\n  xy: 0, 0\n  size: 4, 4\n");
  const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
    "skins": {"default": {"s": {"head": {}, "hat": {"path": "hats/red"}}}}})";
  // The message must quote the path that was looked up, not the attachment's name "hat", since the
  // path is what has to be found in the atlas.
  EXPECT_NE(rejection(json, atlas).find("needs the picture \"hats/red\", which the atlas does not have"),
            std::string::npos)
      << rejection(json, atlas);
}

}  // namespace
