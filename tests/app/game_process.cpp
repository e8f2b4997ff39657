/*
 * Forks and executes the game with its standard output on a pipe, keeping the child's pid and the
 * read end. waitForLine consumes that output, discarding lines before the match and buffering what
 * follows it. A successful wait clears the pid, so a later signal or the destructor cannot hit a
 * reused one.
 */
#include "game_process.h"

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace offroad::testing {

GameProcess::GameProcess(const std::vector<std::string>& args, long fileSizeLimit) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (fileSizeLimit > 0) {
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(OFFROAD_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(OFFROAD_BINARY, argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(pipeEnds[1]);
    out_ = pipeEnds[0];
}

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

bool GameProcess::waitForLine(const std::string& line) {
    char chunk[256];
    for (;;) {
        size_t end;
        while ((end = buffered_.find('\n')) != std::string::npos) {
            std::string got = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            if (got == line) return true;
        }
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

void GameProcess::signal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

int GameProcess::wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return status;
}

} // namespace offroad::testing
