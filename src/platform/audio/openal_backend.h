#pragma once

#include "platform/audio/audio_backend.h"

#include <memory>
#include <string>

namespace eng {

// Opens the default sound device through OpenAL Soft: one context, a pool of
// `voiceCount` sources (fewer if the device allows fewer) and one buffer per
// clip, made when the clip first plays and freed once the clip is gone. Stereo
// clips played in 3D use a mono mix of their channels, since OpenAL places only
// mono sounds. Streamed clips (music) are decoded a piece at a time into a small
// ring of buffers per voice, refilled at every advance(). nullptr, with the reason in `whyNot`,
// when no device or context can be had, or while another OpenAL back end is open (only one may be).
std::unique_ptr<AudioBackend> openOpenAlBackend(int voiceCount, std::string* whyNot = nullptr);

} // namespace eng
