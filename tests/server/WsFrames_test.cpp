// Client frames as bytes on the wire: masked, fragmented, split anywhere between reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/rooms/WsFrames.h"

namespace ludo::server::ws {
namespace {

// One masked client frame.
std::string clientFrame(unsigned char first, std::string_view payload, bool masked = true) {
    // The caller passes the whole first byte, the final-fragment bit 0x80 plus the opcode: 0x81 is
    // a complete text, 0x01 a text to be continued, 0x80 its last part, 0x88 a close, 0x89 a ping
    // and 0x8A a pong.
    std::string frame(1, static_cast<char>(first));
    const unsigned char maskBit = masked ? 0x80 : 0;
    if (payload.size() < 126) {
        frame += static_cast<char>(maskBit | payload.size());
    } else {
        // 126 announces a 16-bit length, high byte first: 300 becomes 0x01 0x2C. The 64-bit form
        // isn't written, so payloads must stay below 65536 bytes.
        frame += static_cast<char>(maskBit | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xFF);
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    if (masked) frame.append(mask, 4);
    // Byte i is XORed with key byte i % 4; the key itself stands in the frame just before the
    // payload.
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += masked ? static_cast<char>(payload[i] ^ mask[i % 4]) : payload[i];
    return frame;
}

// What the reader reported, flattened to text in the order it came, so a whole stream compares
// with one list.
struct Seen {
    std::vector<std::string>
        events;  // "message:<text>", "ping:<data>", "close:<code>", "fail:<code>"
};

// Feeds the bytes to one reader in pieces of chunk bytes, where 0 means all at once.
Seen readAll(std::string bytes, std::size_t maxMessage = 1000, std::size_t chunk = 0) {
    Seen seen;
    ClientFrameReader reader(maxMessage);
    auto on = [&](const ClientEvent& e) {
        switch (e.kind) {
            case ClientEvent::Kind::Message:
                // Copied into a string of its own, since the input piece is gone before the events
                // are compared.
                seen.events.push_back("message:" + std::string(e.payload));
                break;
            case ClientEvent::Kind::Ping:
                seen.events.push_back("ping:" + std::string(e.payload));
                break;
            case ClientEvent::Kind::Close:
                seen.events.push_back("close:" + std::to_string(e.code));
                break;
            case ClientEvent::Kind::Fail:
                seen.events.push_back("fail:" + std::to_string(e.code));
                break;
        }
        return true;
    };
    if (chunk == 0) chunk = bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        // Each piece is a fresh copy that dies with the iteration, so the reader must itself keep
        // whatever it needs of an unfinished frame.
        std::string part = bytes.substr(at, chunk);
        reader.consume(part.data(), part.size(), on);
    }
    return seen;
}

TEST(WsFrames, MessagesSurviveAnySplitAndControlFramesBetweenFragments) {
    // 315 bytes, enough for the 16-bit length form, with a two-byte and a four-byte character that
    // small pieces cut in the middle.
    const std::string big =
        std::string(300, 'b') + "\xc3\xa9\xf0\x9f\x8e\xb2" + std::string(9, 'c');
    const std::string stream = clientFrame(0x81, R"({"t":"ping"})") + clientFrame(0x01, "hel") +
                               clientFrame(0x89, "p1") + clientFrame(0x80, "lo") +
                               clientFrame(0x8A, "unsolicited") + clientFrame(0x81, big) +
                               clientFrame(0x88, closePayload(1001));
    // The ping arrives between "hel" and "lo" and is reported before the joined message. The
    // unsolicited pong leaves no event.
    const std::vector<std::string> expected{R"(message:{"t":"ping"})", "ping:p1", "message:hello",
                                            "message:" + big, "close:1001"};
    // One byte at a time splits every header, length and mask as well as the payloads.
    for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{7}})
        EXPECT_EQ(readAll(stream, 1000, chunk).events, expected) << "chunk " << chunk;
}

TEST(WsFrames, BrokenStreamsFailWithTheirCloseCode) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint16_t code;
    };
    // The less obvious rows: 0xC1 sets the reserved bit 0x40, a control frame may carry at most
    // 125 bytes, C0 AF is an overlong form of a slash, and ED A0 80 encodes the surrogate U+D800.
    // The two parts of 600 bytes each fit the limit of 1000 but make 1200 together.
    const std::vector<Case> cases{
        {"unmasked", clientFrame(0x81, "x", false), kProtocolError},
        {"reserved bit", clientFrame(0xC1, "x"), kProtocolError},
        {"unknown opcode", clientFrame(0x83, "x"), kProtocolError},
        {"continuation first", clientFrame(0x80, "x"), kProtocolError},
        {"new message inside one", clientFrame(0x01, "a") + clientFrame(0x81, "b"), kProtocolError},
        {"fragmented ping", clientFrame(0x09, "x"), kProtocolError},
        {"long ping", clientFrame(0x89, std::string(126, 'p')), kProtocolError},
        {"one-byte close", clientFrame(0x88, "x"), kProtocolError},
        {"bad UTF-8", clientFrame(0x81, "\xC0\xAF"), kInvalidPayload},
        {"surrogate", clientFrame(0x81, "\xED\xA0\x80"), kInvalidPayload},
        {"bad UTF-8 behind ASCII", clientFrame(0x81, std::string(13, 'a') + "\xC0\xAF"),
         kInvalidPayload},
        {"too big", clientFrame(0x81, std::string(1001, 'x')), kMessageTooBig},
        {"too big once joined",
         clientFrame(0x01, std::string(600, 'x')) + clientFrame(0x80, std::string(600, 'x')),
         kMessageTooBig},
    };
    for (const auto& c : cases) {
        auto seen = readAll(c.bytes);
        ASSERT_FALSE(seen.events.empty()) << c.what;
        // Only the last event counts: nothing may follow the failure.
        EXPECT_EQ(seen.events.back(), "fail:" + std::to_string(c.code)) << c.what;
    }
}

TEST(WsFrames, OversizedFrameFailsOnItsHeaderAlone) {
    // Only the header of a frame announcing more than the limit has arrived.
    std::string header = clientFrame(0x81, std::string(2000, 'x')).substr(0, 8);
    // The 8 bytes are two of frame start, two of length and four of mask. No payload follows, so a
    // reader that waited for it would report nothing.
    EXPECT_EQ(readAll(header).events, std::vector<std::string>{"fail:1009"});
}

TEST(WsFrames, NothingIsReadAfterCloseOrWhenTheHandlerStops) {
    ClientFrameReader reader(1000);
    std::string bytes = clientFrame(0x81, "one") + clientFrame(0x81, "two");
    int calls = 0;
    // The handler returns false on its first call, since 1 < 1 fails, so "two" must stay
    // unreported although it is in the same input.
    reader.consume(bytes.data(), bytes.size(), [&](const ClientEvent&) { return ++calls < 1; });
    std::string more = clientFrame(0x81, "three");
    // This handler would accept everything, yet the stop must outlast the call that caused it, so
    // calls stays at 1.
    reader.consume(more.data(), more.size(), [&](const ClientEvent&) { return ++calls, true; });
    EXPECT_EQ(calls, 1);
}

TEST(WsFrames, ServerHeadersCarryTheLengthInTheShortestForm) {
    struct Case {
        std::size_t size;
        std::vector<unsigned char> header;
    };
    // The sizes sit on both sides of each switch of form: 125 still fits the second byte, 126
    // needs two more bytes, and 65536 needs eight, holding 0x10000 high byte first. The second
    // byte never has its top bit set, because server frames are not masked.
    const std::vector<Case> cases{
        {5, {0x81, 5}},
        {125, {0x81, 125}},
        {126, {0x81, 126, 0, 126}},
        {65535, {0x81, 126, 0xFF, 0xFF}},
        {65536, {0x81, 127, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto header = serverFrameHeader(Opcode::Text, c.size);
        // Only the first header.size bytes of the array belong to the header, so the rest is left
        // out of the comparison.
        EXPECT_EQ(
            std::vector<unsigned char>(header.bytes.begin(), header.bytes.begin() + header.size),
            c.header)
            << c.size;
    }
}

}  // namespace
}  // namespace ludo::server::ws
