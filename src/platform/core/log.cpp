/*
 * Sends each message to standard error and to the registered listeners, all through one shared
 * state built on first use. The level-named calls funnel into write, which applies the print level
 * to the printed copy alone. LogCapture is itself a listener, registered for exactly as long as it
 * lives.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace eng {

namespace {
struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    LogLevel printLevel = LogLevel::Info;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
    case LogLevel::Off:
        return "error";
    }
    return "?";
}
} // namespace

void Log::info(const std::string& m) {
    write(LogLevel::Info, m);
}
void Log::warning(const std::string& m) {
    write(LogLevel::Warning, m);
}
void Log::error(const std::string& m) {
    write(LogLevel::Error, m);
}

void Log::write(LogLevel level, const std::string& message) {
    auto& s = state();
    // Relies on the enum order: with the print level at Warning, Info is skipped, while Off ranks
    // above the three ordinary levels.
    if (level >= s.printLevel) std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
    // Copy so a listener may remove itself.
    auto listeners = s.listeners;
    for (auto& [id, l] : listeners)
        l(level, message);
}

int Log::addListener(Listener listener) {
    auto& s = state();
    // Ids count up and are not reused, so removing a stale id cannot drop a newer listener.
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::removeListener(int id) {
    state().listeners.erase(id);
}

void Log::setPrintLevel(LogLevel level) {
    state().printLevel = level;
}

LogCapture::LogCapture() {
    // The listener holds this object's address, so the destructor must unregister it.
    id_ = Log::addListener([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
}

LogCapture::~LogCapture() {
    Log::removeListener(id_);
}

bool LogCapture::contains(LogLevel level, const std::string& text) const {
    return count(level, text) > 0;
}

int LogCapture::count(LogLevel level, const std::string& text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace eng
