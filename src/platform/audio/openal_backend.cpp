#include "platform/audio/openal_backend.h"

#include "platform/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
        if (!v.clip) return;
        ALuint buffer = bufferFor(v.clip, params.spatial && v.clip->channels() == 2);
        if (!buffer) return;
        alSourcei(src, AL_BUFFER, ALint(buffer));
        apply(src, params);
        alSourcePlay(src);
        v.playing = true;
    }

    void update(int voice, const VoiceParams& params) override {
        if (voices_[voice].playing) apply(sources_[voice], params);
    }

    void setPaused(int voice, bool paused) override {
        if (!voices_[voice].playing) return;
        ALint state = 0;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(sources_[voice]);
        if (!paused && state == AL_PAUSED) alSourcePlay(sources_[voice]);
    }

    void stop(int voice) override {
        alSourceStop(sources_[voice]);
        alSourcei(sources_[voice], AL_BUFFER, 0);
        voices_[voice] = Voice{};
    }

    bool finished(int voice) const override {
        if (!voices_[voice].playing) return true;
        ALint state = 0;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    float playbackTime(int voice) const override {
        ALfloat t = 0;
        if (voices_[voice].playing) alGetSourcef(sources_[voice], AL_SEC_OFFSET, &t);
        return t;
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
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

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
    float sinceSweep_ = 0; // real seconds since unused buffers were last freed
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
