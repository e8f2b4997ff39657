#include "platform/audio/openal_backend.h"

#include "platform/audio/vorbis_stream.h"
#include "platform/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

std::atomic<bool> anotherIsOpen{false};

// Opening a device makes OpenAL Soft and the sound libraries under it (ALSA, ...)
// print their own errors when there is no sound card; the game says it once in its
// log instead. Standard error goes to /dev/null while this lives.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Streamed clips play from a ring of buffers refilled once a frame: 4 of 8192
// frames hold about 1.5 s at 22050 Hz, enough to ride out a slow frame.
constexpr int kStreamBuffers = 4;
constexpr int64_t kStreamBufferFrames = 8192;

// OpenAL is right-handed (z towards the viewer); our world is left-handed with z forward.
void toAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlBackend : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
        : device_(device), context_(context), sources_(std::move(sources)),
          voices_(sources_.size()) {
        floatFormats_ = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlBackend() override {
        for (ALuint s : sources_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
        for (auto& [key, b] : buffers_)
            alDeleteBuffers(1, &b.buffer);
        for (Voice& v : voices_)
            if (v.ring[0] != 0) alDeleteBuffers(kStreamBuffers, v.ring.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        anotherIsOpen = false;
    }

    const char* name() const override { return "openal"; }
    int voiceCount() const override { return int(sources_.size()); }

    void start(int voice, std::shared_ptr<const AudioClip> clip,
               const VoiceParams& params) override {
        ALuint src = sources_[voice];
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        Voice& v = voices_[voice];
        v.clip = std::move(clip);
        v.playing = false;
        v.paused = false;
        v.stream.reset();
        if (!v.clip) return;
        if (v.clip->isStreamed()) {
            startStream(voice, params);
            return;
        }
        ALuint buffer = bufferFor(v.clip, params.spatial && v.clip->channels() == 2);
        if (!buffer) return;
        alSourcei(src, AL_BUFFER, ALint(buffer));
        apply(src, params);
        alSourcePlay(src);
        v.playing = true;
    }

    void update(int voice, const VoiceParams& params) override {
        Voice& v = voices_[voice];
        if (!v.playing) return;
        apply(sources_[voice], params);
        if (v.stream) {
            // A stream loops by rewinding its decoder, never through OpenAL.
            alSourcei(sources_[voice], AL_LOOPING, AL_FALSE);
            v.loop = params.loop;
        }
    }

    void setPaused(int voice, bool paused) override {
        if (!voices_[voice].playing) return;
        ALint state = 0;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(sources_[voice]);
        if (!paused && state == AL_PAUSED) alSourcePlay(sources_[voice]);
        voices_[voice].paused = paused;
    }

    void stop(int voice) override {
        alSourceStop(sources_[voice]);
        alSourcei(sources_[voice], AL_BUFFER, 0);
        Voice& v = voices_[voice];
        std::array<ALuint, kStreamBuffers> ring = v.ring;
        v = Voice{};
        v.ring = ring; // the ring stays with the voice for its next stream
    }

    bool finished(int voice) const override {
        const Voice& v = voices_[voice];
        if (!v.playing) return true;
        // A stream that starved between two frames is not over while data is left.
        if (v.stream && !v.streamEnded) return false;
        ALint state = 0;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    float playbackTime(int voice) const override {
        const Voice& v = voices_[voice];
        ALfloat t = 0;
        if (v.playing) alGetSourcef(sources_[voice], AL_SEC_OFFSET, &t);
        if (!v.stream) return t;
        // The source's offset counts from the oldest queued buffer.
        double seconds = double(v.playedFrames) / v.clip->sampleRate() + t;
        double length = v.clip->length();
        return length > 0 ? float(std::fmod(seconds, length)) : 0.0f;
    }

    void setListener(Vec3 position, Vec3 forward, Vec3 up) override {
        ALfloat p[3], o[6];
        toAl(position, p);
        toAl(forward, o);
        toAl(up, o + 3);
        alListenerfv(AL_POSITION, p);
        alListenerfv(AL_ORIENTATION, o);
    }

    void setMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

    void advance(float realSeconds) override {
        for (int i = 0; i < int(voices_.size()); ++i)
            if (voices_[size_t(i)].stream) refill(i);
        // Buffers of clips nobody holds any more go now and then.
        sinceSweep_ += realSeconds;
        if (sinceSweep_ < 2.0f) return;
        sinceSweep_ = 0;
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip; // kept while its buffer is attached
        bool playing = false;                  // a buffer is attached and was played
        bool paused = false;
        // Streamed clips only:
        std::unique_ptr<VorbisStream> stream;      // the decoder, positioned after the queued data
        std::array<ALuint, kStreamBuffers> ring{}; // this voice's buffers, made on first use
        std::array<int64_t, kStreamBuffers> ringFrames{}; // frames in each queued buffer
        int ringNext = 0;         // the ring entry that leaves the queue next
        int queued = 0;           // ring entries in the source's queue
        int64_t playedFrames = 0; // frames of buffers already played and unqueued
        bool monoMix = false;     // stereo decoded to mono, for a 3D voice
        bool loop = false;        // the decoder rewinds at the end
        bool streamEnded = false; // every frame has been queued (and it does not loop)
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    void startStream(int voice, const VoiceParams& params) {
        Voice& v = voices_[voice];
        std::string why;
        v.stream = VorbisStream::open(v.clip->streamFile(), &why);
        if (!v.stream) {
            Log::warning("audio: cannot stream '" + v.clip->name() + "': " + why);
            return;
        }
        if (v.ring[0] == 0) {
            alGetError();
            alGenBuffers(kStreamBuffers, v.ring.data());
            if (alGetError() != AL_NO_ERROR) {
                v.ring.fill(0);
                v.stream.reset();
                Log::warning("audio: no OpenAL buffers to stream '" + v.clip->name() + "'");
                return;
            }
        }
        v.monoMix = params.spatial && v.stream->channels() == 2;
        v.loop = params.loop;
        v.ringNext = 0;
        v.queued = 0;
        v.playedFrames = 0;
        v.streamEnded = false;
        ALuint src = sources_[voice];
        apply(src, params);
        alSourcei(src, AL_LOOPING, AL_FALSE);
        for (int i = 0; i < kStreamBuffers; ++i)
            if (!queueNext(voice)) break;
        alSourcePlay(src);
        v.playing = true;
    }

    // Decodes the next piece of the stream into the next free ring buffer and
    // queues it; false when nothing is left to queue.
    bool queueNext(int voice) {
        Voice& v = voices_[voice];
        if (v.streamEnded || v.queued == kStreamBuffers) return false;
        const int channels = v.stream->channels();
        pcm_.resize(size_t(kStreamBufferFrames * channels));
        int64_t got = v.stream->read(pcm_.data(), kStreamBufferFrames);
        if (got == 0 && v.loop && v.stream->rewind())
            got = v.stream->read(pcm_.data(), kStreamBufferFrames);
        if (got <= 0) {
            v.streamEnded = true;
            return false;
        }
        int outChannels = channels;
        if (v.monoMix) {
            for (int64_t i = 0; i < got; ++i)
                pcm_[size_t(i)] = int16_t((int(pcm_[size_t(2 * i)]) + pcm_[size_t(2 * i + 1)]) / 2);
            outChannels = 1;
        }
        const int slot = (v.ringNext + v.queued) % kStreamBuffers;
        ALuint buffer = v.ring[size_t(slot)];
        alBufferData(buffer, outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                     ALsizei(got * outChannels * int64_t(sizeof(int16_t))),
                     ALsizei(v.stream->sampleRate()));
        alSourceQueueBuffers(sources_[voice], 1, &buffer);
        v.ringFrames[size_t(slot)] = got;
        ++v.queued;
        return true;
    }

    // Takes the buffers a streaming voice has played off its queue and fills them
    // again; restarts a source that ran dry while data was still to come.
    void refill(int voice) {
        Voice& v = voices_[voice];
        ALuint src = sources_[voice];
        ALint processed = 0;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && v.queued > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(src, 1, &buffer);
            v.playedFrames += v.ringFrames[size_t(v.ringNext)];
            v.ringNext = (v.ringNext + 1) % kStreamBuffers;
            --v.queued;
        }
        bool added = false;
        while (queueNext(voice))
            added = true;
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (added && state == AL_STOPPED && !v.paused) alSourcePlay(src);
    }

    void apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        alSourcef(src, AL_PITCH, p.pitch);
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        ALfloat pos[3] = {0, 0, 0};
        if (p.spatial) toAl(p.position, pos);
        alSourcei(src, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(src, AL_POSITION, pos);
        alSourcef(src, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
        alSourcef(src, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(src, AL_MAX_DISTANCE, p.maxDistance);
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip, bool monoMix) {
        uint64_t key = clip->id() * 2 + (monoMix ? 1 : 0);
        if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.buffer;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log::warning("audio: no OpenAL buffer for '" + clip->name() + "'");
            return 0;
        }
        upload(buffer, *clip, monoMix);
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            Log::warning("audio: OpenAL refused the samples of '" + clip->name() + "' (error " +
                         std::to_string(err) + ")");
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[key] = {clip, buffer};
        return buffer;
    }

    void upload(ALuint buffer, const AudioClip& clip, bool monoMix) {
        ALsizei rate = clip.sampleRate();
        if (monoMix) {
            std::vector<int16_t> mono(size_t(clip.frames()));
            for (int64_t i = 0; i < clip.frames(); ++i) {
                float m = 0.5f * (clip.sample(i, 0) + clip.sample(i, 1));
                mono[size_t(i)] = int16_t(std::clamp(m * 32767.0f, -32768.0f, 32767.0f));
            }
            alBufferData(buffer, AL_FORMAT_MONO16, mono.data(), ALsizei(mono.size() * 2), rate);
            return;
        }
        bool stereo = clip.channels() == 2;
        if (clip.format() == SampleFormat::Int16) {
            const auto& s = clip.samples16();
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                         ALsizei(s.size() * sizeof(int16_t)), rate);
        } else if (floatFormats_) {
            const auto& s = clip.samplesFloat();
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                         s.data(), ALsizei(s.size() * sizeof(float)), rate);
        } else {
            std::vector<int16_t> s(clip.samplesFloat().size());
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = int16_t(std::clamp(clip.samplesFloat()[i] * 32767.0f, -32768.0f, 32767.0f));
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                         ALsizei(s.size() * sizeof(int16_t)), rate);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::vector<Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_; // by clip id and mono-mix flag
    bool floatFormats_ = false;
    std::vector<int16_t> pcm_; // decoding scratch for streamed clips
    float sinceSweep_ = 0;     // real seconds since unused buffers were last freed
};

} // namespace

std::unique_ptr<AudioBackend> openOpenAlBackend(int voiceCount, std::string* whyNot) {
    auto refuse = [whyNot](const std::string& why) -> std::unique_ptr<AudioBackend> {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    if (anotherIsOpen.exchange(true)) return refuse("another OpenAL back end is open");
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
    }
    if (!device) {
        anotherIsOpen = false;
        return refuse("no sound device could be opened");
    }
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        anotherIsOpen = false;
        return refuse("the sound device gave no OpenAL context");
    }
    // As many sources as asked for, or as the device can mix.
    std::vector<ALuint> sources;
    alGetError();
    for (int i = 0; i < voiceCount; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        sources.push_back(s);
    }
    if (sources.empty()) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        anotherIsOpen = false;
        return refuse("the sound device gave no OpenAL sources");
    }
    const ALCchar* devName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::info(std::string("audio: OpenAL on '") + (devName ? devName : "?") + "', " +
              std::to_string(sources.size()) + " voices");
    return std::make_unique<OpenAlBackend>(device, context, std::move(sources));
}

} // namespace eng
