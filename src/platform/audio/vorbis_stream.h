#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Decodes an Ogg Vorbis file a piece at a time, through libvorbisfile, so that a
// long piece of music never sits decoded in memory: only the file handle and the
// decoder's state are held. Mono or stereo.
class VorbisStream {
public:
    // nullptr, with the reason in `error` when given, for a file that is missing,
    // is not Ogg Vorbis, or has other than one or two channels.
    static std::unique_ptr<VorbisStream> open(const std::string& filePath,
                                              std::string* error = nullptr);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; } // frames per second
    int64_t frames() const { return frames_; }     // length of the whole stream

    // Decodes up to `maxFrames` frames of interleaved 16-bit samples into `out` and
    // returns how many it wrote: fewer only at the end of the stream, 0 there, -1 when
    // the data is damaged beyond what the decoder can skip.
    int64_t read(int16_t* out, int64_t maxFrames);
    // Back to the first frame; false if the file cannot seek.
    bool rewind();

private:
    struct Decoder;
    explicit VorbisStream(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> decoder_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
};

} // namespace eng
