/*
 * Puts the time, level, event and extra fields into one JSON line and prints it.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace ludo::server {

void logEvent(std::string_view level, std::string_view event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    line["ts"] = std::chrono::duration<double>(now).count();
    line["level"] = level;
    line["event"] = event;
    if (fields.is_object()) {
        // A field named ts, level or event replaces the value set above.
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    }
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    static std::mutex mutex;
    // Keeps text, newline and flush together when several threads log.
    std::lock_guard lock(mutex);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace ludo::server
