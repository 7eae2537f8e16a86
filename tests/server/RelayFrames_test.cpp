// Relayed frames written by hand hold the very bytes the JSON library writes.
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/protocol/Value.h"
#include "server/rooms/RelayFrames.h"

namespace ludo::server {
namespace {

using nlohmann::json;

// Compact output with UTF-8 left as it is rather than escaped. The replace handler substitutes
// invalid UTF-8 instead of throwing.
std::string library(const json& message) {
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Edge values for a hand-written encoder: the integer limits, a whole double that must keep its
// ".0", exponents, and strings mixing escaped control characters with \x7f, which the library
// leaves unescaped here.
const std::vector<net::Value> kValues{
    true,
    false,
    std::int32_t{0},
    std::numeric_limits<std::int32_t>::min(),
    std::numeric_limits<std::int64_t>::max(),
    std::numeric_limits<std::int64_t>::min(),
    0.25,
    1.0,
    -3e-300,
    1e21,
    std::string(""),
    std::string("INDIA \"quoted\" back\\slash"),
    std::string("controls \b\f\n\r\t \x01\x1f and \x7f"),
    std::string("UTF-8: \xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"),
};

TEST(RelayFrames, CallsMatchTheLibrarysBytes) {
    json args = json::array();
    for (const auto& v : kValues) args.push_back(net::valueToJson(v));
    // The library sorts object keys, so the expected bytes run args, from, name, t, time, whatever
    // the order written here.
    json expected{
        {"t", "rpc"}, {"from", 3}, {"time", 1234567}, {"name", "Roll\"\n"}, {"args", args}};
    EXPECT_EQ(rpcFrame(3, 1234567, "Roll\"\n", kValues), library(expected));
    EXPECT_EQ(
        rpcFrame(1, 0, "Step", {}),
        library(
            {{"t", "rpc"}, {"from", 1}, {"time", 0}, {"name", "Step"}, {"args", json::array()}}));
}

TEST(RelayFrames, PropertyNoticesMatchTheLibrarysBytes) {
    net::Props props;
    // Odd entries get a tab and a quote in the key, so keys are checked for escaping too. Sorting
    // is by bytes: "key 10" comes before "key 2".
    for (std::size_t i = 0; i < kValues.size(); ++i)
        props.emplace("key " + std::to_string(i) + (i % 2 ? "\t\"" : ""), kValues[i]);
    for (const char* kind : {"roomProps", "playerProps"}) {
        json expected{{"t", kind}, {"actor", 2}, {"props", net::propsToJson(props)}};
        EXPECT_EQ(propsFrame(kind, 2, props), library(expected)) << kind;
    }
    EXPECT_EQ(propsFrame("roomProps", 1, {}),
              library({{"t", "roomProps"}, {"actor", 1}, {"props", json::object()}}));
}

}  // namespace
}  // namespace ludo::server
