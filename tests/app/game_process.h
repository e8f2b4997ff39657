#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace offroad::testing {

// The game program run headless in a child process, its standard output read line by
// line; killed at destruction if still running.
class GameProcess {
public:
    // fileSizeLimit: RLIMIT_FSIZE of the child in bytes (0: none).
    explicit GameProcess(const std::vector<std::string>& args, long fileSizeLimit = 0);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads output until a line equal to `line` (true) or the end of the output (false).
    bool waitForLine(const std::string& line);
    void signal(int number);
    // Waits for the child to end; its raw wait status.
    int wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};

} // namespace offroad::testing
