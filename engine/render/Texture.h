// Pictures: a decoded image (RGBA, top row first) plus the GPU copy a backend makes of it, and the
// cache that loads pictures by file name. A picture from a file knows its size at once (from the
// file's header) and is decoded on a decoder worker; once the backend has its copy the pixels are
// dropped and read again from the file only if that copy is lost. Game thread only (the decoder
// workers touch nothing but their own jobs).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Texture : public Ref {
 public:
  /// A picture from RGBA pixels (width·height·4 bytes, top row first, straight alpha).
  static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name);
  /// An empty picture a renderer can draw into (render-to-texture).
  static Texture* createTarget(int width, int height, const std::string& name);
  /// A picture read from the file at `path`, named `name`. Its size is read now; the pixels are
  /// decoded on a decoder worker (or here, for formats other than PNG). Null when the file is
  /// missing or is no picture, with `error` saying why.
  static Texture* createFromFile(const std::string& path, const std::string& name,
                                 std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::string& name() const { return name_; }
  /// The pixels: waits for the decoder if it has not finished (decoding here if it has not
  /// started), and reads the file again if they were dropped. Empty when decoding failed (logged once).
  const std::vector<uint8_t>& pixels() const;
  /// True when pixels() would not wait: decoded, given, or failed for good.
  bool pixelsReady() const;
  /// True when the pixels are decoded and not yet dropped (pixels() would neither wait nor read
  /// the file).
  bool hasDecodedPixels() const;
  /// True while the decoded pixels are held in memory.
  bool holdsPixels() const { return !pixels_.empty(); }
  /// The part of the picture its pixels hold. A picture from a file keeps only what lies inside
  /// its outermost pixels that are not fully empty (0, 0, 0, 0), plus a ring of empty ones, when
  /// that saves at least 64 kB: drawn with clamped edges it looks exactly the same. Known once the pixels are (the whole picture
  /// before); texture coordinates over the whole picture map onto it with mapToStored().
  struct Stored {
    int x = 0, y = 0;  // from the top-left corner, in pixels
    int width = 0, height = 0;
    /// Every stored pixel fully opaque (a picture from a file; backgrounds): drawn untinted in
    /// alpha, it hides what is under it, so it needs no blending.
    bool opaque = false;
    /// Rectangles of the stored pixels (from its top-left corner) outside which every pixel, and
    /// every pixel next to one, is empty, when they leave out a good part of it (empty: draw it
    /// all). A quad drawn through them fills fewer pixels and draws the same: what it leaves out
    /// samples nothing but empty pixels. In rows from the top; rectangles of one row never touch,
    /// and a row's rectangles meet the next row's along whole pixel lines.
    struct Part {
      int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Part> parts;
    /// Rectangles of the stored pixels in which every pixel, and every pixel next to one, is fully
    /// opaque (the biggest few; an opaque picture is solid all over and lists none): drawn
    /// untinted in full alpha there, the picture hides whatever is under it.
    std::vector<Part> solid;
  };
  const Stored& stored() const { return stored_; }
  bool isTrimmed() const { return stored_.width != width_ || stored_.height != height_; }
  /// Texture coordinates over the whole picture (0 to 1, top row at v = 0) to the stored pixels'.
  Vec2 mapToStored(Vec2 uv) const {
    return {(uv.x * static_cast<float>(width_) - static_cast<float>(stored_.x)) /
                static_cast<float>(stored_.width),
            (uv.y * static_cast<float>(height_) - static_cast<float>(stored_.y)) /
                static_cast<float>(stored_.height)};
  }
  /// The pixel at (x, y) of the whole picture (top row first): (0, 0, 0, 0) outside what is
  /// stored, or when the pixels can't be had. Reads them as pixels() does.
  Color4B pixelAt(int x, int y) const;
  /// Bytes the stored pixels take (their width · height · 4).
  std::size_t pixelBytes() const {
    return static_cast<std::size_t>(stored_.width) * stored_.height * 4;
  }
  /// True for a picture that can be decoded again from its file (see dropPixels).
  bool fromFile() const { return !path_.empty(); }
  /// Frees the decoded pixels of a picture from a file once the backend holds its copy; they are
  /// decoded again on the next pixels(). Pictures made from pixels keep theirs.
  void dropPixels();
  /// Frees the backend's copy and the decoded pixels of a picture from a file, as when the picture
  /// leaves with a scene; the next draw reads the file again. Other pictures keep theirs.
  void releaseCopies();
  /// A picture from a file whose copies were given back is queued for decoding again, as a new
  /// picture is, so that it is ready before it shows again rather than decoded where it is drawn
  /// (a kept skeleton's pages on a scene's next visit). Nothing for one that has a copy, is
  /// queued already, or failed.
  void decodeAgain();
  /// A queued picture goes ahead of the others still waiting: the next to be decoded (a frame
  /// waiting for it to show).
  void decodeSoon() const;
  bool isTarget() const { return target_; }

  /// The backend's own object for this picture (owned by the backend; see releaseBackend).
  void* backendHandle = nullptr;
  /// Which backend context made backendHandle; a re-created context makes it anew.
  uint32_t backendGeneration = 0;
  /// Frees the backend's copy (set by the backend that made it).
  void (*releaseBackend)(Texture*) = nullptr;

  ~Texture() override;

  /// Ends the decoder workers, each after the picture it is decoding; pictures still waiting for
  /// one are decoded on the game thread if their pixels are wanted. The next picture from a file
  /// starts the workers again. Called at shutdown, so no worker outlives the engine.
  static void stopDecoders();
  /// How many decoder workers pictures from files get: -1 (the default) one or two, leaving a
  /// core to the game thread; 0 none, for a host without threads (the browser), whose pictures
  /// wait in the queue for decodeQueued(). Set before the first picture.
  static void setDecoderThreads(int count);
  /// Decodes queued pictures on the calling (game) thread, in the order they were made, until
  /// `budgetMs` has passed; returns how many it finished. A PNG goes a slice of rows at a time
  /// (engine/render/PngRows.h, at least one slice a call), so a picture bigger than the budget
  /// is spread over several calls; one wanted meanwhile (pixels()) is finished at once. With no
  /// workers, a host calls it every frame so a scene's pictures are ready before they show.
  static int decodeQueued(double budgetMs);
  /// True while a picture from a file waits for decodeQueued (queued, or part-way through its rows).
  static bool decodesWaiting();
  /// While held, queued pictures wait: the workers start no new one and decodeQueued() decodes
  /// none (a picture wanted meanwhile is still decoded where it is wanted). See TextureCache::hold.
  static void holdDecoding(bool hold);

  struct DecodeJob;

 private:
  Texture() = default;
  void collectDecoded() const;

  int width_ = 0, height_ = 0;
  mutable Stored stored_;
  std::string name_;
  std::string path_;  // the file the pixels come from; empty for pictures made from pixels
  // The game thread's view of the pixels: filled from the decoder's job, dropped after upload.
  mutable std::vector<uint8_t> pixels_;
  mutable std::shared_ptr<DecodeJob> job_;  // while the decoder works on the first decode
  mutable bool failed_ = false;             // the file did not decode: never tried again
  bool target_ = false;
};

/// Pictures by file name, resolved against the asset folder.
class TextureCache {
 public:
  static TextureCache& shared();
  /// The picture for `file`, loaded on first use; null (and one log line naming the file) when it
  /// is missing or can't be decoded.
  Texture* addImage(const std::string& file);
  /// Loads a picture ahead of use (same as addImage, result ignored).
  void preload(const std::string& file) { addImage(file); }
  /// Pictures whose pixels are decoded and that are not yet in the backend context `generation`,
  /// at most about `maxBytes` of pixels (at least one picture): what a renderer uploads ahead of use.
  std::vector<Texture*> readyToUpload(uint32_t generation, std::size_t maxBytes) const;
  /// Waits until every picture of the cache is decoded (tests, benchmarks).
  void finishDecoding() const;
  /// Holds back the pictures not in the backend yet: none is decoded ahead (Texture::holdDecoding)
  /// nor offered by readyToUpload() until the hold ends. A picture drawn meanwhile is decoded and
  /// uploaded as it is drawn. The round fade holds while it shows the outgoing scene, so the
  /// incoming scene's pictures come into memory only once the outgoing scene's have left it.
  void hold(bool on);
  bool isHolding() const { return holding_; }
  /// Frees the backend copies and pixels (Texture::releaseCopies) of the cached pictures in `gone`
  /// that are not in `kept`; returns how many were freed. Pictures not in the cache are left alone.
  int releaseCopies(const std::vector<const Texture*>& gone, std::vector<const Texture*> kept);
  Texture* find(const std::string& file) const;
  /// Frees the copies (Texture::releaseCopies) of the pictures nothing but the cache has held for
  /// `idleSeconds` of game time up to `now`: a picture a scene stopped showing (a swapped design,
  /// a finished animation's frames) gives its memory back and is decoded again if it shows again.
  /// The director calls it every frame.
  void releaseIdleCopies(double now, double idleSeconds);
  /// Drops every picture nothing else holds; pictures in use stay.
  void removeUnusedTextures();
  /// Forgets everything (pictures still in use stay alive with their users).
  void removeAllTextures();
  int count() const { return static_cast<int>(cache_.size()); }
  /// Visits every cached picture (in no particular order).
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const auto& [name, t] : cache_) fn(static_cast<const Texture&>(*t));
  }

 private:
  std::unordered_map<std::string, Texture*> cache_;  // retained
  bool holding_ = false;
  std::unordered_map<const Texture*, double> idleSince_;  // cached pictures only the cache holds
};

}  // namespace engine
