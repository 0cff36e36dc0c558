/*
 * Turns a device's language code or a stored choice into a language number, and that number into a
 * title picture or a piece of text. A text lookup first settles the number, with a valid stored
 * choice winning over the device, and puts it in the shared LanguageID. It then uses the number as
 * a column in the key's row of the string table.
 */
#include "shell/GameLanguage.h"

#include <cstring>

#include "shell/GameGlobals.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/particles/Plist.h"
#include "engine/store/SettingsStore.h"

namespace {

struct DeviceLanguage {
  const char* code;
  int id;
};
// Hindi (9) is never taken from the device: only the pop-up can choose it.
constexpr DeviceLanguage kDeviceLanguages[] = {
    {"zh", 0}, {"fr", 1}, {"de", 2}, {"es", 3}, {"ru", 4},  {"ko", 5},  {"ja", 6},
    {"nl", 7}, {"ar", 8}, {"en", 10}, {"it", 11}, {"hu", 11}, {"pt", 11},
};

// The index is the language number, so the order must match the ids above; 10 and 11 lie past the
// end and get title.png.
constexpr const char* kTitlePictures[] = {
    "Chinese(Simplified).png", "French.png", "German.png", "Spanish.png", "Russian].png",
    "corean.png",              "Japanese.png", "Dutch.png", "Arabic.png", "Hindi.png",
};

}  // namespace

int LanguageIDForDeviceLanguage(const std::string& code) {
  // The match is exact, so a code with a region such as "fr-CA" finds no row and ends as 10.
  for (const DeviceLanguage& d : kDeviceLanguages) {
    if (code == d.code) return d.id;
  }
  return kLanguageEnglish;
}

const char* titlePictureForLanguage(int languageId) {
  constexpr int n = sizeof kTitlePictures / sizeof kTitlePictures[0];
  if (languageId >= 0 && languageId < n) return kTitlePictures[languageId];
  return "title.png";
}

int settledLanguageID() {
  engine::SettingsStore& store = engine::settings();
  if (store.getBool(kIsLocalAppLanguageKey, false)) {
    // The default -1 fails the range check, so a set flag without a stored number also falls
    // through to the device.
    const int chosen = store.getInt(kMyMultiLanguageIDKey, -1);
    if (chosen >= 0 && chosen < kLanguageButtonCount) return chosen;
    // Only the pop-up writes the key, so anything else is a damaged file: the device decides.
    engine::log("stored language %d is not one of the pop-up's; using the device language", chosen);
  }
  const engine::Application* app = engine::Application::sharedApplication();
  return LanguageIDForDeviceLanguage(app ? app->currentLanguageCode() : "en");
}

std::string QorMultiLanguageString(const char* key) {
  LanguageID = settledLanguageID();
  // 11 has no column of its own: it reads the English one.
  const int index = LanguageID == kLanguageEnglishFallback ? kLanguageEnglish : LanguageID;
  const engine::StringTable table = engine::loadStringTable(engine::assetPath("MultiLanguage.plist"));
  auto it = table.find(key ? key : "");
  // A row may have fewer columns than the index needs, so its size is checked before it is read.
  if (it == table.end() || index < 0 || index >= static_cast<int>(it->second.size())) {
    engine::log("no text for \"%s\" in language %d", key ? key : "", LanguageID);
    return {};
  }
  const std::string& text = it->second[static_cast<size_t>(index)];
  engine::log("String %s", text.c_str());
  engine::log("LanguageID %d", index);
  return text;
}
