/*
 * Each method forwards one request to a static Java method through the shared host-calls object,
 * apart from the advertisement, which goes through the engine application; no state is kept here
 * and no result is returned.
 */
#include "shell/demoClass.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/host/HostCalls.h"

void demoClass::QORPromotion_ShowMoreButton() {
  engine::hostCalls().callStaticObject(kHostActivityClass, "showMore", kHostActivitySignature);
}

void demoClass::QORPromotion_HideMoreButton() {
  engine::hostCalls().callStaticObject(kHostActivityClass, "hideMore", kHostActivitySignature);
}

// The signature takes no arguments, so the flag travels in the choice of method name.
void demoClass::QORPromotion_ShowHomeScreenPopup(bool onHomeScreen) {
  engine::hostCalls().callStaticObject(kHostActivityClass,
                                       onHomeScreen ? "mainScreenTrue" : "mainScreenFalse",
                                       kHostActivitySignature);
}

// The descriptor takes one Java string and returns void, so language 3 is sent as the text "3".
void demoClass::My_LanguageCodeIs(int languageId) {
  engine::hostCalls().callStaticString(kHostActivityClass, "call_multilang",
                                       "(Ljava/lang/String;)V", std::to_string(languageId));
}

// With no shared application the request is silently dropped.
void demoClass::ShowFullScreenAd() {
  if (engine::Application* app = engine::Application::sharedApplication()) app->showFullScreenAd();
}

void demoClass::Open_Share_Sheet() {
  engine::hostCalls().callStaticVoid(kAndroidJNIClass, "SaveImageAndroidJNI", "()V");
}

void demoClass::GetHostInstance() {
  engine::hostCalls().callStaticObject(kHostActivityClass, "getInstance", kHostActivitySignature);
}
