// The runner scripts play the dress-up through the built executable: a child's complete play (after
// a quick makeover, so she wears its choices), a rough child's play, and taps on the dresses' hems
// and on shoes. The events stream must carry each item's sparkle, the completion once per visit,
// one share per busy time, and the saved picture must be the dress-up at 1024 × 768 without its
// buttons, in the data folder; every dress goes on from its hem, and she wears both shoes.
#include <gtest/gtest.h>

#include <algorithm>

#include "../makeover/RunnerScript.h"
#include "DumpJson.h"
#include "engine/render/PixelImage.h"

namespace fs = std::filesystem;
using game_test::ScriptRun;
using runner_test::timesHeard;

namespace {

/// The sounds heard from the last time the dress-up was entered.
std::vector<std::string> lastVisit(const ScriptRun& run) { return runner_test::lastVisit(run, "DressUp"); }

int sparkles(const std::vector<std::string>& heard) {
  int n = 0;
  for (const std::string& h : heard) n += h.rfind("Sparkle ", 0) == 0;
  return n;
}

int hostCalls(const ScriptRun& run, const std::string& method) {
  int n = 0;
  for (const game_test::RunnerEvent& e : run.events) n += e.kind == "host" && e.details == method;
  return n;
}

/// The dress she wears in a dump: N of the visible "DressUp_use1dress0N.png", 0 for none.
int dressWorn(const nlohmann::json& dump) {
  int worn = 0;
  game_test::walkDump(dump, [&](const nlohmann::json& n) {
    const std::string picture = n.value("picture", "");
    if (n.value("kind", "") == "Sprite" && n.value("visible", false) && picture.rfind("DressUp_use1dress0", 0) == 0)
      worn = picture[18] - '0';
  });
  return worn;
}

bool nearColour(engine::Color4B a, engine::Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(DressUpRunner, AChildsWholePlayWearsTheMakeoverCompletesAndSharesHerPicture) {
  // Her saved picture is looked into: the full size.
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "dressup_full.txt", "");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  EXPECT_TRUE(game_test::heardInOrder(run.scenes(), {"MakeOverView", "DressUp"}));
  const std::vector<std::string> heard = lastVisit(run);
  std::string missing;
  EXPECT_TRUE(game_test::heardInOrder(heard,
                                      {"TIME TO DRESS UP NOW.mp3", "stopall", "ENDING PARTTICLE.mp3",
                                       "WOW I AM ALL READY NOW .mp3", "Other button.mp3", "Other button.mp3"},
                                      &missing))
      << "never heard " << missing;
  EXPECT_EQ(sparkles(heard), 5) << "one sparkle per item";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "WOW I AM ALL READY NOW .mp3"), 1);

  // The start shows the makeover's choices on her face (the script's brow 4 is picture 05).
  const nlohmann::json start = game_test::readDump(run.dir / "dressup-start.json");
  std::vector<std::string> shown;
  game_test::walkDump(start, [&](const nlohmann::json& n) {
    if (n.value("kind", "") == "Sprite" && n.value("visible", false)) shown.push_back(n.value("picture", ""));
  });
  for (const char* p : {"DreesUp_eye_brow05.png", "DreesUp_eyeshadowBrush05.png", "DreesUp_eyelash03.png",
                        "DreesUp_lips01.png", "DreesUp_foundation02.png"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), p), shown.end()) << p;

  // Two share taps a second apart: one picture, one share sheet, in the data folder.
  EXPECT_EQ(hostCalls(run, "SaveImageAndroidJNI"), 1);
  const fs::path saved = run.dir / "data" / "Image_Save.png";
  ASSERT_TRUE(fs::exists(saved));
  engine::PixelImage pic;
  ASSERT_TRUE(engine::readPicture(saved.string(), pic));
  EXPECT_EQ(pic.width, 1024);
  EXPECT_EQ(pic.height, 768);
  engine::PixelImage background;
  ASSERT_TRUE(engine::readPicture(std::string(SORVELLA_ASSET_DIR) + "/DressUp_backgrounds_ipad.png", background));
  // Where the back, home and share buttons and the settings corner stand, the picture shows the wall.
  for (auto [x, y] : {std::pair{50, 718}, std::pair{874, 718}, std::pair{974, 718}, std::pair{50, 713}})
    EXPECT_TRUE(nearColour(pic.at(x, 768 - y), background.at(x, 768 - y), 24)) << x << ", " << y;
  for (const char* shot : {"00-dressup-start.png", "05-complete.png", "06-done.png"})
    EXPECT_TRUE(fs::exists(run.dir / shot)) << shot;
  if (!HasFailure()) fs::remove_all(run.dir);
}

TEST(DressUpRunner, ARoughChildsPlayKeepsHerClothesAcrossTheTripAndCompletes) {
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "dressup_rough.txt");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  EXPECT_TRUE(game_test::heardInOrder(run.scenes(), {"DressUp", "LevelScreen", "DressUp", "LevelScreen"}));
  const std::vector<std::string> heard = lastVisit(run);
  std::string missing;
  EXPECT_TRUE(game_test::heardInOrder(
      heard, {"TIME TO DRESS UP NOW.mp3", "ENDING PARTTICLE.mp3", "WOW I AM ALL READY NOW .mp3"}, &missing))
      << "never heard " << missing;
  EXPECT_EQ(timesHeard(run, "WOW I AM ALL READY NOW .mp3"), 1) << "the first visit was left before it was complete";
  // Share tapped three times within its busy time: one share.
  EXPECT_EQ(hostCalls(run, "SaveImageAndroidJNI"), 1);
  // Home: every effect stops before the map's own sounds.
  EXPECT_EQ(heard.back(), "BIRD.mp3");
  if (!HasFailure()) fs::remove_all(run.dir);
}

TEST(DressUpRunner, EveryDressGoesOnFromItsHemAndSheWearsBothShoes) {
  // The screenshots are looked into: the full size.
  const ScriptRun run = runner_test::play(SORVELLA_SCRIPTS_DIR, "dressup_fit.txt", "");
  ASSERT_EQ(run.code, 0) << "see " << (run.dir / "runner.log");
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(dressWorn(game_test::readDump(run.dir / ("dress-" + std::to_string(n) + ".json"))), n)
        << "the tap on the hem of dress " << n;
  EXPECT_EQ(dressWorn(game_test::readDump(run.dir / "still-dress-6.json")), 6) << "a tap beside the dresses";
  EXPECT_EQ(sparkles(lastVisit(run)), 7) << "six dresses and the shoes";

  // Where her feet are (the character layer's (270, 80) and (330, 80), squeezed to 0.8 across about
  // the middle), the screen shows the shoe picture, which stands at (243, 71) in that layer.
  engine::PixelImage before, after, shoes;
  ASSERT_TRUE(engine::readPicture((run.dir / "00-before-shoes.png").string(), before));
  ASSERT_TRUE(engine::readPicture((run.dir / "01-shoes.png").string(), after));
  ASSERT_TRUE(engine::readPicture(std::string(SORVELLA_ASSET_DIR) + "/DressUp_useshoes04.png", shoes));
  for (const float footX : {270.0f, 330.0f}) {
    const float layerY = 80;
    const int x = static_cast<int>(512 + (footX - 512) * 0.8f), y = 768 - static_cast<int>(layerY);
    const engine::Color4B shoe = shoes.at(static_cast<int>(footX - (243 - shoes.width / 2.0f)),
                                          static_cast<int>(71 + shoes.height / 2.0f - layerY));
    ASSERT_EQ(shoe.a, 255) << "the shoe picture holds no shoe at x " << footX;
    EXPECT_TRUE(nearColour(after.at(x, y), shoe, 40)) << "her foot at " << x << " wears no shoe";
    EXPECT_FALSE(nearColour(before.at(x, y), shoe, 40)) << "her foot at " << x << " was already that colour";
  }
  if (!HasFailure()) fs::remove_all(run.dir);
}
