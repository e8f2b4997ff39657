#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error, Off }; // Off: a print level that prints nothing

// The engine's log: lines go to standard error and to every registered listener
// (tests listen to check what was reported).
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void info(const std::string& message);
    static void warning(const std::string& message);
    static void error(const std::string& message);
    static void write(LogLevel level, const std::string& message);

    // Returns an id for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int id);
    // Below this level lines are not printed to standard error (listeners get all).
    static void setPrintLevel(LogLevel level);
};

// Collects every log line while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(LogLevel level, const std::string& text) const;
    int count(LogLevel level, const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};

} // namespace eng
