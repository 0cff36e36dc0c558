#include "shell/HostEntry.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "shell/GameGlobals.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/HostCalls.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/store/SettingsStore.h"

namespace {

int gApplicationsCreated = 0;

// The advertisement notices wait here for the game thread: the message box and the settings
// events belong to it, and the host may call from any thread.
enum class Notice { AdAvailable, VideoShown };
std::mutex gNoticeMutex;
std::vector<Notice> gNotices;

void queueNotice(Notice n) {
  std::lock_guard<std::mutex> lock(gNoticeMutex);
  gNotices.push_back(n);
}

}  // namespace

void rendererStart(int width, int height) {
  engine::Director& director = engine::Director::shared();
  if (!engine::Application::sharedApplication()) {
    director.setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    engine::Application* app = engine::createApplication();
    ++gApplicationsCreated;
    app->run();
    return;
  }
  // The surface was lost and made anew: rebuild graphics state only; the running scene goes on.
  if (auto* gles = dynamic_cast<engine::Gles2Renderer*>(director.renderer())) gles->recreate();
  engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
}

void hostTouches(HostTouchPhase phase, const int* ids, const float* xs, const float* ys, int count) {
  std::vector<engine::TouchPoint> points;
  for (int i = 0; i < count; ++i) points.push_back({ids[i], engine::Vec2(xs[i], ys[i])});
  if (points.empty()) return;
  engine::InputDispatcher& input = engine::Director::shared().input();
  switch (phase) {
    case HostTouchPhase::Began: input.touchesBegan(points); break;
    case HostTouchPhase::Moved: input.touchesMoved(points); break;
    case HostTouchPhase::Ended: input.touchesEnded(points); break;
    case HostTouchPhase::Cancelled: input.touchesCancelled(points); break;
  }
}

void hostScaleMyView(const char* text) {
  // Any text that is not a number reads as 0; out-of-range numbers are held at the int limits
  // (atoi would be undefined there).
  long long parsed = text ? std::strtoll(text, nullptr, 10) : 0;
  if (parsed > INT_MAX) parsed = INT_MAX;
  if (parsed < INT_MIN) parsed = INT_MIN;
  const int n = static_cast<int>(parsed);
  ScalePixels = static_cast<float>(n) + 1.0f;
  IsScaleWithAnimation = true;
  engine::log("%d View Scale", n);
}

void hostAdColonyAdAvailable() { queueNotice(Notice::AdAvailable); }
void hostAdColonyVideoShown() { queueNotice(Notice::VideoShown); }

void runPendingHostNotices() {
  std::vector<Notice> notices;
  {
    std::lock_guard<std::mutex> lock(gNoticeMutex);
    notices.swap(gNotices);
  }
  for (Notice n : notices) {
    const bool available = n == Notice::AdAvailable;
    const char* text = available ? "AdColony ad Available" : "AdColony Video Compelte";
    engine::showMessageBox(text, text);
    engine::SettingsStore& store = engine::settings();
    store.setBool("isAdColonyAdAvailable", available);
    store.flush();
  }
}

int applicationsCreated() { return gApplicationsCreated; }
