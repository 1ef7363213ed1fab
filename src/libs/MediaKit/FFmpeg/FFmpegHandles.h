#pragma once

// Owning wrappers of the FFmpeg handles the decoder uses. Internal to MediaKit.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace Media {
namespace Internal {

struct FormatContextCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct SwsContextFreer {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

// An opened input (avformat_open_input succeeded); closing it also frees it.
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using SwsContextPtr = std::unique_ptr<SwsContext, SwsContextFreer>;

// An AVDictionary owned by value; FFmpeg calls take the address of the raw pointer.
class Dictionary
{
public:
    Dictionary() = default;
    ~Dictionary() { av_dict_free(&m_dict); }
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    void set(const char *key, const char *value) { av_dict_set(&m_dict, key, value, 0); }
    bool contains(const char *key) const { return av_dict_get(m_dict, key, nullptr, 0) != nullptr; }
    AVDictionary **address() { return &m_dict; }
    AVDictionary *get() const { return m_dict; }

private:
    AVDictionary *m_dict = nullptr;
};

} // namespace Internal
} // namespace Media
