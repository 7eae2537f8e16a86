#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/HttpGet.h"

namespace ludo::testing {

// Answers by the address's path (before '?'), or with no answer for an unknown path, when
// the test releases the answers; records every address asked.
struct FakeHttp : TARN::CORE::HttpGet {
    std::map<std::string, TARN::CORE::HttpReply> replies;
    std::vector<std::string> asked;
    std::vector<std::function<void()>> pending;

    void get(const std::string& url, double,
             std::function<void(const TARN::CORE::HttpReply&)> done) override {
        asked.push_back(url);
        const std::string path = url.substr(0, url.find('?'));
        TARN::CORE::HttpReply reply =
            replies.count(path) ? replies[path] : TARN::CORE::HttpReply{0, ""};
        pending.push_back([done, reply] { done(reply); });
    }
    // Delivers every answer, and those of the requests the answers make.
    void deliver() {
        while (!pending.empty()) {
            auto batch = std::move(pending);
            pending.clear();
            for (auto& answer : batch) answer();
        }
    }
};

}  // namespace ludo::testing
