#pragma once

namespace eng {

class ComponentRegistry;
class Engine;

// Voices the game can hear at once.
constexpr int kAudioVoiceCount = 32;

// Adds the audio system to the engine (a frame system and the AudioSystem
// service). Headless runs always use the silent null back end; otherwise the
// default sound device through OpenAL, or the null back end (with a warning)
// when there is none.
void installAudio(Engine& engine, bool headless);

// Makes AudioSource and AudioListener known to scene data.
void registerAudioComponents(ComponentRegistry& registry);

} // namespace eng
