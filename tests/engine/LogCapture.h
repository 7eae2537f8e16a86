/*
 * Swaps in a log sink that copies each message into a vector, then hands the earlier sink back on
 * destruction, so captures nest as long as they end in reverse order.
 */
#pragma once

#include "engine/Log.h"

#include <string>
#include <vector>

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this, so the capture must stay where it was built while it is installed.
        previous_ = eng::Log::setSink([this](eng::Log::Level level, std::string_view message) {
            lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { eng::Log::setSink(std::move(previous_)); }

    struct Line {
        eng::Log::Level level;
        std::string message;
    };
    std::vector<Line> lines;
    // Every message, one a line.
    std::string text() const {
        std::string all;
        for (const Line& line : lines) all += line.message + "\n";
        return all;
    }

private:
    eng::Log::Sink previous_;
};
