// The command line of the desktop executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hosts/desktop/Options.h"

using namespace desktop;

namespace {

// Runs the option parser on short argument lists and checks the data folder and the help text.
// parse() puts a program name in front, as argv[0], and passes the list on to parseOptions, which
// fills the Options or refuses with a reason in the string. Parses that should succeed each start
// from fresh Options, so no value carries over from an earlier one. The data folder test changes
// the process environment, so it saves the old values first.
bool parse(std::vector<const char*> args, Options& o, std::string& e) {
  args.insert(args.begin(), "sorvella");
  return parseOptions(static_cast<int>(args.size()), args.data(), o, e);
}

TEST(Options, ReadsEveryOption) {
  Options o;
  std::string e;
  ASSERT_TRUE(parse({"--headless", "--script", "s.txt", "--seed", "42", "--events", "ev.txt",
                     "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--size", "800x600", "--lang",
                     "it", "--tour-dir", "t"},
                    o, e))
      << e;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  // The seed is optional and is dereferenced next, so the test must stop here if it is unset.
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.events, "ev.txt");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetDir, "/tmp/a");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.lang, "it");
  EXPECT_EQ(o.tourDir, "t");

  Options v;
  ASSERT_TRUE(parse({"--view-skeleton", "a.json", "--atlas", "a.atlas", "--animation", "Idle"}, v, e))
      << e;
  EXPECT_EQ(v.viewSkeleton, "a.json");
  EXPECT_EQ(v.atlas, "a.atlas");
  EXPECT_EQ(v.animation, "Idle");

  // No arguments at all: the defaults hold, and the seed stays unset, which differs from a seed of
  // 0.
  Options d;
  ASSERT_TRUE(parse({}, d, e));
  EXPECT_FALSE(d.headless);
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, 768);
  EXPECT_FALSE(d.seed);
}

TEST(Options, BadArgumentsAreRefusedWithAReason) {
  struct Case {
    std::vector<const char*> args;
    // A part of the message, searched for anywhere in it, so the rest of the wording may change.
    const char* want;
  };
  // "800x600x3" and "12abc" begin with good values, so the parser has to look at the whole text.
  // "8x8" is well formed but too small. "-3" matters because the C library's unsigned conversions
  // accept a minus sign and wrap the value round.
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
      {{"--script"}, "--script needs a value"},
      {{"--size", "800"}, "--size wants"},
      {{"--size", "800x"}, "--size wants"},
      {{"--size", "8x8"}, "--size wants"},
      {{"--size", "800x600x3"}, "--size wants"},
      {{"--seed", "-3"}, "--seed wants"},
      {{"--seed", "12abc"}, "--seed wants"},
      {{"--atlas", "a.atlas"}, "belong to --view-skeleton"},
      {{"--view-skeleton", "a.json", "--view-particles", "p.plist"}, "cannot be used together"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string e;
    EXPECT_FALSE(parse(c.args, o, e)) << c.args[0];
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
}

TEST(Options, TheWritableDirectoryFollowsXdg) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(defaultDataDir(), "/tmp/xdg-test/sorvella");
  // With the XDG variable gone, the folder falls back to .local/share under HOME.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(defaultDataDir(), "/home/someone/.local/share/sorvella");
  // The variable is already unset by now, so it is put back only if it had a value.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace

namespace {

// Every option the command line takes, with a value where it wants one: --help must explain each.
TEST(Options, HelpExplainsEveryOptionAndTheExitStatus) {
  struct Case {
    const char* option;
    const char* value;  // null: a flag
  };
  const Case cases[] = {
      {"--headless", nullptr},       {"--script", "s.txt"},        {"--seed", "3"},
      {"--events", "e.txt"},         {"--data-dir", "d"},          {"--assets", "a"},
      {"--size", "800x600"},         {"--lang", "it"},             {"--tour-dir", "t"},
      {"--start", "bath"},           {"--frame-times", "f.txt"},   {"--flash-report", "r.txt"},
      {"--record", "rec"},           {"--view-skeleton", "a.json"}, {"--view-particles", "p.plist"},
      {"--help", nullptr},           {"--version", nullptr},
  };
  const std::string help = usageText();
  for (const Case& c : cases) {
    Options o;
    std::string e;
    std::vector<const char*> args = {c.option};
    if (c.value) args.push_back(c.value);
    // Each option is parsed by itself, so it must be valid alone. --atlas and --animation are not,
    // and are only looked up in the help text below.
    EXPECT_TRUE(parse(args, o, e)) << c.option << ": " << e;
    // The space or comma after the name keeps a longer option with the same beginning from
    // counting as a match.
    const bool named = help.find(std::string(c.option) + " ") != std::string::npos ||
                       help.find(std::string(c.option) + ",") != std::string::npos;
    EXPECT_TRUE(named) << c.option << " is not in --help";
  }
  for (const char* also : {"--atlas", "--animation", "Exit status", "0 when", "1 when", "2 for bad usage"}) {
    EXPECT_NE(help.find(also), std::string::npos) << also;
  }
  Options v;
  std::string e;
  ASSERT_TRUE(parse({"--version"}, v, e));
  EXPECT_TRUE(v.version);
  // rfind from position 0 can match only at the start, so this asks whether the text begins with
  // the program's name.
  EXPECT_EQ(std::string(versionText()).rfind("sorvella ", 0), 0u);
}

}  // namespace
