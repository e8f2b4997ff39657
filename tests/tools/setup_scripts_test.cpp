// The set-up scripts on machines that lack something: a display, root rights, sudo.
#include "store/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A status of -1 means that the shell could not be started or was ended by a signal.
struct ScriptRun {
    int status = -1;
    std::string output;
};

// Runs a command line through the shell and collects both output streams together, since messages
// may go to either.
ScriptRun shell(const std::string& command) {
    ScriptRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 256> buf;
    while (fgets(buf.data(), buf.size(), p))
        r.output += buf.data();
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

const std::string kSource = OFFROAD_SOURCE_DIR;

} // namespace

TEST(SetupScripts, PlayWithoutADisplayAsksForHeadless) {
    // Unsets the variables that could name a display or video driver, so the outcome is the same
    // on a desktop and on a build machine.
    ScriptRun r = shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kSource +
                        "/scripts/play --scene 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    // The first newline must also be the last character: "ab\n" has it at index 2 with a size of
    // 3.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
}

TEST(SetupScripts, DepsWithoutRootOrSudoSaysWhatToDo) {
    // A PATH with no sudo, where every package reads as missing.
    store_test::TempDir dir;
    // mkdtemp makes a folder only its owner may enter, but the script may run below as another
    // user.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string bin = dir.path();
    for (const char* tool : {"bash", "grep", "id"}) {
        std::string found = shell(std::string("command -v ") + tool).output;
        // The output of command -v ends in a newline, which must be cut off to leave a usable link
        // target.
        std::filesystem::create_symlink(found.substr(0, found.find('\n')), bin + "/" + tool);
    }
    store_test::writeBytes(bin + "/dpkg-query", "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(bin + "/dpkg-query", std::filesystem::perms::all);
    // Root would not meet the missing-rights case, so the script then runs under an unprivileged
    // id. setpriv comes before env and is therefore still found through the normal PATH.
    const std::string asUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    ScriptRun r = shell(asUser + "env PATH=" + bin + " " + kSource + "/scripts/deps");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("run as root or install sudo"), std::string::npos) << r.output;
    // Guards against failing for the wrong reason, such as the script calling a tool that was not
    // linked into the folder.
    EXPECT_EQ(r.output.find("command not found"), std::string::npos) << r.output;
}
