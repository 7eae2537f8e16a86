/*
 * Drops messages below the minimum level and passes the rest to the installed sink, or to standard
 * error when there is none, with one mutex guarding sink, level and output.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {

namespace {

// Workers (network, backend) may log too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& installedSink() {
    // Built on first use, so logging works even while other static objects are being initialised.
    static Log::Sink sink;
    return sink;
}

Log::Level minimumLevel = Log::Level::Info;

}  // namespace

void Log::write(Level level, std::string_view message) {
    std::lock_guard lock(sinkMutex());
    if (level < minimumLevel) return;
    if (installedSink()) {
        installedSink()(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so the precision passes its length.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(levelName(level).size()),
                 levelName(level).data(), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    // The old sink is handed back so that the caller can reinstall it.
    return std::exchange(installedSink(), std::move(sink));
}

void Log::setMinimumLevel(Level level) {
    std::lock_guard lock(sinkMutex());
    minimumLevel = level;
}

std::string_view Log::levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

}  // namespace eng
