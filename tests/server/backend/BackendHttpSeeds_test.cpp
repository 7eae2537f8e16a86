// The backend fuzz target's seeds through its own entry point: the harness stays built,
// and no input is answered with an internal error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/server/fuzz/BackendHttpFuzzEntry.h"

namespace {

TEST(BackendHttpSeeds, EveryRequestIsAnsweredWithoutAnInternalError) {
    std::size_t answered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LUDO_BACKEND_SEED_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto answers = ludo::test::fuzzBackendHttp(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        for (const auto& answer : answers) EXPECT_NE(answer.status, 500) << answer.body;
        if (name == "user_data.http") {
            ASSERT_EQ(answers.size(), 2u);
            EXPECT_EQ(answers[1].status, 200) << answers[1].body;
            EXPECT_NE(answers[1].body.find("\"a\""), std::string::npos) << answers[1].body;
        }
        answered += answers.size();
    }
    EXPECT_GE(answered, 15u);
}

}  // namespace
