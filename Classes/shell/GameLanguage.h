// Language numbering shared by the launch, the language pop-up, the title picture and text lookup:
// the device-language table, the title picture per number and the two settings keys that keep the
// child's choice across runs. Game thread only.
#pragma once
#include <string>

/// Set once the child has picked a language in the pop-up (bool).
inline constexpr const char* kIsLocalAppLanguageKey = "IsLocalAppLanguage";
/// The picked language number, 0 to 10 (int).
inline constexpr const char* kMyMultiLanguageIDKey = "MyMultiLanguageID";

/// English, and what any language outside the table counts as.
inline constexpr int kLanguageEnglish = 10;
/// Italian, Hungarian or Portuguese device: no texts of their own, shown as English.
inline constexpr int kLanguageEnglishFallback = 11;
/// The pop-up's buttons, 0 to 10.
inline constexpr int kLanguageButtonCount = 11;

/// The language number for a device's two-letter language code ("it" gives 11, unknown ones 10).
int LanguageIDForDeviceLanguage(const std::string& code);
/// The language to use now: the stored choice when the child made one, else the device's.
int settledLanguageID();
/// The title picture for a language number ("title.png" for 10, 11 and anything else).
const char* titlePictureForLanguage(int languageId);
/// The localised text for `key` in the current language (stored choice, else device language);
/// language 11 reads the English column. Empty when the table or the key is missing.
std::string QorMultiLanguageString(const char* key);
