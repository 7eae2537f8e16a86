// The parser is the one entry point of untrusted text: valid messages keep their exact
// value kinds, anything else is refused with a reason and never throws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/protocol/ClientMessage.h"
#include "tests/server/fuzz/RoomsFuzzEntry.h"

namespace ludo::net {
namespace {

// The pointer borrows the string's storage, so it is good only while that string lives. A
// temporary argument lasts until the end of the full expression, which covers a call that takes
// the pointer beside it.
auto bytes(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The file name is the label: a name starting with "bad_" or "deep" must be refused, and every
// other file in the directory must parse. A new seed therefore needs the right prefix and no
// change here.
TEST(ClientMessage, SeedCorpusParsesAsLabelled) {
    int files = 0;
    std::string conversation;
    for (const auto& entry : std::filesystem::directory_iterator(LUDO_SEED_CORPUS)) {
        // Binary mode keeps the seed's bytes as stored; text mode may translate line endings on
        // some platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ParseResult result = parseClientMessage(text.str());
        // rfind with position 0 can match only at the start, so this is a prefix test.
        bool bad = name.rfind("bad_", 0) == 0 || name.rfind("deep", 0) == 0;
        EXPECT_EQ(result.message.has_value(), !bad) << result.error;
        // The fuzz target's own entry point, so the fuzzer's harness stays built and sound.
        ludo::test::fuzzRooms(bytes(text.str()), text.str().size());
        // Seeds are joined by newlines into one long input, fed to the fuzz entry after the loop.
        // Directory iteration has no fixed order, so the order inside the conversation may differ
        // between machines.
        conversation += text.str() + "\n";
        ++files;
    }
    // An empty corpus directory would make the loop pass without checking anything; this count
    // catches that.
    EXPECT_GT(files, 15);
    ludo::test::fuzzRooms(bytes(conversation), conversation.size());
}

TEST(ClientMessage, KeepsValueKindsAndFields) {
    auto r = parseClientMessage(
        R"({"t":"rpc","name":"SetPropertiesGame","target":"one","to":2,)"
        R"("args":[{"s":"INDIA"},{"i":-7},{"l":9007199254740993},{"d":0.25},{"b":true}]})");
    ASSERT_TRUE(r.message) << r.error;
    const ClientMessage& m = *r.message;
    EXPECT_EQ(m.kind, ClientKind::Rpc);
    EXPECT_EQ(m.target, RpcTarget::One);
    EXPECT_EQ(m.actor, 2);
    ASSERT_EQ(m.args.size(), 5u);
    EXPECT_EQ(m.args[0], Value{std::string("INDIA")});
    EXPECT_EQ(m.args[1], Value{std::int32_t{-7}});
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Parsing it by way of a double
    // would give 9007199254740992 and fail here.
    EXPECT_EQ(m.args[2], Value{std::int64_t{9007199254740993}});
    EXPECT_EQ(m.args[3], Value{0.25});
    EXPECT_EQ(m.args[4], Value{true});
}

// Each text must give both no message and a non-empty reason. The first entries fail as a whole;
// the later ones are well-formed JSON with one field missing, mistyped or out of range.
TEST(ClientMessage, RefusesMalformedMessages) {
    const char* cases[] = {
        "",
        "[]",
        R"({"t":"nope"})",
        R"({"t":5})",
        R"({"t":"hello","v":1,"app":"a"})",                           // no version
        R"({"t":"hello","v":1,"app":"a","version":"1","user":"U"})",  // user without token
        R"({"t":"rpc","name":"x","target":"one"})",                   // no receiver
        R"({"t":"rpc","name":"x","target":"everyone"})",
        R"({"t":"rpc","name":"x","args":[{"i":2147483648}]})",  // not a 32-bit integer
        R"({"t":"rpc","name":"x","args":[{"i":1,"s":"a"}]})",   // two tags
        R"({"t":"rpc","name":"x","args":[{"d":"1"}]})",
        R"({"t":"setRoomProps","props":{}})",
        R"({"t":"setRoomProps","props":{"k":5}})",  // untagged value
        R"({"t":"joinOrCreate","room":"r","options":{"max":0}})",
        R"({"t":"joinOrCreate","room":"r","options":{"max":17}})",
        R"({"t":"joinOrCreate","room":"r","options":{"max":4,"ttl":-2}})",
        R"({"t":"join","room":""})",
        R"({"t":"joinRandom","redirected":1})",  // a flag, not a number
        R"({"t":"setMaster","actor":0})",
        R"({"t":"kick","actor":"2"})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ParseResult r = parseClientMessage(text);
        EXPECT_FALSE(r.message);
        EXPECT_FALSE(r.error.empty());
    }
    // A room name of 65 characters in an otherwise valid join, so the length alone is the reason
    // to refuse.
    std::string longName = R"({"t":"join","room":")" + std::string(65, 'r') + R"("})";
    EXPECT_FALSE(parseClientMessage(longName).message);
    // Five thousand nested arrays under a key of a plain ping: depth must end in a refusal, not in
    // an exhausted stack.
    std::string deep =
        R"({"t":"ping","x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_FALSE(parseClientMessage(deep).message);
}

}  // namespace
}  // namespace ludo::net
