// imagegen: paints the game's GUI art, particles and world textures into PNG files.
//   imagegen OUTDIR [NAME...]   write every image (or only the named ones) into OUTDIR
//   imagegen --sheet FILE [--cell PX] [--zoom] [NAME...]
//                               write a contact sheet of all (or the named) images
//   imagegen --list             print the file names
#include "catalog.h"
#include "sheet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace imagegen;

namespace {

// Paint the given art in parallel; each image is independent, so the output does not depend
// on scheduling.
std::vector<Image> makeAll(const std::vector<const Art*>& arts) {
    std::vector<Image> out(arts.size());
    std::atomic<size_t> next{0};
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < n; ++t) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < arts.size(); i = next++)
                out[i] = arts[i]->make();
        });
    }
    for (std::thread& w : workers)
        w.join();
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: imagegen OUTDIR [NAME...] | --sheet FILE [--cell PX] [--zoom] "
                         "[NAME...] | --list\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string first = argv[1];
    std::vector<const Art*> arts;
    if (first == "--list") {
        for (const Art& a : catalog())
            std::printf("%s.png\n", a.name.c_str());
        return 0;
    }
    if (first == "--sheet") {
        if (argc < 3) return usage();
        int cell = 160;
        bool zoom = false;
        for (int i = 3; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--cell" && i + 1 < argc) {
                cell = std::max(16, std::atoi(argv[++i]));
            } else if (arg == "--zoom") {
                zoom = true;
            } else if (const Art* a = findArt(arg)) {
                arts.push_back(a);
            } else {
                std::fprintf(stderr, "imagegen: no image named %s\n", argv[i]);
                return 1;
            }
        }
        if (arts.empty())
            for (const Art& a : catalog())
                arts.push_back(&a);
        int columns = std::min(static_cast<int>(arts.size()), std::max(1, 1500 / (cell + 6)));
        Image sheet = contactSheet(makeAll(arts), cell, columns, zoom);
        if (!sheet.savePng(argv[2])) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 2) {
        for (const Art& a : catalog())
            arts.push_back(&a);
    } else {
        for (int i = 2; i < argc; ++i) {
            const Art* a = findArt(argv[i]);
            if (!a) {
                std::fprintf(stderr, "imagegen: no image named %s\n", argv[i]);
                return 1;
            }
            arts.push_back(a);
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(first, ec);
    std::vector<Image> images = makeAll(arts);
    for (size_t i = 0; i < arts.size(); ++i) {
        std::string path = (std::filesystem::path(first) / (arts[i]->name + ".png")).string();
        if (!images[i].savePng(path)) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
