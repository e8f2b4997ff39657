// A headless scene with the silent back end, and clips of known length.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

namespace audio_test {

// Silence of the given length at 1000 frames per second.
inline std::shared_ptr<eng::AudioClip> silentClip(float seconds, int channels = 1) {
    size_t frames = size_t(seconds * 1000.0f + 0.5f);
    return eng::AudioClip::fromSamples(std::vector<int16_t>(frames * size_t(channels)), channels,
                                       1000, "silence");
}

class AudioFixture : public offroad::testing::SceneFixture {
protected:
    eng::AudioSystem& audio() { return *eng::AudioSystem::of(engine()); }
    eng::NullAudioBackend& backend() {
        return dynamic_cast<eng::NullAudioBackend&>(audio().backend());
    }

    // An object with a source that is not playing yet.
    eng::AudioSource* sourceWith(std::shared_ptr<eng::AudioClip> clip,
                                 const std::string& name = "Speaker") {
        eng::Object* o = engine().createObject(name);
        auto* s = o->addComponent<eng::AudioSource>();
        s->clip = std::move(clip);
        return s;
    }

    // The voice a source plays its clip on, found through what the back end holds.
    int voiceOf(const eng::AudioClip& clip) {
        for (int i = 0; i < backend().voiceCount(); ++i)
            if (backend().clip(i) == &clip) return i;
        return -1;
    }
};

} // namespace audio_test
