/*
 * Turns a whole audio file into raw PCM in a caller-chosen layout, calling FFmpeg through function
 * pointers looked up at run time. Each decode loads the libraries, opens the file, picks its best
 * audio stream, and passes packets to the codec, frames to the resampler and the result to the
 * output buffer. At the end of the file the codec is flushed first and the resampler second.
 * FFmpeg objects are held by owners that free them through the same loaded libraries, so those
 * objects must be gone before the libraries are closed.
 */
#include "engine/audio/FfmpegDecoder.h"

#include <dlfcn.h>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

// FFmpeg and the codec libraries it stands on take about 25 MB of resident memory once loaded, and
// only three of the game's sounds need it: it is loaded for each decode and unloaded after it (the
// dynamic linker counts the opens, so decodes on several threads at once share one load).
#define SORVELLA_FFMPEG_CALLS(X)                                                              \
  X(avutil, av_strerror) X(avutil, av_log_set_level) X(avutil, av_get_bytes_per_sample)         \
  X(avutil, av_channel_layout_default) X(avutil, av_channel_layout_copy)                        \
  X(avutil, av_channel_layout_uninit) X(avutil, av_frame_alloc) X(avutil, av_frame_free)        \
  X(avutil, av_frame_unref) X(avcodec, avcodec_alloc_context3) X(avcodec, avcodec_free_context) \
  X(avcodec, avcodec_parameters_to_context) X(avcodec, avcodec_open2)                           \
  X(avcodec, avcodec_send_packet) X(avcodec, avcodec_receive_frame) X(avcodec, av_packet_alloc) \
  X(avcodec, av_packet_free) X(avcodec, av_packet_unref) X(avformat, avformat_open_input)       \
  X(avformat, avformat_close_input) X(avformat, avformat_find_stream_info)                      \
  X(avformat, av_find_best_stream) X(avformat, av_read_frame) X(swresample, swr_alloc_set_opts2) \
  X(swresample, swr_init) X(swresample, swr_free) X(swresample, swr_get_out_samples)            \
  X(swresample, swr_convert)

// Two steps are needed because # doesn't expand its argument: the outer macro expands the version
// to its number first, and the inner one then makes a string of that number instead of the macro's
// name.
#define SORVELLA_STR2(x) #x
#define SORVELLA_STR(x) SORVELLA_STR2(x)

// One loaded copy of FFmpeg: four library handles and a pointer for each function in the list
// above, named like the function, so calls read as ff.av_read_frame(...). An object returned by
// load() has every pointer set, so callers don't check them.
class Ffmpeg {
 public:
  Ffmpeg(const Ffmpeg&) = delete;
  Ffmpeg& operator=(const Ffmpeg&) = delete;

  /// Loads the libraries; null (with the reason in `error`) when one can't be loaded.
  static std::unique_ptr<Ffmpeg> load(std::string& error) {
    std::unique_ptr<Ffmpeg> f(new Ffmpeg());
    // The file names carry the major versions of the headers compiled against, since the code
    // reads FFmpeg's structs directly and their layout may change between majors. Libraries come
    // before those that depend on them.
    const char* names[] = {"libavutil.so." SORVELLA_STR(LIBAVUTIL_VERSION_MAJOR),
                           "libswresample.so." SORVELLA_STR(LIBSWRESAMPLE_VERSION_MAJOR),
                           "libavcodec.so." SORVELLA_STR(LIBAVCODEC_VERSION_MAJOR),
                           "libavformat.so." SORVELLA_STR(LIBAVFORMAT_VERSION_MAJOR)};
    void** handles[] = {&f->avutil_, &f->swresample_, &f->avcodec_, &f->avformat_};
    for (int i = 0; i < 4; ++i) {
      *handles[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
      if (!*handles[i]) {
        // Read at once, as a later dl call would replace the message; it can be null, and then the
        // library's name is reported. Returning destroys `f`, which closes the libraries opened so
        // far.
        const char* why = dlerror();
        error = std::string("FFmpeg can't be loaded: ") + (why ? why : names[i]);
        return nullptr;
      }
    }
    // Two of the libraries FFmpeg stands on set up tables when loaded that they never free (pixman's
    // drawing routines, libssh's crypto setup): loaded again at every decode they would lose them
    // each time, so once loaded they stay.
    for (const char* keep : {"libpixman-1.so.0", "libssh-gcrypt.so.4"}) {
      // RTLD_NOLOAD finds the library only if the loads above already brought it in, so this must
      // come after them. RTLD_NODELETE pins it, and dlclose gives back just the count taken here.
      if (void* h = dlopen(keep, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
    }
// Expanded once per listed function: looks the name up in its own library and casts it to the
// member's type. One missing function fails the whole load.
#define SORVELLA_RESOLVE(lib, name)                                        \
    f->name = reinterpret_cast<decltype(f->name)>(dlsym(f->lib##_, #name)); \
    if (!f->name) {                                                        \
      error = "FFmpeg can't be loaded: it has no " #name;                  \
      return nullptr;                                                      \
    }
    SORVELLA_FFMPEG_CALLS(SORVELLA_RESOLVE)
#undef SORVELLA_RESOLVE
    return f;
  }

  ~Ffmpeg() {
    // Closed in the reverse of the loading order; a handle is null when load() gave up before
    // reaching it.
    for (void* h : {avformat_, avcodec_, swresample_, avutil_}) {
      if (h) dlclose(h);
    }
  }

// The type comes from FFmpeg's own header, so a changed signature is caught by the compiler.
// decltype doesn't evaluate the name, so this creates no link-time dependency on the library.
#define SORVELLA_DECLARE(lib, name) decltype(&::name) name = nullptr;
  SORVELLA_FFMPEG_CALLS(SORVELLA_DECLARE)
#undef SORVELLA_DECLARE

 private:
  Ffmpeg() = default;
  void* avutil_ = nullptr;
  void* swresample_ = nullptr;
  void* avcodec_ = nullptr;
  void* avformat_ = nullptr;
};

// Frees an FFmpeg object through the loaded library.
template <class T, void (*Free)(const Ffmpeg&, T*)>
struct Freer {
  // Not owned: the Ffmpeg object must outlive everything freed through it.
  const Ffmpeg* ff;
  void operator()(T* p) const { Free(*ff, p); }
};
// FFmpeg's free functions take the address of a pointer and null it; these wrappers give them a
// local copy to clear. unique_ptr doesn't call its deleter for null, so an owner whose allocation
// failed does nothing.
void closeFormat(const Ffmpeg& ff, AVFormatContext* f) { ff.avformat_close_input(&f); }
void freeCodec(const Ffmpeg& ff, AVCodecContext* c) { ff.avcodec_free_context(&c); }
void freeSwr(const Ffmpeg& ff, SwrContext* s) { ff.swr_free(&s); }
void freePacket(const Ffmpeg& ff, AVPacket* p) { ff.av_packet_free(&p); }
void freeFrame(const Ffmpeg& ff, AVFrame* f) { ff.av_frame_free(&f); }
template <class T, void (*Free)(const Ffmpeg&, T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

std::string avError(const Ffmpeg& ff, int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  ff.av_strerror(code, buf, sizeof buf);
  return buf;
}

// The interleaved formats, not the planar ones (names ending in P), so the resampler's output is a
// single buffer.
AVSampleFormat toAv(PcmFormat f) {
  switch (f) {
    case PcmFormat::U8: return AV_SAMPLE_FMT_U8;
    case PcmFormat::S16: return AV_SAMPLE_FMT_S16;
    case PcmFormat::S32: return AV_SAMPLE_FMT_S32;
    case PcmFormat::F32: return AV_SAMPLE_FMT_FLT;
  }
  return AV_SAMPLE_FMT_S16;
}

// Decodes frames out of the codec and appends them, resampled, to `out`.
class Sink {
 public:
  // `out` is appended to and must outlive the sink. One frame holds a sample for every channel:
  // stereo S16 is 2 * 2 = 4 bytes.
  Sink(const Ffmpeg& ff, SwrContext* swr, const PcmSpec& want, std::vector<uint8_t>& out,
       size_t maxBytes)
      : ff_(ff), swr_(swr), out_(out), maxBytes_(maxBytes),
        frameBytes_(static_cast<size_t>(want.channels) *
                    static_cast<size_t>(ff.av_get_bytes_per_sample(toAv(want.format)))) {}

  // Converts `count` input samples (null: flush the resampler). False when the sound is too long
  // or the conversion fails.
  bool convert(const uint8_t** in, int count, std::string& error) {
    // An upper bound that includes samples the resampler still holds from earlier calls, so the
    // real output is often shorter.
    int room = ff_.swr_get_out_samples(swr_, count);
    if (room < 0) {
      error = "resampling failed: " + avError(ff_, room);
      return false;
    }
    if (room == 0) return true;
    size_t start = out_.size();
    // Refuses a huge sound before memory is taken for it. As `room` may be too high, 4096 frames
    // of slack (16384 bytes in stereo S16) keep a sound just under the limit from being refused
    // here; the exact test follows the conversion.
    if (start + static_cast<size_t>(room) * frameBytes_ > maxBytes_ + frameBytes_ * 4096) {
      error = "sound too long";
      return false;
    }
    out_.resize(start + static_cast<size_t>(room) * frameBytes_);
    // Taken after the resize, which may have moved the buffer.
    uint8_t* dst = out_.data() + start;
    int got = ff_.swr_convert(swr_, &dst, room, in, count);
    if (got < 0) {
      out_.resize(start);
      error = "resampling failed: " + avError(ff_, got);
      return false;
    }
    // Cuts the buffer back to what was written: with room for 1200 frames and 1114 converted, 86
    // frames are dropped. Left in, they would be heard as gaps of silence.
    out_.resize(start + static_cast<size_t>(got) * frameBytes_);
    if (out_.size() > maxBytes_) {
      error = "sound too long";
      return false;
    }
    return true;
  }

 private:
  const Ffmpeg& ff_;
  SwrContext* swr_;
  std::vector<uint8_t>& out_;
  size_t maxBytes_;
  size_t frameBytes_;
};

// Takes every frame the codec has ready, as one packet can hold several. EAGAIN means it wants
// another packet and EOF that it is fully flushed; both are normal ends.
bool drain(const Ffmpeg& ff, AVCodecContext* codec, AVFrame* frame, Sink& sink,
           std::string& error) {
  for (;;) {
    int r = ff.avcodec_receive_frame(codec, frame);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "decoding failed: " + avError(ff, r);
      return false;
    }
    // extended_data rather than data, because planar audio with many channels has more planes than
    // data can hold.
    bool ok = sink.convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples,
                           error);
    // Released before `ok` is tested, so the frame is empty on both paths.
    ff.av_frame_unref(frame);
    if (!ok) return false;
  }
}

// Owners are declared in order of use and destroyed in reverse, on early returns too. On failure
// `out` may hold part of the sound; the caller clears it.
bool decodeWith(const Ffmpeg& ff, const std::string& path, const PcmSpec& want,
                std::vector<uint8_t>& out, std::string& error, double maxSeconds) {
  // Our caller writes one log line per failure; FFmpeg's own chatter would add more.
  ff.av_log_set_level(AV_LOG_QUIET);

  AVFormatContext* rawFormat = nullptr;
  int r = ff.avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = "can't open: " + avError(ff, r);
    return false;
  }
  // Owned only from here, since a failed avformat_open_input frees the context itself.
  Owned<AVFormatContext, closeFormat> format(rawFormat, {&ff});
  r = ff.avformat_find_stream_info(format.get(), nullptr);
  if (r < 0) {
    error = "can't read: " + avError(ff, r);
    return false;
  }
  const AVCodec* decoder = nullptr;
  int stream = ff.av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) {
    error = "no audio stream that can be decoded";
    return false;
  }
  Owned<AVCodecContext, freeCodec> codec(ff.avcodec_alloc_context3(decoder), {&ff});
  if (!codec ||
      ff.avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0 ||
      ff.avcodec_open2(codec.get(), decoder, nullptr) < 0) {
    error = "can't start the decoder";
    return false;
  }
  if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
    error = "stream has no sample rate or channels";
    return false;
  }

  AVChannelLayout inLayout;
  // Some streams give a channel count without saying which speakers they are; the usual layout for
  // that count is assumed, such as stereo for 2.
  if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    ff.av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels);
  } else if (ff.av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0) {
    error = "bad channel layout";
    return false;
  }
  AVChannelLayout outLayout;
  ff.av_channel_layout_default(&outLayout, want.channels);
  SwrContext* rawSwr = nullptr;
  r = ff.swr_alloc_set_opts2(&rawSwr, &outLayout, toAv(want.format), want.rate, &inLayout,
                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
  ff.av_channel_layout_uninit(&inLayout);
  ff.av_channel_layout_uninit(&outLayout);
  Owned<SwrContext, freeSwr> swr(rawSwr, {&ff});
  if (r < 0 || ff.swr_init(swr.get()) < 0) {
    error = "can't convert to the mixer's format";
    return false;
  }

  size_t frameBytes = static_cast<size_t>(want.channels) *
                      static_cast<size_t>(ff.av_get_bytes_per_sample(toAv(want.format)));
  // The cast drops a partial frame before multiplying, so the limit is a whole number of frames:
  // 600 s at 44100 Hz in stereo S16 is 26460000 * 4 = 105840000 bytes.
  auto maxBytes = static_cast<size_t>(maxSeconds * want.rate) * frameBytes;
  Sink sink(ff, swr.get(), want, out, maxBytes);
  Owned<AVPacket, freePacket> packet(ff.av_packet_alloc(), {&ff});
  Owned<AVFrame, freeFrame> frame(ff.av_frame_alloc(), {&ff});
  if (!packet || !frame) {
    error = "out of memory";
    return false;
  }
  while ((r = ff.av_read_frame(format.get(), packet.get())) >= 0) {
    if (packet->stream_index == stream) {
      int s = ff.avcodec_send_packet(codec.get(), packet.get());
      ff.av_packet_unref(packet.get());
      // A damaged packet is skipped; the decoder picks up at the next one.
      if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA) {
        error = "decoding failed: " + avError(ff, s);
        return false;
      }
      // Draining after each packet makes room in the codec for the next one.
      if (!drain(ff, codec.get(), frame.get(), sink, error)) return false;
    } else {
      // Packets of other streams, such as cover art, hold memory too and must be released before
      // the next read.
      ff.av_packet_unref(packet.get());
    }
  }
  // The loop ends on any negative code, and only end of file means that everything was read.
  if (r != AVERROR_EOF) {
    error = "read failed: " + avError(ff, r);
    return false;
  }
  // A null packet tells the codec that no more input comes, so it hands out the frames it held
  // back. The resampler is flushed after that, because those frames still pass through it; the
  // other order would lose the sound's tail.
  ff.avcodec_send_packet(codec.get(), nullptr);
  if (!drain(ff, codec.get(), frame.get(), sink, error)) return false;
  if (!sink.convert(nullptr, 0, error)) return false;
  if (out.empty()) {
    error = "no sound in the file";
    return false;
  }
  return true;
}

}  // namespace

bool decodeAudioFile(const std::string& path, const PcmSpec& want, std::vector<uint8_t>& out,
                     std::string& error, double maxSeconds) {
  out.clear();
  std::unique_ptr<Ffmpeg> ff = Ffmpeg::load(error);
  if (!ff) return false;
  // Everything FFmpeg made is freed inside, before its libraries go.
  bool ok = decodeWith(*ff, path, want, out, error, maxSeconds);
  // Drops a partly decoded sound, so a failure leaves `out` empty.
  if (!ok) out.clear();
  return ok;
}

}  // namespace engine
