/*
 * Builds sound clips from samples in memory, from WAV files or as streamed Ogg Vorbis, and keeps
 * loaded ones in a cache keyed by asset path. Each factory goes through the private constructor,
 * which assigns the id, and then fills in the shape and the data. load picks the decoder, names
 * the clip and caches it, so later loads of the same path share one object.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/vorbis_stream.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"

#include <atomic>
#include <stdexcept>
#include <unordered_map>

namespace eng {

namespace {
// Atomic, so clips constructed on different threads still get distinct ids; counting starts at 1.
std::atomic<uint64_t> nextClipId{1};

// The map holds owning pointers, so a loaded clip stays in memory until clearCache even when no
// source uses it.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}
} // namespace

AudioClip::AudioClip(int channels, int sampleRate, std::string name)
    : channels_(channels), sampleRate_(sampleRate), name_(std::move(name)), id_(nextClipId++) {}

// The channel test must come first: it rules out zero before the modulo divides by the channel
// count.
void AudioClip::checkShape(size_t sampleCount) const {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels_) +
                                    " channels (1 or 2 supported)");
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate " +
                                    std::to_string(sampleRate_));
    if (sampleCount % size_t(channels_) != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(sampleCount) +
                                    " samples is not a whole number of frames");
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<float> samples, int channels,
                                                  int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> c(new AudioClip(channels, sampleRate, std::move(name)));
    // Has to run before the frame count is computed, which divides by channels. Six stereo samples
    // then give 3 frames; five would have thrown here.
    c->checkShape(samples.size());
    c->format_ = SampleFormat::Float32;
    c->frames_ = int64_t(samples.size() / size_t(channels));
    c->samplesFloat_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> c(new AudioClip(channels, sampleRate, std::move(name)));
    c->checkShape(samples.size());
    c->format_ = SampleFormat::Int16;
    c->frames_ = int64_t(samples.size() / size_t(channels));
    c->samples16_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::streamed(const std::string& filePath, std::string* error) {
    auto stream = VorbisStream::open(filePath, error);
    if (!stream) return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip(stream->channels(), stream->sampleRate(), filePath));
    c->frames_ = stream->frames();
    // A non-empty streamFile_ is what marks the clip as streamed; both sample vectors stay empty.
    c->streamFile_ = filePath;
    return c;
}

// Frame and channel are not range-checked: callers keep frame below frames() and channel below
// channels(). In a stereo clip, frame 2 of channel 1 is index 2 * 2 + 1 = 5.
float AudioClip::sample(int64_t frame, int channel) const {
    if (isStreamed()) return 0;
    size_t i = size_t(frame) * size_t(channels_) + size_t(channel);
    if (format_ == SampleFormat::Float32) return samplesFloat_[i];
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    return float(samples16_[i]) / 32768.0f;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& assetPath, std::string* error) {
    auto& c = cache();
    // The key is the path as written, so two spellings of one file would give two clips with
    // different ids.
    if (auto it = c.find(assetPath); it != c.end()) return it->second;
    std::string why;
    std::shared_ptr<AudioClip> clip;
    if (auto file = Assets::resolve(assetPath)) {
        // The match is case-sensitive; any other ending goes to the WAV reader.
        const bool ogg = assetPath.size() > 4 && assetPath.ends_with(".ogg");
        if (ogg) {
            clip = streamed(*file, &why);
        } else {
            try {
                clip = readWavFile(*file);
            } catch (const WavError& e) {
                why = e.what();
            }
        }
    } else {
        why = "no such sound asset (looked in every asset root)";
    }
    if (!clip) {
        // Failures are not cached: a fixed or newly generated file loads next time.
        if (error)
            *error = why;
        else
            Log::error("sound '" + assetPath + "': " + why);
        return nullptr;
    }
    // Replaces the name given by the reader or the full path set by streamed, before the clip is
    // shared through the cache.
    clip->name_ = assetPath;
    clip->assetPath_ = assetPath;
    c[assetPath] = clip;
    return clip;
}

// Clips still held elsewhere live on; loading their path again makes a new clip with a new id.
void AudioClip::clearCache() {
    cache().clear();
}

} // namespace eng
