#pragma once

#include "platform/core/component.h"

namespace eng {

template <class C>
class Fields;
class AudioSystem;

// The ears of the scene: sounds are heard from this object's position and
// orientation. Put one on the active camera; when several are enabled, the one
// enabled last is used.
class AudioListener : public Component {
public:
    static void describe(Fields<AudioListener>& f);

    void onEnable() override;
    void onDisable() override;
    ~AudioListener() override;

private:
    void leave();
    AudioSystem* system_ = nullptr; // set while this listener is enabled
};

} // namespace eng
