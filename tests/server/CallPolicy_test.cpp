// The policy file: the shipped one is this game's default, and broken files say why.
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/rooms/CallPolicy.h"

namespace ludo::server {
namespace {

TEST(CallPolicyTest, ShippedFileIsTheGameDefault) {
    // Compared as a whole, so a change to either the shipped file or the built-in default fails
    // until the other follows.
    const CallPolicy shipped = CallPolicy::load(LUDO_CALL_POLICY_FILE);
    EXPECT_EQ(shipped, CallPolicy::gameDefault());
    const AppCallPolicy* ludo = shipped.forApp("ludo");
    ASSERT_NE(ludo, nullptr);
    // A missing entry makes at throw, so it cannot pass for the expected 0.
    EXPECT_EQ(ludo->ownMemberCalls.at("Kick_RPC"), 0u);
    EXPECT_TRUE(ludo->masterOnlyRoomProps.count(ludo->currentMemberProp));
}

TEST(CallPolicyTest, BrokenFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each reason is a fragment that the error text must contain, naming the field at fault. The
    // last case names a field that is absent: currentMemberCalls is refused without
    // currentMemberProp.
    for (const Case& c : {
             Case{"not json", "\"apps\""},
             Case{R"({"apps":{"a":{"masterOnlyCalls":"Next"}}})", "masterOnlyCalls"},
             Case{R"({"apps":{"a":{"masterOnlyCalls":[""]}}})", "masterOnlyCalls"},
             Case{R"({"apps":{"a":{"ownMemberCalls":{"Kick":-1}}}})", "ownMemberCalls.Kick"},
             Case{R"({"apps":{"a":{"currentMemberCalls":["Roll"]}}})", "currentMemberProp"},
         }) {
        SCOPED_TRACE(c.text);
        try {
            CallPolicy::parse(c.text);
            // Reached only when parse accepts the text without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(CallPolicy::load("/nonexistent/policy.json"), std::runtime_error);
}

}  // namespace
}  // namespace ludo::server
