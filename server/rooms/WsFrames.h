#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ludo::server::ws {

enum class Opcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

// Close codes this server sends.
enum CloseCode : std::uint16_t {
    kNormalClosure = 1000,
    kProtocolError = 1002,
    kInvalidPayload = 1007,
    kPolicyViolation = 1008,
    kMessageTooBig = 1009,
};

// The header of one unmasked, unfragmented server frame. It is kept apart from the payload
// so that one payload can be queued to many connections, each written with a gathered write.
struct FrameHeader {
    std::array<unsigned char, 10> bytes{};
    std::uint8_t size = 0;
};
FrameHeader serverFrameHeader(Opcode opcode, std::size_t payloadSize);

// The payload of a close frame: the code, big-endian.
std::string closePayload(std::uint16_t code);

bool isValidUtf8(std::string_view text);

// What the client's byte stream holds, one event at a time.
struct ClientEvent {
    enum class Kind { Message, Ping, Close, Fail };
    Kind kind;
    std::string_view payload;  // Message, Ping: valid only during the call
    std::uint16_t code = 0;    // Close: the client's code (0: none); Fail: the code to close with
};

// Reads the frames a client sends: masked, possibly fragmented, control frames between the
// fragments of a message. A stream that breaks the framing rules, a text message that is not
// UTF-8, or a message over `maxMessageBytes` ends in one Fail event; a Close event also ends
// the stream. Frames are unmasked in place in the caller's buffer.
class ClientFrameReader {
public:
    explicit ClientFrameReader(std::size_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

    // Hands every complete event in `bytes` (and what earlier calls left over) to `on`,
    // which returns false to stop reading for good. Incomplete frames wait for more bytes.
    void consume(char* bytes, std::size_t size, const std::function<bool(const ClientEvent&)>& on);
    // Bytes of incomplete frames held between calls.
    std::size_t pendingBytes() const { return pending_.size() + message_.size(); }

private:
    // Parses complete frames from the front of `data`; returns the bytes used.
    std::size_t parse(char* data, std::size_t size,
                      const std::function<bool(const ClientEvent&)>& on);
    bool fail(std::uint16_t code, const std::function<bool(const ClientEvent&)>& on);
    bool deliver(std::string_view payload, const std::function<bool(const ClientEvent&)>& on);

    std::size_t maxMessageBytes_;
    std::string pending_;  // the start of a frame not received whole
    std::string message_;  // fragments of a message not finished
    bool inMessage_ = false;
    bool messageIsText_ = false;
    bool done_ = false;
};

}  // namespace ludo::server::ws
