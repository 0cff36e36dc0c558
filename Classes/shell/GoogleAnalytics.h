// The usage-analytics reporter: every scene adds one and sends one "appview" hit with its screen
// name when it is built. The request runs on the HTTP client's worker; the answer comes back on the
// game thread and is only logged. Game thread only.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Layer.h"

namespace engine {
struct HttpResponse;
}

class GoogleAnalytics : public engine::Layer {
 public:
  /// Switches touch on and nothing else (the hit is sent by call_google_analytics).
  GoogleAnalytics();

  /// Builds and sends one screen-view hit for `screenName`.
  void call_google_analytics(const char* screenName);
  const char* kindName() const override { return "GoogleAnalytics"; }
  /// The HTTP client's completion callback: logs the answer.
  /// The HTTP client's completion callback, on the game thread: logs the answer (null: nothing).
  void onHttpRequestCompleted(engine::Node* sender, const engine::HttpResponse* response);

  /// The full hit URL for a screen, with the values inserted unencoded in their fixed order.
  static std::string hitURL(const char* screenName, engine::Size windowSize);

  /// The collection endpoint (scheme, host and port): the build's setting unless
  /// SORVELLA_ANALYTICS_ENDPOINT is set in the environment or setEndpoint was called.
  static std::string endpoint();
  /// Overrides the endpoint for the rest of the run (empty: back to the build's setting).
  static void setEndpoint(const std::string& endpoint);

  static const char* appName() { return "Sorvella"; }
  static const char* trackingId();
  static const char* appId();
  static const char* appVersion();
};
