/*
 * Turns the argument words into a CommandLine and holds the help text. parseCommandLine walks the
 * words from left to right and writes each value straight into the host options, using number
 * parsers that accept a word only if all of it is a number. The first problem goes into error and
 * ends the walk, with earlier options already applied, so callers must check error first.
 */
#include "app/command_line.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace offroad {

const char* usageText() {
    // The defaults and limits here are plain text: change them together with HostOptions and the
    // checks in parseCommandLine.
    return "usage: offroad [options]\n"
           "  --headless          no window and no sound; frames advance by --frame-time\n"
           "  --scene NAME        first scene (default: the main menu)\n"
           "  --store PATH        progress file (default: the per-user data folder);\n"
           "                      ':memory:' keeps progress in memory only\n"
           "  --script FILE|-     run an automation script, then exit with its status\n"
           "  --seed N            seed of the random numbers\n"
           "  --frame-time S      seconds per headless frame (default 1/60)\n"
           "  --size WxH          screen size in pixels (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --quality N         render quality level, 0 (Fastest) to 5 (default 3, Good)\n"
           "  --help              this text\n";
}

// Seconds; longer frames would be cut short by the physics catch-up cap.
constexpr float kMaxFrameTime = 0.1f;
constexpr unsigned kMaxSide = 8192; // pixels; larger screens cannot be allocated

static bool parseFloat(const std::string& s, float& out) {
    // std::stof skips leading spaces; the whole word must be the number.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
    try {
        size_t n = 0;
        out = std::stof(s, &n);
        // std::stof stops at the first character it cannot use: "0.02s" gives n = 4 for 5
        // characters and is refused.
        return n == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

static bool parseUnsigned(const std::string& s, unsigned& out) {
    // Digits only, because std::stoul would also take leading spaces and a sign, and would wrap
    // "-1" to a huge value.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        unsigned long v = std::stoul(s);
        // Where unsigned long has 64 bits, 4294967296 parses but does not fit in out. Numbers too
        // long even for unsigned long throw and end in the catch.
        if (v > 0xffffffffUL) return false;
        out = static_cast<unsigned>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&](const std::string& message) {
        if (cl.error.empty()) cl.error = message;
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option. The word may start with a dash, which "--script -" needs; an empty one
        // counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                fail(a + " needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.host.headless = true;
        } else if (a == "--fullscreen") {
            cl.host.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--scene") {
            if (value(v)) cl.host.firstScene = v;
        } else if (a == "--store") {
            if (value(v)) cl.host.storePath = v;
        } else if (a == "--script") {
            if (value(v)) cl.scriptPath = v;
        } else if (a == "--seed") {
            if (value(v) && !parseUnsigned(v, cl.host.seed))
                fail("--seed takes a whole number, not '" + v + "'");
            // Makes "--seed 0" a real seed: the host turns to the clock only when this is false.
            cl.host.seedGiven = true;
        } else if (a == "--frame-time") {
            // Written as !(x > 0) so that NaN, which std::stof accepts, is refused too.
            if (value(v) && (!parseFloat(v, cl.host.frameTime) || !(cl.host.frameTime > 0.0f) ||
                             cl.host.frameTime > kMaxFrameTime))
                fail("--frame-time takes seconds above 0 and at most 0.1, not '" + v + "'");
        } else if (a == "--quality") {
            unsigned q = 0;
            if (value(v) && (!parseUnsigned(v, q) || q > 5))
                fail("--quality takes a level from 0 to 5, not '" + v + "'");
            cl.host.quality = static_cast<int>(q);
        } else if (a == "--size") {
            if (value(v)) {
                unsigned w = 0, h = 0;
                auto x = v.find('x');
                // The npos test must come first: npos + 1 wraps to 0, so a plain "720" would
                // otherwise pass as 720 by 720. "1280x720" splits at index 4; a missing side is an
                // empty string, which parseUnsigned refuses.
                if (x == std::string::npos || !parseUnsigned(v.substr(0, x), w) ||
                    !parseUnsigned(v.substr(x + 1), h) || w < 16 || h < 16 || w > kMaxSide ||
                    h > kMaxSide)
                    fail("--size takes WIDTHxHEIGHT, 16 to 8192 pixels each, not '" + v + "'");
                cl.host.width = static_cast<int>(w);
                cl.host.height = static_cast<int>(h);
            }
        } else {
            fail("unknown option '" + a + "' (see --help)");
        }
    }
    return cl;
}

} // namespace offroad
