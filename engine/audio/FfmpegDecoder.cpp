#include "engine/audio/FfmpegDecoder.h"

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

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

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
  Sink(SwrContext* swr, const PcmSpec& want, std::vector<uint8_t>& out, size_t maxBytes)
      : swr_(swr), out_(out), maxBytes_(maxBytes),
        frameBytes_(static_cast<size_t>(want.channels) *
                    static_cast<size_t>(av_get_bytes_per_sample(toAv(want.format)))) {}

  // Converts `count` input samples (null: flush the resampler). False when the sound is too long
  // or the conversion fails.
  bool convert(const uint8_t** in, int count, std::string& error) {
    int room = swr_get_out_samples(swr_, count);
    if (room < 0) {
      error = "resampling failed: " + avError(room);
      return false;
    }
    if (room == 0) return true;
    size_t start = out_.size();
    if (start + static_cast<size_t>(room) * frameBytes_ > maxBytes_ + frameBytes_ * 4096) {
      error = "sound too long";
      return false;
    }
    out_.resize(start + static_cast<size_t>(room) * frameBytes_);
    uint8_t* dst = out_.data() + start;
    int got = swr_convert(swr_, &dst, room, in, count);
    if (got < 0) {
      out_.resize(start);
      error = "resampling failed: " + avError(got);
      return false;
    }
    out_.resize(start + static_cast<size_t>(got) * frameBytes_);
    if (out_.size() > maxBytes_) {
      error = "sound too long";
      return false;
    }
    return true;
  }

 private:
  SwrContext* swr_;
  std::vector<uint8_t>& out_;
  size_t maxBytes_;
  size_t frameBytes_;
};

bool drain(AVCodecContext* codec, AVFrame* frame, Sink& sink, std::string& error) {
  for (;;) {
    int r = avcodec_receive_frame(codec, frame);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "decoding failed: " + avError(r);
      return false;
    }
    bool ok = sink.convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples,
                           error);
    av_frame_unref(frame);
    if (!ok) return false;
  }
}

}  // namespace

bool decodeAudioFile(const std::string& path, const PcmSpec& want, std::vector<uint8_t>& out,
                     std::string& error, double maxSeconds) {
  out.clear();
  // Our caller writes one log line per failure; FFmpeg's own chatter would add more.
  av_log_set_level(AV_LOG_QUIET);

  AVFormatContext* rawFormat = nullptr;
  int r = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = "can't open: " + avError(r);
    return false;
  }
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  r = avformat_find_stream_info(format.get(), nullptr);
  if (r < 0) {
    error = "can't read: " + avError(r);
    return false;
  }
  const AVCodec* decoder = nullptr;
  int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) {
    error = "no audio stream that can be decoded";
    return false;
  }
  std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
  if (!codec ||
      avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0 ||
      avcodec_open2(codec.get(), decoder, nullptr) < 0) {
    error = "can't start the decoder";
    return false;
  }
  if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
    error = "stream has no sample rate or channels";
    return false;
  }

  AVChannelLayout inLayout;
  if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0) {
    error = "bad channel layout";
    return false;
  }
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, want.channels);
  SwrContext* rawSwr = nullptr;
  r = swr_alloc_set_opts2(&rawSwr, &outLayout, toAv(want.format), want.rate, &inLayout,
                          codec->sample_fmt, codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
  if (r < 0 || swr_init(swr.get()) < 0) {
    error = "can't convert to the mixer's format";
    return false;
  }

  size_t frameBytes = static_cast<size_t>(want.channels) *
                      static_cast<size_t>(av_get_bytes_per_sample(toAv(want.format)));
  auto maxBytes = static_cast<size_t>(maxSeconds * want.rate) * frameBytes;
  Sink sink(swr.get(), want, out, maxBytes);
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  if (!packet || !frame) {
    error = "out of memory";
    return false;
  }
  while ((r = av_read_frame(format.get(), packet.get())) >= 0) {
    if (packet->stream_index == stream) {
      int s = avcodec_send_packet(codec.get(), packet.get());
      av_packet_unref(packet.get());
      // A damaged packet is skipped; the decoder picks up at the next one.
      if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA) {
        error = "decoding failed: " + avError(s);
        return false;
      }
      if (!drain(codec.get(), frame.get(), sink, error)) return false;
    } else {
      av_packet_unref(packet.get());
    }
  }
  if (r != AVERROR_EOF) {
    error = "read failed: " + avError(r);
    return false;
  }
  avcodec_send_packet(codec.get(), nullptr);
  if (!drain(codec.get(), frame.get(), sink, error)) return false;
  if (!sink.convert(nullptr, 0, error)) return false;
  if (out.empty()) {
    error = "no sound in the file";
    return false;
  }
  return true;
}

}  // namespace engine
