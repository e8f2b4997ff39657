#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// How a clip keeps its samples: 16-bit integers, or 32-bit floats in [-1, 1].
enum class SampleFormat { Int16, Float32 };

// A sound: interleaved PCM samples (mono or stereo) at a sample rate. Clips are
// immutable once made, so many sources can share one and back ends can keep
// their own copy (an OpenAL buffer) keyed by id().
//
// A streamed clip (music, from an Ogg Vorbis file) holds no samples, only its
// file's path and shape; a back end decodes it piece by piece while it plays.
class AudioClip {
public:
    // Interleaved samples (left, right, left, ... for stereo). Throws
    // std::invalid_argument for channels other than 1 or 2, a sample rate of 0
    // or less, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> fromSamples(std::vector<float> samples, int channels,
                                                  int sampleRate, std::string name = "");
    static std::shared_ptr<AudioClip> fromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name = "");

    // A streamed clip of an Ogg Vorbis file (full path); nullptr, with the reason in
    // `error` when given, when the file is missing or not mono or stereo Vorbis.
    static std::shared_ptr<AudioClip> streamed(const std::string& filePath,
                                               std::string* error = nullptr);

    // The clip of a sound asset ("sounds/crash1.wav", found through Assets::resolve),
    // read once and cached by path: a WAV file is decoded whole, an ".ogg" file
    // becomes a streamed clip. nullptr after logging why when it is missing or
    // malformed; `error` (when given) receives the reason instead of the log.
    static std::shared_ptr<AudioClip> load(const std::string& assetPath,
                                           std::string* error = nullptr);
    // Forgets every cached clip (tests that swap asset roots).
    static void clearCache();

    // The asset path for a loaded clip, else the name given to fromSamples.
    const std::string& name() const { return name_; }
    // Empty for clips made in code.
    const std::string& assetPath() const { return assetPath_; }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; } // frames per second
    int64_t frames() const { return frames_; }
    float length() const { return float(double(frames_) / sampleRate_); } // seconds
    SampleFormat format() const { return format_; }
    // The samples in the clip's own format; the other vector is empty.
    const std::vector<int16_t>& samples16() const { return samples16_; }
    const std::vector<float>& samplesFloat() const { return samplesFloat_; }
    // One sample as a float in [-1, 1], whatever the format (0 for a streamed clip).
    float sample(int64_t frame, int channel) const;

    bool isStreamed() const { return !streamFile_.empty(); }
    // The Ogg Vorbis file a streamed clip is decoded from (full path); else empty.
    const std::string& streamFile() const { return streamFile_; }

    // Unique among all clips made in this run; back ends cache by it.
    uint64_t id() const { return id_; }

private:
    AudioClip(int channels, int sampleRate, std::string name);
    void checkShape(size_t sampleCount) const;
    int channels_;
    int sampleRate_;
    int64_t frames_ = 0;
    SampleFormat format_ = SampleFormat::Int16;
    std::vector<int16_t> samples16_;
    std::vector<float> samplesFloat_;
    std::string name_;
    std::string assetPath_;
    std::string streamFile_;
    uint64_t id_;
};

} // namespace eng
