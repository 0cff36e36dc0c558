// The game's calls into the host application: the more-games promotion, the home-screen notice,
// the language of the host's own screens, the full-screen advertisement and the share sheet.
// Fire-and-forget: a method the host lacks is skipped (one log line). Game thread only.
#pragma once

/// The host classes, as JNI paths (docs/android-host.md lists every method and signature).
inline constexpr const char* kHostActivityClass = "org/sorvella/game/SorvellaActivity";
inline constexpr const char* kHostActivitySignature = "()Lorg/sorvella/game/SorvellaActivity;";
inline constexpr const char* kAndroidJNIClass = "org/sorvella/game/AndroidJNI";

class demoClass {
 public:
  /// The host's more-games button: show it ("showMore").
  static void QORPromotion_ShowMoreButton();
  /// Hide it ("hideMore").
  static void QORPromotion_HideMoreButton();
  /// Whether the home screen is showing ("mainScreenTrue" / "mainScreenFalse").
  static void QORPromotion_ShowHomeScreenPopup(bool onHomeScreen);
  /// The language number for the host's own texts, as decimal text ("call_multilang").
  static void My_LanguageCodeIs(int languageId);
  /// A full-screen advertisement, through the engine application ("showInterstitialAd").
  static void ShowFullScreenAd();
  /// The host's share sheet for the saved "Image_Save.png" ("SaveImageAndroidJNI").
  static void Open_Share_Sheet();
  /// Asks the host activity for its instance and drops it (the main screen's back key).
  static void GetHostInstance();
};
