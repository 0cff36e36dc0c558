// Checks the generated assets against the game: every asset name the game's code uses exists
// in the manifest and on disk, every animation the code sets exists in a skeleton, and the
// manifest's own promises (sizes, skeleton bones, particle textures, table shape) hold.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "TestFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_files::slurp;

// Both folders come from macros the build must define. Asset names are resolved against kAssetDir,
// while the keys that group what the scan finds are paths relative to kClasses.
const fs::path kAssetDir = SORVELLA_ASSET_DIR;
const fs::path kClasses = fs::path(SORVELLA_SOURCE_DIR) / "Classes";

// Files the game writes itself at run time; they are not assets.
const std::set<std::string> kRuntimeFiles = {"Image_Save.png"};

// The numbers the game fills into its one-number families (first and last, both included), as the
// scenes that use them count. A family named here must exist for every number of its range,
// whatever range the generator recorded; a family not named here is checked over the range the
// manifest records.
const std::map<std::string, std::pair<int, int>> kGameRanges = {
    {"Language_%d.png", {0, 10}},
    {"Setting_%d_1.png", {1, 5}},
    {"LevelScreen_Swimming_Pool%d.png", {1, 5}},
    {"LevelScreen_Water-animation%d.png", {1, 5}},
    {"LevelScreen_Bird (%d).png", {1, 5}},
    {"water_line_%d.png", {0, 18}},
    {"newhair%d_1.png", {3, 5}},
    {"newhair%d_2.png", {3, 5}},
    {"newhair%d_3.png", {3, 5}},
};

// What one scan collects. The files are a set, so a name used in many places is checked once. The
// animations keep repeats, and the file name stored with each one is the same string that keys
// skeletonsIn, which is how an animation is later matched to its skeletons.
struct Uses {
  std::set<std::string> files;                       // quoted asset names, %d patterns included
  std::vector<std::pair<std::string, std::string>> animations;  // (source file, animation name)
  std::map<std::string, std::set<std::string>> skeletonsIn;     // source file -> skeleton stems
};

bool isAssetName(const std::string& s) {
  // The whole string has to match, with at least one character before the dot, in either case.
  // Spaces are allowed because real names have them, so a message that happens to end in ".png"
  // counts as an asset name too.
  static const std::regex ext(R"(.+\.(png|jpg|mp3|m4a|wav|ogg|json|atlas|plist|ttf|fnt)$)", std::regex::icase);
  return std::regex_match(s, ext);
}

// Scans one source text: quoted file names, animation names set through any call whose name
// contains "Animation" (setAnimation, addAnimation, ExcludedAnimationInList...), and the skeleton
// files it loads.
void scanSource(const std::string& file, const std::string& text, Uses& uses) {
  // Takes a backslash and the character after it as a pair, so an escaped quote does not end the
  // string. The captured text is raw source with its escapes left as written, and quoted names
  // inside comments are found as well.
  static const std::regex quoted(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it) {
    std::string s = (*it)[1].str();
    if (!isAssetName(s)) continue;
    uses.files.insert(s);
    // Any .json name counts as a skeleton: "bath view.json" is stored as the stem "bath view", to
    // which the tests add ".json" or ".atlas" again.
    if (s.size() > 5 && s.substr(s.size() - 5) == ".json") uses.skeletonsIn[file].insert(s.substr(0, s.size() - 5));
  }
  // Captures the first string literal of the call: setAnimation(0, "Idle", true) gives "Idle". The
  // text before it may hold no quote, semicolon, brace or parenthesis, which keeps the match from
  // running on into another call or statement.
  static const std::regex call(R"re(\w*[Aa]nimation\w*\s*\(([^;{}()"]*)"([^"\n]+)")re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[2].str();
    // A file name passed to such a call is no animation; the first loop has already recorded it.
    if (isAssetName(name)) continue;
    uses.animations.emplace_back(file, name);
  }
}

Uses scanClasses() {
  Uses uses;
  // The directory iterator throws on a folder that does not exist. Returning an empty result
  // instead lets the tests that use the scan skip.
  if (!fs::exists(kClasses)) return uses;
  for (const auto& e : fs::recursive_directory_iterator(kClasses)) {
    const auto ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inl") continue;
    scanSource(fs::relative(e.path(), kClasses).string(), slurp(e.path()), uses);
  }
  return uses;
}

bool haveManifest() { return fs::exists(kAssetDir / "manifest.json"); }

// Parses the file anew at each call and throws if the text is not JSON, so the tests check
// haveManifest() first.
json manifest() { return json::parse(slurp(kAssetDir / "manifest.json")); }

// Expands a printf pattern with the manifest's recorded argument tuples.
std::vector<std::string> expand(const std::string& pattern, const json& values) {
  std::vector<std::string> out;
  // Each tuple has to be an array holding one number per %d. "Setting_%d_1.png" with [[1],[2]]
  // gives "Setting_1_1.png" and "Setting_2_1.png"; no tuples give no names.
  for (const auto& tuple : values) {
    std::string s;
    size_t arg = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
      // Only a plain %d is replaced. Other forms such as %02d, and any %d left once the tuple's
      // numbers are used up, are copied as they stand.
      if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && arg < tuple.size()) {
        s += std::to_string(tuple[arg++].get<int>());
        ++i;
      } else {
        s += pattern[i];
      }
    }
    out.push_back(s);
  }
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

std::set<std::string> animationsOf(const std::string& stem) {
  std::set<std::string> names;
  const fs::path p = kAssetDir / (stem + ".json");
  // A skeleton that is not on disk yields no names, so its animations are reported as missing
  // instead of the parse ending the test.
  if (!fs::exists(p)) return names;
  // Needs its own variable: items() refers to the document rather than copying it, so it has to
  // outlive the loop.
  const json doc = json::parse(slurp(p));
  for (const auto& [k, v] : doc.at("animations").items()) names.insert(k);
  return names;
}

}  // namespace

// The scanner itself, on sources shaped like the game's.
TEST(AssetScanner, FindsFileNamesFamiliesAnimationsAndSkeletons) {
  // The expected files and skeletons must be listed in sorted order, since they are compared with
  // sets (hence "bath view.atlas" before "bath view.json"). Animations are listed in the order the
  // source sets them.
  struct Case {
    const char* source;
    std::vector<std::string> files;
    std::vector<std::string> animations;
    std::vector<std::string> skeletons;
  };
  // The rows also cover what must not be found: plain log text is no file, and Animation::create(
  // sets no animation because "::" rather than "(" follows the word.
  const Case cases[] = {
      {R"src(auto* s = Sprite::create("BV_faucet.png"); playEffect("tap button.mp3");)src", {"BV_faucet.png", "tap button.mp3"}, {}, {}},
      {R"src(snprintf(buf, sizeof buf, "water_line_%d.png", i); log("no asset here");)src", {"water_line_%d.png"}, {}, {}},
      {R"src(auto* g = SkeletonNode::create("bath view.json", "bath view.atlas", 1);
          g->setAnimation(0, "Idle", true); g->addAnimation(0, "Idle(Eb)", false, 0);)src",
       {"bath view.atlas", "bath view.json"}, {"Idle", "Idle(Eb)"}, {"bath view"}},
      {R"src(frames.push_back("main_bg01.png"); sprite->runAction(Animation::create(frames, 0.15f));)src", {"main_bg01.png"}, {}, {}},
      {R"src(mask->ExcludedAnimationInList("Down_Happy");)src", {}, {"Down_Happy"}, {}},
  };
  for (const Case& c : cases) {
    Uses u;
    scanSource("x.cpp", c.source, u);
    EXPECT_EQ(std::vector<std::string>(u.files.begin(), u.files.end()), c.files) << c.source;
    std::vector<std::string> anims;
    for (const auto& a : u.animations) anims.push_back(a.second);
    EXPECT_EQ(anims, c.animations) << c.source;
    // The lookup adds an empty set when the source loaded no skeleton, so those rows compare equal
    // to an empty list. The key must be the file name given to scanSource() above.
    const auto& sk = u.skeletonsIn["x.cpp"];
    EXPECT_EQ(std::vector<std::string>(sk.begin(), sk.end()), c.skeletons) << c.source;
  }
}

TEST(Assets, EveryNameTheGameUsesIsGenerated) {
  const Uses uses = scanClasses();
  // Skips only while there is nothing to check. Once the game's code uses a name, a missing
  // manifest is a failure, unlike in the tests below that look at the assets alone.
  if (uses.files.empty() && uses.animations.empty()) GTEST_SKIP() << "no game code under Classes/ yet";
  ASSERT_TRUE(haveManifest()) << "no " << (kAssetDir / "manifest.json") << ": build the 'assets' target";
  // Has to stay a named variable, because files and families are references into it.
  const json m = manifest();
  const json& files = m.at("files");
  const json& families = m.at("families");
  std::vector<std::string> missing;
  for (const std::string& name : uses.files) {
    if (kRuntimeFiles.count(name)) continue;
    std::vector<std::string> names = {name};
    // This table is asked before the manifest's families, so a family listed here need not be
    // recorded there; only its files must. "Language_%d.png" with 0 to 10 becomes eleven names,
    // Language_0.png to Language_10.png.
    if (auto range = kGameRanges.find(name); range != kGameRanges.end()) {
      json tuples = json::array();
      // The braces make each entry a one-number array, [0], [1] and so on, which is the tuple
      // shape expand() reads.
      for (int i = range->second.first; i <= range->second.second; ++i) tuples.push_back({i});
      names = expand(name, tuples);
    } else if (name.find("%d") != std::string::npos) {
      // Reported once as a whole family and then skipped, since at() would throw for a name the
      // manifest lacks.
      if (!families.contains(name)) {
        missing.push_back(name + " (no such family in the manifest)");
        continue;
      }
      names = expand(name, families.at(name));
    }
    for (const std::string& n : names) {
      if (!files.contains(n)) missing.push_back(n + " (not in the manifest)");
      else if (!fs::exists(kAssetDir / n)) missing.push_back(n + " (not on disk)");
    }
  }
  EXPECT_TRUE(missing.empty()) << "missing assets: " << join(missing);
  // The check in the other direction: an entry of kGameRanges fails once no source quotes its
  // pattern, so the table can't keep stale families. The key must equal the quoted text character
  // for character.
  for (const auto& [family, range] : kGameRanges) {
    EXPECT_TRUE(uses.files.count(family)) << family << " has a range here but no use under Classes/";
  }
}

TEST(Assets, EveryAnimationTheGameSetsExistsInItsSkeleton) {
  const Uses uses = scanClasses();
  if (uses.animations.empty()) GTEST_SKIP() << "no animations set under Classes/ yet";
  ASSERT_TRUE(haveManifest()) << "build the 'assets' target first";
  const json m = manifest();
  std::set<std::string> allStems;
  // Collects the stems of all skeletons in the manifest. Entries of this kind are expected to end
  // in ".json", as the last five characters are cut off unseen.
  for (const auto& [name, e] : m.at("files").items())
    if (e.at("kind") == "skeleton") allStems.insert(name.substr(0, name.size() - 5));
  // Keeps the animation names by stem, so each skeleton is parsed once however many animations ask
  // for it. Empty results are kept too.
  std::map<std::string, std::set<std::string>> cache;
  std::vector<std::string> missing;
  for (const auto& [file, anim] : uses.animations) {
    auto it = uses.skeletonsIn.find(file);
    // A source that sets animations but names no .json itself, for instance because another file
    // loads the skeleton, is checked against every skeleton in the manifest.
    const std::set<std::string>& stems = (it != uses.skeletonsIn.end() && !it->second.empty()) ? it->second : allStems;
    bool found = false;
    for (const std::string& stem : stems) {
      if (!cache.count(stem)) cache[stem] = animationsOf(stem);
      // One skeleton with the animation is enough. The scan does not know which node a call was
      // made on, so a file that loads several skeletons passes if any of them has the name.
      if (cache[stem].count(anim)) found = true;
    }
    if (!found) {
      std::vector<std::string> s(stems.begin(), stems.end());
      missing.push_back("\"" + anim + "\" (" + file + ", skeletons " + join(s) + ")");
    }
  }
  EXPECT_TRUE(missing.empty()) << "animations missing: " << join(missing);
}

TEST(Assets, ManifestMatchesTheFilesOnDisk) {
  if (!haveManifest()) GTEST_SKIP() << "assets not generated";
  const json m = manifest();
  std::vector<std::string> bad;
  for (const auto& [name, e] : m.at("files").items()) {
    const fs::path p = kAssetDir / name;
    if (!fs::exists(p)) {
      bad.push_back(name + " missing");
      // file_size() below throws for a file that does not exist, so nothing more is checked for
      // this entry.
      continue;
    }
    if (fs::file_size(p) != e.at("size").get<uintmax_t>()) bad.push_back(name + " size differs");
    for (const char* key : {"kind", "recipe"})
      if (!e.contains(key)) bad.push_back(name + " has no " + key);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
      // PNG signature, and the IHDR size matches what the manifest promises.
      const std::string head = slurp(p).substr(0, 24);
      // The 24 bytes are the 8-byte signature, the chunk's length and type at 4 bytes each, then
      // width and height at 4 bytes each. That puts the width at offset 16 and the height at 20.
      if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        bad.push_back(name + " is not a PNG");
      } else if (e.contains("width")) {
        // PNG stores numbers with the high byte first: 00 00 04 00 is 1024. The cast to uint8_t
        // comes before the widening because char may be signed, and a byte from 0x80 up would
        // otherwise fill the upper bits with ones.
        auto be32 = [&](size_t o) {
          return (uint32_t(uint8_t(head[o])) << 24) | (uint32_t(uint8_t(head[o + 1])) << 16) |
                 (uint32_t(uint8_t(head[o + 2])) << 8) | uint32_t(uint8_t(head[o + 3]));
        };
        // An entry that records a width must record a height as well, or at() throws. A picture
        // with neither is checked for its signature only.
        if (be32(16) != e.at("width").get<uint32_t>() || be32(20) != e.at("height").get<uint32_t>())
          bad.push_back(name + " size is not the manifest's");
      }
    }
  }
  EXPECT_TRUE(bad.empty()) << join(bad);
}

TEST(Assets, SkeletonsCarryTheBonesSlotsAndPagesTheGameNeeds) {
  if (!haveManifest()) GTEST_SKIP() << "assets not generated";
  // The least a skeleton must have; extra bones, slots and animations are fine, and an empty list
  // asks for nothing.
  struct Need {
    const char* stem;
    std::vector<std::string> bones, slots, animations;
  };
  // Spelling and case count: "Idel_Eb" and "idel_EB" are two animations, and Sitting_Girl_1 needs
  // both. Correcting a name here would make the test look for something else.
  const Need needs[] = {
      {"bath view", {"face"}, {"Hair_1", "Hair_2", "Hair_3"}, {"Idle", "Idle(Eb)", "Idle_Sad", "Idle_Sad(Eb)", "Idle_Happy2", "Up_Sad", "Down_Right_Happy", "Up_Left_Happy", "Left_Happy", "Up_Happy", "Down_Happy"}},
      {"swimming view", {"face"}, {}, {"Idle", "drink(Eb)", "eat", "Up_Right_Happy", "Down_Left_Happy", "Right_Happy", "Idle_Happy"}},
      {"man1", {}, {}, {"Idle_Eb", "Idle_Happy_Eb", "Down_Happy", "Down_Right_Happy", "Right_Happy"}},
      {"Sun", {}, {}, {"Ideal", "Lookaround"}},
      {"man", {}, {}, {"Idle_Happy_Eb", "Right_Happy", "Left_Happy", "Idle", "Idle_Happy", "Idle_Eb"}},
      {"char_1", {}, {}, {"idel_happy", "idel", "looking_arround", "left_side_looking_happy", "idel_happy_EB", "Idle_Eb"}},
      {"Sitting_Girl", {}, {}, {"looking_arround_happy", "idel_EB", "Idel", "idel_happy_EB", "left_side_looking_happy", "right_side_looking_happy"}},
      {"Sitting_Girl_1", {}, {}, {"Idel", "idel_EB", "Idel_Eb"}},
  };
  for (const Need& n : needs) {
    const fs::path jp = kAssetDir / (std::string(n.stem) + ".json");
    ASSERT_TRUE(fs::exists(jp)) << jp;
    const json doc = json::parse(slurp(jp));
    // Compares the first three characters only, so any 3.8.x release passes.
    EXPECT_EQ(doc.at("skeleton").at("spine").get<std::string>().substr(0, 3), "3.8") << n.stem;
    std::set<std::string> bones, slots;
    for (const auto& b : doc.at("bones")) bones.insert(b.at("name").get<std::string>());
    for (const auto& s : doc.at("slots")) slots.insert(s.at("name").get<std::string>());
    for (const auto& b : n.bones) EXPECT_TRUE(bones.count(b)) << n.stem << " has no bone " << b;
    for (const auto& s : n.slots) EXPECT_TRUE(slots.count(s)) << n.stem << " has no slot " << s;
    for (const auto& a : n.animations) EXPECT_TRUE(doc.at("animations").contains(a)) << n.stem << " has no animation " << a;
    // Every region the skins use is in the atlas, whose page picture exists.
    const std::string atlas = slurp(kAssetDir / (std::string(n.stem) + ".atlas"));
    std::istringstream lines(atlas);
    std::string line, page;
    std::set<std::string> regions;
    while (std::getline(lines, line)) {
      // Attribute lines of the atlas contain a colon and are passed over, as are blank ones. Of
      // the rest, the first is the page picture and the others are region names, so this reading
      // expects a single page and no colon in a region name.
      if (line.empty() || line.find(':') != std::string::npos) continue;
      if (page.empty()) page = line;
      else regions.insert(line);
    }
    EXPECT_TRUE(fs::exists(kAssetDir / page)) << n.stem << " page " << page;
    // Looks at the first skin only. An attachment's region is its "path" if it has one, otherwise
    // the attachment's own name.
    for (const auto& [slot, atts] : doc.at("skins").at(0).at("attachments").items())
      for (const auto& [att, a] : atts.items())
        EXPECT_TRUE(regions.count(a.value("path", att))) << n.stem << " region " << att << " not in the atlas";
  }
}

TEST(Assets, ParticleDescriptionsAndTheTableAreWellFormed) {
  if (!haveManifest()) GTEST_SKIP() << "assets not generated";
  const json m = manifest();
  for (const auto& [name, e] : m.at("files").items()) {
    if (e.at("kind") != "particles" && e.at("kind") != "table") continue;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((kAssetDir / name).c_str()), tinyxml2::XML_SUCCESS) << name;
    const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    ASSERT_NE(dict, nullptr) << name;
    // The pointers belong to doc, so they are good only within this round of the outer loop.
    std::map<std::string, const tinyxml2::XMLElement*> values;
    for (const tinyxml2::XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
      // A plist dict is a flat run of key, value, key, value, so the value is simply the next
      // element after its key.
      const tinyxml2::XMLElement* v = k->NextSiblingElement();
      ASSERT_NE(v, nullptr) << name << " key " << k->GetText() << " has no value";
      // Has to come before the store below, which would make every key look repeated.
      EXPECT_FALSE(values.count(k->GetText())) << name << " repeats key " << k->GetText();
      values[k->GetText()] = v;
    }
    if (e.at("kind") == "particles") {
      ASSERT_TRUE(values.count("textureFileName")) << name;
      const char* tex = values["textureFileName"]->GetText();
      EXPECT_TRUE(fs::exists(kAssetDir / tex)) << name << " texture " << tex;
      // The texture has to come from its own file, the one checked just above, and not from data
      // inside the description.
      EXPECT_FALSE(values.count("textureImageData")) << name << " embeds its texture";
    } else {
      for (const auto& [key, v] : values) {
        EXPECT_STREQ(v->Name(), "array") << name << " " << key;
        int n = 0;
        for (const tinyxml2::XMLElement* s = v->FirstChildElement(); s; s = s->NextSiblingElement()) {
          EXPECT_STREQ(s->Name(), "string") << key;
          ++n;
        }
        // Eleven is also the number of files kGameRanges asks of "Language_%d.png", 0 to 10.
        // Adding a language means changing both, along with every key of the table.
        EXPECT_EQ(n, 11) << name << " " << key << " needs one text per language";
      }
    }
  }
}
