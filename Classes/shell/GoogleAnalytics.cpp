#include "shell/GoogleAnalytics.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace {

// Set from the tests' runtime override; empty means "use the build's setting".
std::string& endpointOverride() {
  static std::string e;
  return e;
}

}  // namespace

GoogleAnalytics::GoogleAnalytics() { setTouchEnabled(true); }

const char* GoogleAnalytics::trackingId() { return SORVELLA_ANALYTICS_TRACKING_ID; }
const char* GoogleAnalytics::appId() { return SORVELLA_APP_ID; }
const char* GoogleAnalytics::appVersion() { return SORVELLA_APP_VERSION; }

std::string GoogleAnalytics::endpoint() {
  if (!endpointOverride().empty()) return endpointOverride();
  const char* env = std::getenv("SORVELLA_ANALYTICS_ENDPOINT");
  if (env && *env) return env;
  return SORVELLA_ANALYTICS_ENDPOINT;
}

void GoogleAnalytics::setEndpoint(const std::string& e) { endpointOverride() = e; }

std::string GoogleAnalytics::hitURL(const char* screenName, engine::Size windowSize) {
  char resolution[32];
  std::snprintf(resolution, sizeof resolution, "%dx%d", static_cast<int>(windowSize.width),
                static_cast<int>(windowSize.height));
  // One fixed client id for every device: the app name followed by the tracking id.
  const std::string clientId = std::string(appName()) + trackingId();
  // The values go in unencoded and in this order; the collector reads the fixed parts as they are.
  std::string url = endpoint();
  url += "/collect";
  url += "?v=1&ul=en-us&t=appview&sr=";
  url += resolution;
  url += "&an=";
  url += appName();
  url += "&a=448166238&tid=";
  url += trackingId();
  url += "&aid=";
  url += appId();
  url += "&cid=";
  url += clientId;
  url += "&_u=.sB&av=";
  url += appVersion();
  url += "&_v=ma1b3&cd=";
  url += screenName ? screenName : "";
  url += "&qt=2500&z=185";
  return url;
}

void GoogleAnalytics::call_google_analytics(const char* screenName) {
  const std::string url = hitURL(screenName, engine::Director::shared().winSize());
  engine::emitEvent("analytics", url);

  engine::HttpRequest request;
  request.url = url;
  request.method = engine::HttpMethod::Get;
  request.tag = "POST test1";
  // The reporter stays alive until its answer has been handled, even when its scene has gone;
  // should the client drop the request unanswered, dropping the callback lets it go.
  retain();
  std::shared_ptr<GoogleAnalytics> keep(this, [](GoogleAnalytics* g) { g->release(); });
  request.callback = [keep](const engine::HttpResponse& response) {
    keep->onHttpRequestCompleted(keep.get(), &response);
  };
  engine::http().send(std::move(request));
}

void GoogleAnalytics::onHttpRequestCompleted(engine::Node*, const engine::HttpResponse* response) {
  if (!response) return;
  if (!response->tag.empty()) engine::log("%s completed", response->tag.c_str());
  const int status = static_cast<int>(response->statusCode);
  engine::log("response code: %d", status);
  char statusText[64];
  std::snprintf(statusText, sizeof statusText, "HTTP Status Code: %d, tag = %s", status,
                response->tag.c_str());
  engine::log("response code: %s", statusText);
  if (status == 200) engine::log("Success. Thank You");
  if (!response->succeeded) {
    engine::log("response failed");
    engine::log("error buffer: %s", response->errorText.c_str());
    return;
  }
  std::fputs("Http Test, dump data: ", stdout);
  std::fwrite(response->body.data(), 1, response->body.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
