// soundgen OUTPUT_DIR: writes every sound effect of the game as a WAV file and every music
// track as an Ogg Vorbis file (the game streams music instead of holding it decoded).
// Each file is made on its own thread; every generator seeds its own random source, so the
// bytes are the same on every run.
#include "ogg_file.h"
#include "sounds.h"
#include "wav_file.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    using soundgen::Audio;
    const std::vector<std::pair<std::string, std::function<Audio()>>> files = {
        {"music1.ogg", [] { return soundgen::makeMusic(1); }},
        {"music2.ogg", [] { return soundgen::makeMusic(2); }},
        {"music3.ogg", [] { return soundgen::makeMusic(3); }},
        {"engine_loop.wav", soundgen::makeEngineLoop},
        {"crash1.wav", [] { return soundgen::makeCrash(1); }},
        {"crash2.wav", [] { return soundgen::makeCrash(2); }},
        {"crash3.wav", [] { return soundgen::makeCrash(3); }},
        {"ui_click.wav", soundgen::makeUiClick},
        {"skid.wav", soundgen::makeSkidLoop},
        {"wind.wav", soundgen::makeWindLoop},
    };
    std::vector<std::future<bool>> jobs;
    for (const auto& [name, make] : files) {
        const std::string path = (dir / name).string();
        jobs.push_back(std::async(std::launch::async, [path, make = make] {
            const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
            if (ogg ? soundgen::writeOgg(path, make()) : soundgen::writeWav(path, make()))
                return true;
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return false;
        }));
    }
    bool ok = true;
    for (auto& job : jobs)
        ok = job.get() && ok;
    return ok ? 0 : 1;
}
