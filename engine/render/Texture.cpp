#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/ResidentMemory.h"
#include "engine/core/WorkerThread.h"
#include "engine/render/PngRows.h"

namespace engine {

// One picture file to decode. The game thread and the workers share it; whoever moves it from
// Queued to Running decodes it, so a picture wanted before a worker reached it is decoded at once
// by the game thread instead of waiting in the queue.
struct Texture::DecodeJob {
  enum State { Queued, Running, Done };
  std::string path;
  std::atomic<int> state{Queued};
  std::mutex mutex;
  std::condition_variable doneSignal;
  // Written by whoever decodes, read by the game thread after Done.
  bool ok = false;
  int width = 0, height = 0;
  Texture::Stored stored;
  std::vector<uint8_t> rgba;
  std::string error;

  // A decode the game thread spreads over its frames (no workers): the rows read so far. Only
  // the game thread, which claimed the job, touches it.
  std::unique_ptr<PngRows> rows;

  bool claim() {
    int expected = Queued;
    return state.compare_exchange_strong(expected, Running);
  }
  void run();
  /// Goes on with a claimed job's rows until `untilMs` (frameWorkClockMs), starting them if
  /// needed; a picture the row reader does not take is decoded whole. True once it is Done.
  bool runUntil(double untilMs);
  void finish(bool decoded, int w, int h, std::vector<uint8_t> px, std::string why);
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    doneSignal.wait(lock, [this] { return state.load() == Done; });
  }
};

namespace {

// Decodes a picture file into straight-alpha RGBA, top row first.
bool decodePicture(const std::string& path, int& w, int& h, std::vector<uint8_t>& out,
                   std::string& error) {
  FrameWorkSpan span(FrameWork::Decode);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Keeps only the part of a decoded picture inside its outermost pixels that are not (0, 0, 0, 0),
// plus a ring of those empty pixels where there is room: sampled with clamped edges, the smaller
// picture draws exactly what the whole one drew. Pictures with less than 64 kB to cut are kept whole.
Texture::Stored trimEmptyEdges(int w, int h, std::vector<uint8_t>& px) {
  Texture::Stored whole{0, 0, w, h};
  if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) return whole;
  whole.opaque = true;
  for (size_t i = 3; i < px.size() && whole.opaque; i += 4) whole.opaque = px[i] == 255;
  if (whole.opaque) return whole;  // nothing empty to cut
  const auto* rows = reinterpret_cast<const uint32_t*>(px.data());
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = rows + static_cast<size_t>(y) * w;
    int first = 0;
    while (first < w && row[first] == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  Texture::Stored s;
  if (right < 0) {
    s = {0, 0, 1, 1};  // nothing but empty pixels: one of them draws the same
  } else {
    s.x = std::max(0, left - 1);
    s.y = std::max(0, top - 1);
    s.width = std::min(w - 1, right + 1) - s.x + 1;
    s.height = std::min(h - 1, bottom + 1) - s.y + 1;
  }
  // Small cuts are not worth it: every triangle drawn from a cut picture is cut too.
  const int64_t saved = static_cast<int64_t>(w) * h - static_cast<int64_t>(s.width) * s.height;
  if (saved < 16384) return whole;
  std::vector<uint8_t> kept(static_cast<size_t>(s.width) * s.height * 4);
  for (int y = 0; y < s.height; ++y) {
    std::memcpy(kept.data() + static_cast<size_t>(y) * s.width * 4,
                px.data() + (static_cast<size_t>(s.y + y) * w + s.x) * 4,
                static_cast<size_t>(s.width) * 4);
  }
  px = std::move(kept);
  return s;
}

// Marks the cells of `cell` pixels of a w × h picture that hold, or have in the ring of pixels
// around them, a pixel for which `hit` holds: a linearly filtered sample reads the texels within
// one of it.
template <class Hit>
std::vector<uint8_t> cellsNear(int w, int h, const uint32_t* pixels, int cell, Hit hit) {
  const int cols = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
  std::vector<uint8_t> marked(static_cast<size_t>(cols) * rows, 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * w;
    const int r0 = std::max(0, y - 1) / cell, r1 = std::min(h - 1, y + 1) / cell;
    for (int x = 0; x < w; ++x) {
      if (!hit(row[x])) continue;
      const int c0 = std::max(0, x - 1) / cell, c1 = std::min(w - 1, x + 1) / cell;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) marked[static_cast<size_t>(r) * cols + c] = 1;
      }
    }
  }
  return marked;
}

// The cells whose mark is `want` as rectangles: each row of cells' runs made one, and a rectangle
// continued down while the next row's run is the same. Adds their area to `area`.
std::vector<Texture::Stored::Part> cellRects(int w, int h, int cell, const std::vector<uint8_t>& marked,
                                             uint8_t want, int64_t& area) {
  const int cols = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
  std::vector<Texture::Stored::Part> parts;
  std::vector<size_t> open, nextOpen;  // rectangles reaching down to the row being read
  for (int r = 0; r < rows; ++r) {
    const int top = r * cell, bottom = std::min(h, top + cell);
    nextOpen.clear();
    for (int c = 0; c < cols;) {
      if (marked[static_cast<size_t>(r) * cols + c] != want) {
        ++c;
        continue;
      }
      int end = c;
      while (end < cols && marked[static_cast<size_t>(r) * cols + end] == want) ++end;
      const Texture::Stored::Part p{c * cell, top, std::min(w, end * cell) - c * cell, bottom - top};
      area += static_cast<int64_t>(p.width) * p.height;
      size_t at = parts.size();
      for (size_t i : open) {
        if (parts[i].x == p.x && parts[i].width == p.width) at = i;
      }
      if (at < parts.size()) {
        parts[at].height += p.height;
      } else {
        parts.push_back(p);
      }
      nextOpen.push_back(at);
      c = end;
    }
    open.swap(nextOpen);
  }
  return parts;
}

// The parts of a stored picture worth drawing (Stored::parts): the cells holding or touching a
// pixel that is not empty. Empty when that leaves out less than a sixth or takes more than
// kMaxParts rectangles even in cells four times as big: every part is one more quad to draw.
std::vector<Texture::Stored::Part> findParts(int w, int h, const std::vector<uint8_t>& px, int cell) {
  constexpr size_t kMaxParts = 24;
  if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) return {};
  const auto* pixels = reinterpret_cast<const uint32_t*>(px.data());
  int64_t area = 0;
  std::vector<Texture::Stored::Part> parts =
      cellRects(w, h, cell, cellsNear(w, h, pixels, cell, [](uint32_t p) { return p != 0; }), 1, area);
  if (parts.size() > kMaxParts) {
    if (cell < 64) return findParts(w, h, px, cell * 2);
    parts.clear();
  } else if (area * 6 > static_cast<int64_t>(w) * h * 5) {
    parts.clear();  // too little left out to be worth the quads
  }
  return parts;
}

// The stored picture's solid rectangles (Stored::solid): the cells in which, and in the ring of
// pixels around which, every pixel is fully opaque; the biggest kMaxSolid of them, none smaller
// than a cell of 32 pixels (a cover that small saves less than it costs to cut around).
std::vector<Texture::Stored::Part> findSolid(int w, int h, const std::vector<uint8_t>& px) {
  constexpr size_t kMaxSolid = 16;
  constexpr int kCell = 16;
  if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) return {};
  const auto* pixels = reinterpret_cast<const uint32_t*>(px.data());
  int64_t area = 0;
  std::vector<Texture::Stored::Part> solid = cellRects(
      w, h, kCell, cellsNear(w, h, pixels, kCell, [](uint32_t p) { return (p >> 24) != 255; }), 0, area);
  auto bigger = [](const Texture::Stored::Part& a, const Texture::Stored::Part& b) {
    return static_cast<int64_t>(a.width) * a.height > static_cast<int64_t>(b.width) * b.height;
  };
  std::erase_if(solid, [](const Texture::Stored::Part& p) { return p.width < 32 || p.height < 32; });
  std::stable_sort(solid.begin(), solid.end(), bigger);
  if (solid.size() > kMaxSolid) solid.resize(kMaxSolid);
  return solid;
}

// What a decoded picture from a file keeps of itself (trimmed in place) and the parts worth drawing.
Texture::Stored keepWhatShows(int w, int h, std::vector<uint8_t>& px) {
  Texture::Stored s = trimEmptyEdges(w, h, px);
  if (!s.opaque) {
    s.parts = findParts(s.width, s.height, px, 16);
    s.solid = findSolid(s.width, s.height, px);
  }
  return s;
}

enum class Header { Png, Other, Unreadable };

// The size of a PNG from its first 24 bytes (signature, then the IHDR chunk: width, height).
Header readPngSize(const std::string& path, int& w, int& h) {
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) return Header::Unreadable;
  uint8_t b[24] = {};
  const size_t got = SDL_RWread(f, b, 1, sizeof b);
  SDL_RWclose(f);
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got < sizeof b || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
    return Header::Other;
  }
  auto be32 = [](const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  const uint32_t bw = be32(b + 16), bh = be32(b + 20);
  // Anything bigger is no picture of ours and would overflow the pixel count.
  if (bw == 0 || bh == 0 || bw > 16384 || bh > 16384) return Header::Other;
  w = static_cast<int>(bw);
  h = static_cast<int>(bh);
  return Header::Png;
}

// The decoder workers: one or two threads (leaving a core to the game thread) that take jobs in
// order, started by the first picture and ended by stop(). The pool itself is never destroyed, so a
// picture made after stop() starts the workers again.
class DecodePool {
 public:
  static DecodePool& shared() {
    static DecodePool& p = *new DecodePool();
    return p;
  }
  void add(std::shared_ptr<Texture::DecodeJob> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!started_) start();
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // Moves a queued job to the front: the next to be decoded.
  void bringForward(const std::shared_ptr<Texture::DecodeJob>& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find(queue_.begin(), queue_.end(), job);
    if (it == queue_.end() || it == queue_.begin()) return;
    queue_.erase(it);
    queue_.push_front(job);
  }
  // Each worker finishes the picture it is decoding and ends; stop() returns once all have. Jobs
  // still queued stay queued in their pictures, decoded by the game thread if ever wanted.
  void stop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      workers.swap(workers_);
      queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    started_ = false;
  }
  bool waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return slicing_ || !queue_.empty();
  }
  void hold(bool on) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = on;
    }
    if (!on) wake_.notify_all();
  }
  void setThreads(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = count;
  }
  // The game thread takes queued jobs itself, oldest first, while the budget lasts: a few rows
  // at a time, so a big picture is spread over several calls (the one it is in stays first).
  int decodeQueued(double budgetMs) {
    const double until = frameWorkClockMs() + budgetMs;
    int decoded = 0;
    for (;;) {
      if (!slicing_) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ || queue_.empty()) break;
        slicing_ = std::move(queue_.front());
        queue_.pop_front();
        if (!slicing_->claim()) {  // taken by a worker, or wanted and decoded meanwhile
          slicing_.reset();
          continue;
        }
      }
      // A job collected while it was being sliced was finished by whoever wanted it.
      if (slicing_->state.load() == Texture::DecodeJob::Done || slicing_->runUntil(until)) {
        slicing_.reset();
        ++decoded;
      }
      if (frameWorkClockMs() >= until) break;
    }
    return decoded;
  }

 private:
  void start() {
    // SDL_image sets up its PNG support on first use; done here, before any worker decodes.
    IMG_Init(IMG_INIT_PNG);
    started_ = true;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count =
        wanted_ >= 0 ? static_cast<unsigned>(wanted_) : std::clamp(cores - 1, 1u, 2u);
    // Workers that free SDL's per-thread error text at their end: a broken picture leaves one.
    for (unsigned i = 0; i < count; ++i) workers_.push_back(startWorkerThread([this] { work(); }));
  }
  void work() {
    for (;;) {
      std::shared_ptr<Texture::DecodeJob> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      if (job->claim()) job->run();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Texture::DecodeJob>> queue_;
  std::shared_ptr<Texture::DecodeJob> slicing_;  // the game thread's job in progress
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  bool started_ = false;
  bool held_ = false;
  int wanted_ = -1;
};

}  // namespace

void Texture::DecodeJob::run() {
  if (rows) {  // started in slices and wanted now: the rest at once
    runUntil(std::numeric_limits<double>::infinity());
    return;
  }
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  std::string why;
  const bool decoded = decodePicture(path, w, h, px, why);
  finish(decoded, w, h, std::move(px), std::move(why));
}

bool Texture::DecodeJob::runUntil(double untilMs) {
  if (!rows) {
    rows = std::make_unique<PngRows>();
    std::string why;
    switch (rows->open(path, why)) {
      case PngRows::Open::Ready: break;
      case PngRows::Open::NotMine:
        rows.reset();
        run();
        return true;
      case PngRows::Open::Broken:
        rows.reset();
        finish(false, 0, 0, {}, std::move(why));
        return true;
    }
  }
  if (!rows->decodeUntil(untilMs)) return false;
  std::unique_ptr<PngRows> r = std::move(rows);
  finish(!r->failed(), r->width(), r->height(), r->take(), r->error());
  return true;
}

void Texture::DecodeJob::finish(bool decoded, int w, int h, std::vector<uint8_t> px, std::string why) {
  Stored kept;
  if (decoded) {
    FrameWorkSpan span(FrameWork::Decode);
    kept = keepWhatShows(w, h, px);
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    ok = decoded;
    width = w;
    height = h;
    stored = kept;
    rgba = std::move(px);
    error = std::move(why);
    state.store(Done);
  }
  doneSignal.notify_all();
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name) {
  Texture* t = new Texture();
  t->width_ = width;
  t->height_ = height;
  t->stored_ = {0, 0, width, height};
  t->pixels_ = std::move(rgba);
  t->name_ = name;
  t->autorelease();
  return t;
}

Texture* Texture::createTarget(int width, int height, const std::string& name) {
  Texture* t = new Texture();
  t->width_ = width;
  t->height_ = height;
  t->stored_ = {0, 0, width, height};
  t->name_ = name;
  t->target_ = true;
  t->autorelease();
  return t;
}

Texture* Texture::createFromFile(const std::string& path, const std::string& name,
                                 std::string& error) {
  int w = 0, h = 0;
  const Header header = readPngSize(path, w, h);
  if (header == Header::Unreadable) {
    error = "no such file";
    return nullptr;
  }
  if (header == Header::Other) {
    // Not a PNG we can size from its header: decoded here and now, as any picture once was.
    std::vector<uint8_t> px;
    if (!decodePicture(path, w, h, px, error)) return nullptr;
    Texture* t = createFromPixels(w, h, std::move(px), name);
    t->path_ = path;
    return t;
  }
  Texture* t = new Texture();
  t->width_ = w;
  t->height_ = h;
  t->stored_ = {0, 0, w, h};
  t->name_ = name;
  t->path_ = path;
  t->job_ = std::make_shared<DecodeJob>();
  t->job_->path = path;
  DecodePool::shared().add(t->job_);
  t->autorelease();
  return t;
}

void Texture::stopDecoders() { DecodePool::shared().stop(); }

void Texture::setDecoderThreads(int count) { DecodePool::shared().setThreads(count); }

int Texture::decodeQueued(double budgetMs) { return DecodePool::shared().decodeQueued(budgetMs); }

bool Texture::decodesWaiting() { return DecodePool::shared().waiting(); }

void Texture::holdDecoding(bool hold) { DecodePool::shared().hold(hold); }

Texture::~Texture() {
  if (job_) job_->claim();  // a job nobody started is never decoded
  if (releaseBackend) releaseBackend(this);
}

void Texture::collectDecoded() const {
  if (!job_) return;
  std::shared_ptr<DecodeJob> job = std::move(job_);
  job_.reset();
  if (job->claim()) {
    job->run();  // wanted before a worker reached it
  } else if (job->rows) {
    job->run();  // the game thread was decoding it in slices: the rest now
  } else {
    job->wait();
  }
  std::lock_guard<std::mutex> lock(job->mutex);
  if (!job->ok) {
    failed_ = true;
    log("picture \"%s\" could not be loaded: %s", name_.c_str(), job->error.c_str());
  } else if (job->width != width_ || job->height != height_) {
    failed_ = true;
    log("picture \"%s\" could not be loaded: it decodes to %d x %d, its header says %d x %d",
        name_.c_str(), job->width, job->height, width_, height_);
  } else {
    pixels_ = std::move(job->rgba);
    stored_ = job->stored;
  }
}

const std::vector<uint8_t>& Texture::pixels() const {
  collectDecoded();
  if (pixels_.empty() && !path_.empty() && !failed_ && !target_) {
    // Dropped after an upload, and wanted again (the backend lost its copy).
    int w = 0, h = 0;
    std::string error;
    std::vector<uint8_t> px;
    if (decodePicture(path_, w, h, px, error) && w == width_ && h == height_) {
      stored_ = keepWhatShows(w, h, px);
      pixels_ = std::move(px);
    } else {
      failed_ = true;
      log("picture \"%s\" could not be loaded again: %s", name_.c_str(),
          error.empty() ? "its size changed" : error.c_str());
    }
  }
  return pixels_;
}

Color4B Texture::pixelAt(int x, int y) const {
  const std::vector<uint8_t>& px = pixels();
  const int sx = x - stored_.x, sy = y - stored_.y;
  if (sx < 0 || sy < 0 || sx >= stored_.width || sy >= stored_.height ||
      px.size() < pixelBytes()) {
    return {0, 0, 0, 0};
  }
  const uint8_t* p = &px[(static_cast<size_t>(sy) * stored_.width + sx) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool Texture::hasDecodedPixels() const {
  if (job_) return job_->state.load() == DecodeJob::Done;
  return !pixels_.empty();
}

bool Texture::pixelsReady() const {
  if (job_) return job_->state.load() == DecodeJob::Done;
  return !pixels_.empty() || failed_ || path_.empty();
}

void Texture::dropPixels() {
  if (path_.empty() || target_) return;
  collectDecoded();
  std::vector<uint8_t>().swap(pixels_);
}

void Texture::releaseCopies() {
  if (path_.empty() || target_) return;
  if (releaseBackend) releaseBackend(this);
  if (!job_) std::vector<uint8_t>().swap(pixels_);  // one never decoded has nothing to free
}

void Texture::decodeSoon() const {
  if (job_) DecodePool::shared().bringForward(job_);
}

void Texture::decodeAgain() {
  if (path_.empty() || target_ || failed_ || job_ || backendHandle || !pixels_.empty()) return;
  job_ = std::make_shared<DecodeJob>();
  job_->path = path_;
  DecodePool::shared().add(job_);
}

TextureCache& TextureCache::shared() {
  // Never destroyed: pictures may still be released by other statics while the process exits.
  static TextureCache& c = [] () -> TextureCache& {
    returnLargeBlocksWhenFreed();
    return *new TextureCache();
  }();
  return c;
}

Texture* TextureCache::addImage(const std::string& file) {
  if (file.empty()) return nullptr;
  if (Texture* t = find(file)) return t;
  std::string error;
  Texture* t = Texture::createFromFile(assetPath(file), file, error);
  if (!t) {
    log("picture \"%s\" could not be loaded: %s", file.c_str(), error.c_str());
    return nullptr;
  }
  t->retain();
  cache_[file] = t;
  return t;
}

Texture* TextureCache::find(const std::string& file) const {
  auto it = cache_.find(file);
  return it == cache_.end() ? nullptr : it->second;
}

std::vector<Texture*> TextureCache::readyToUpload(uint32_t generation, std::size_t maxBytes) const {
  std::vector<Texture*> out;
  if (holding_) return out;
  std::size_t bytes = 0;
  for (const auto& [name, t] : cache_) {
    if (t->backendHandle && t->backendGeneration == generation) continue;
    if (!t->hasDecodedPixels()) continue;
    if (!out.empty() && bytes + t->pixelBytes() > maxBytes) continue;
    bytes += t->pixelBytes();
    out.push_back(t);
  }
  return out;
}

void TextureCache::finishDecoding() const {
  for (const auto& [name, t] : cache_) t->pixels();
}

void TextureCache::hold(bool on) {
  holding_ = on;
  Texture::holdDecoding(on);
}

int TextureCache::releaseCopies(const std::vector<const Texture*>& gone,
                                std::vector<const Texture*> kept) {
  std::sort(kept.begin(), kept.end());
  int freed = 0;
  for (const Texture* t : gone) {
    if (std::binary_search(kept.begin(), kept.end(), t)) continue;
    Texture* own = find(t->name());
    if (own != t || (!own->backendHandle && !own->holdsPixels())) continue;
    own->releaseCopies();
    ++freed;
  }
  return freed;
}

void TextureCache::releaseIdleCopies(double now, double idleSeconds) {
  for (const auto& [name, t] : cache_) {
    if (t->referenceCount() > 1 || (!t->backendHandle && !t->holdsPixels())) {
      idleSince_.erase(t);
      continue;
    }
    auto [it, first] = idleSince_.try_emplace(t, now);
    if (!first && now - it->second >= idleSeconds) {
      t->releaseCopies();
      idleSince_.erase(it);
    }
  }
}

void TextureCache::removeUnusedTextures() {
  idleSince_.clear();
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second->referenceCount() == 1) {
      it->second->release();
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  idleSince_.clear();
  for (auto& [name, t] : cache_) t->release();
  cache_.clear();
}

}  // namespace engine
