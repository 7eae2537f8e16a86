#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The engine's log. Messages go to one sink (standard error by default); tests install
// their own sink to see what was reported.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void write(Level level, std::string_view message);
    static void debug(std::string_view message) { write(Level::Debug, message); }
    static void info(std::string_view message) { write(Level::Info, message); }
    static void warning(std::string_view message) { write(Level::Warning, message); }
    static void error(std::string_view message) { write(Level::Error, message); }

    // Installs a sink and returns the previous one; an empty sink restores standard error.
    // The sink runs under the log's lock, so it must not log itself.
    static Sink setSink(Sink sink);
    // Messages below this level are dropped before they reach the sink.
    static void setMinimumLevel(Level level);

    static std::string_view levelName(Level level);
};

}  // namespace eng
