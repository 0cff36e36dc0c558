#include "shell/HostEntry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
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

// The decimal integer a host text holds (spaces around it allowed), or nothing.
std::optional<long long> hostNumber(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  const char* digits = begin + (*begin == '-' || *begin == '+');
  if (*digits < '0' || *digits > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(begin, &end, 10);
  while (*end == ' ') ++end;
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return n;
}

// The squeeze the host's number n asks for, in percent of the height (negative: held at the
// bottom edge), or nothing when no banner could ask for it. n stands for n + 1 percent; a banner
// takes at most a third of the height, so only 67 to 100 percent either way leave a scene to play
// in. 0 is the host saying there is no banner: the full height.
std::optional<float> bannerSqueeze(long long n) {
  if (n == 0) return 100.0f;
  constexpr long long kLeastPercent = 67;  // two thirds of the height, rounded up
  if (n < -101 || n > 99) return std::nullopt;
  const long long percent = n + 1;
  if (std::llabs(percent) < kLeastPercent) return std::nullopt;
  return static_cast<float>(percent);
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
  const std::string said = text ? text : "";
  const std::optional<long long> n = hostNumber(said);
  const std::optional<float> squeeze = n ? bannerSqueeze(*n) : std::nullopt;
  if (!squeeze) {
    // The scene keeps the last squeeze a banner could have asked for: one odd value must never
    // leave a screen too small to touch.
    std::string shown = said.substr(0, 40);  // one short line, whatever the host sent
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < ' ') c = '?';
    }
    engine::log("ScaleMyView \"%s\" ignored: a banner takes 0 to a third of the height; the view "
                "stays at %.0f %%", shown.c_str(), static_cast<double>(std::fabs(ScalePixels.load())));
    return;
  }
  ScalePixels = *squeeze;
  IsScaleWithAnimation = true;
  engine::log("%lld View Scale", *n);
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
