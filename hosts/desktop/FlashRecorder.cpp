/*
 * Feeds each drawn frame to one flash meter and keeps, for each scene name, the seconds with the
 * highest general and red counts. Call open() before the first add(), because it makes the folder
 * the pictures go into. The report gets its lines only when the recorder is destroyed.
 */
#include "hosts/desktop/FlashRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace desktop {

FlashRecorder::FlashRecorder(std::string report, std::string folder)
    : report_(std::move(report)), folder_(std::move(folder)) {}

FlashRecorder::~FlashRecorder() { write(); }

bool FlashRecorder::open(std::string& error) {
  std::error_code ec;
  if (!folder_.empty()) {
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      error = "cannot make the folder " + folder_ + ": " + ec.message();
      return false;
    }
  }
  if (!report_.empty()) {
    const std::filesystem::path parent = std::filesystem::path(report_).parent_path();
    // A failure here is not checked by itself: it shows as the fopen error below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Mode "w" also empties a report left by an earlier run.
    std::FILE* f = std::fopen(report_.c_str(), "w");
    if (!f) {
      error = "cannot write the flash report " + report_ + ": " + std::strerror(errno);
      return false;
    }
    std::fclose(f);
  }
  return true;
}

void FlashRecorder::add(const engine::PixelImage& frame, double t, const std::string& scene) {
  meter_.addFrame(frame, t);
  if (!folder_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.png", frames_);
    engine::writePng(meter_.reduced(), (std::filesystem::path(folder_) / name).string());
  }
  ++frames_;
  // A second is the scene's that shows at its end (the fade into a scene belongs to it).
  if (current_ >= scenes_.size() || scenes_[current_].scene != scene) {
    // A scene that returns goes on with its old entry: A, B, A leaves two entries. If none
    // matches, current_ ends at the index push_back fills.
    current_ = 0;
    while (current_ < scenes_.size() && scenes_[current_].scene != scene) ++current_;
    if (current_ == scenes_.size()) scenes_.push_back({scene, {}, {}});
  }
  Worst& w = scenes_[current_];
  const engine::FlashMeter::Second& s = meter_.last();
  // An end of 0 marks an unfilled slot, so a second without flashes still counts; later ties keep
  // the earlier second.
  if (s.general > w.general.general || w.general.end == 0) w.general = s;
  if (s.red > w.red.red || w.red.end == 0) w.red = s;
}

// Runs from the destructor, so a failure can only be logged.
void FlashRecorder::write() const {
  if (report_.empty()) return;
  std::FILE* f = std::fopen(report_.c_str(), "w");
  if (!f) {
    engine::log("flash report %s not written: %s", report_.c_str(), std::strerror(errno));
    return;
  }
  std::fprintf(f, "# scene general_flashes second_ending red_flashes second_ending"
                  " (the worst second of each; at most %.0f allowed)\n", engine::FlashMeter::kLimit);
  for (const Worst& w : scenes_) {
    std::fprintf(f, "%s %.1f %.3f %.1f %.3f\n", w.scene.c_str(), w.general.general, w.general.end,
                 w.red.red, w.red.end);
  }
  std::fclose(f);
}

}  // namespace desktop
