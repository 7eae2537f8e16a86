/*
 * Builds the headers of outgoing WebSocket frames and parses the incoming ones from a byte stream
 * cut at arbitrary points. consume keeps an incomplete frame between calls, parse walks the
 * complete ones, and deliver or fail hands the outcome to the callback. Control frames may arrive
 * between the fragments of a message, so they are handled without touching the fragments gathered
 * so far. After a failure, a close or a callback that returns false, done_ is set and later bytes
 * are ignored.
 */
#include "server/rooms/WsFrames.h"

#include <cstring>

namespace ludo::server::ws {

namespace {

constexpr unsigned char kFin = 0x80;
constexpr unsigned char kReservedBits = 0x70;
constexpr unsigned char kMasked = 0x80;
constexpr std::size_t kMaxControlPayload = 125;

std::uint64_t bigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Eight bytes at a time: the mask repeats every four, so a word holds it twice.
void unmask(char* payload, std::size_t size, const unsigned char* mask) {
    std::uint32_t quad;
    std::memcpy(&quad, mask, 4);
    // Both halves are equal, so the word has the right bytes in memory on either byte order.
    const std::uint64_t word = (std::uint64_t{quad} << 32) | quad;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, payload + i, 8);
        chunk ^= word;
        std::memcpy(payload + i, &chunk, 8);
    }
    // The index is a multiple of 8 here, so the mask is still in phase: of 11 bytes, the last
    // three take mask[0] to mask[2].
    for (; i < size; ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
}

bool isControl(unsigned opcode) {
    return (opcode & 0x8) != 0;
}

}  // namespace

// FIN is set every time, so a message leaves as a single frame, and the mask bit stays clear
// because servers must not mask. The shortest length form is used: 125 fits the second byte, 300
// becomes 126, 0x01, 0x2C, and 65536 takes the eight-byte form.
FrameHeader serverFrameHeader(Opcode opcode, std::size_t payloadSize) {
    FrameHeader header;
    header.bytes[0] = static_cast<unsigned char>(kFin | static_cast<unsigned char>(opcode));
    if (payloadSize < 126) {
        header.bytes[1] = static_cast<unsigned char>(payloadSize);
        header.size = 2;
    } else if (payloadSize <= 0xFFFF) {
        header.bytes[1] = 126;
        header.bytes[2] = static_cast<unsigned char>(payloadSize >> 8);
        header.bytes[3] = static_cast<unsigned char>(payloadSize);
        header.size = 4;
    } else {
        header.bytes[1] = 127;
        for (int i = 0; i < 8; ++i)
            header.bytes[2 + i] = static_cast<unsigned char>(
                static_cast<std::uint64_t>(payloadSize) >> (8 * (7 - i)));
        header.size = 10;
    }
    return header;
}

// High byte first: 1000 (0x03E8) becomes 0x03, 0xE8.
std::string closePayload(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            if ((chunk & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t point = 0, least = 0;
        // The lead byte gives the number of continuation bytes, its own payload bits and the least
        // point that needs this length. For E2 82 AC: 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44
        // = 8364, which is U+20AC and above 0x800. A stray continuation byte matches no case.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, point = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, point = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, point = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its continuation bytes must all be present before they are read.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            point = (point << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and points past the last plane are not UTF-8.
        if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
        p += extra + 1;
    }
    return true;
}

// Parses straight from the caller's buffer when nothing is pending, and copies only the unfinished
// tail. Payloads are unmasked in place, so the buffer must be writable, and the views passed to
// the callback last only for that call.
void ClientFrameReader::consume(char* bytes, std::size_t size,
                                const std::function<bool(const ClientEvent&)>& on) {
    if (done_) return;
    if (pending_.empty()) {
        std::size_t used = parse(bytes, size, on);
        if (!done_) pending_.assign(bytes + used, size - used);
    } else {
        pending_.append(bytes, size);
        std::size_t used = parse(pending_.data(), pending_.size(), on);
        if (!done_) pending_.erase(0, used);
    }
    if (done_) {
        pending_.clear();
        message_.clear();
    }
    // A large message must not pin its buffer for the connection's whole life.
    if (pending_.empty() && pending_.capacity() > 4096) std::string().swap(pending_);
}

// done_ is set before the callback runs, and the false result lets deliver return the failure
// directly.
bool ClientFrameReader::fail(std::uint16_t code,
                             const std::function<bool(const ClientEvent&)>& on) {
    done_ = true;
    on({ClientEvent::Kind::Fail, {}, code});
    return false;
}

// Text is checked here, on the whole message, because a character may be split between two
// fragments.
bool ClientFrameReader::deliver(std::string_view payload,
                                const std::function<bool(const ClientEvent&)>& on) {
    if (messageIsText_ && !isValidUtf8(payload)) return fail(kInvalidPayload, on);
    if (!on({ClientEvent::Kind::Message, payload, 0})) {
        done_ = true;
        return false;
    }
    return true;
}

std::size_t ClientFrameReader::parse(char* data, std::size_t size,
                                     const std::function<bool(const ClientEvent&)>& on) {
    std::size_t used = 0;
    while (!done_ && size - used >= 2) {
        auto* frame = reinterpret_cast<unsigned char*>(data + used);
        const std::size_t available = size - used;
        const bool fin = (frame[0] & kFin) != 0;
        const unsigned opcode = frame[0] & 0x0F;
        // No extension is supported, so reserved bits must be clear, and a client has to mask
        // every frame.
        if ((frame[0] & kReservedBits) != 0 || (frame[1] & kMasked) == 0) {
            fail(kProtocolError, on);
            return used;
        }
        const unsigned length7 = frame[1] & 0x7F;
        // Two fixed bytes, the extended length if there is one, and four mask bytes: 6, 8 or 14 in
        // all.
        std::size_t header = 2 + (length7 == 126 ? 2 : length7 == 127 ? 8 : 0) + 4;
        if (available < header) break;
        std::uint64_t length = length7 < 126    ? length7
                               : length7 == 126 ? bigEndian(frame + 2, 2)
                                                : bigEndian(frame + 2, 8);
        if (isControl(opcode)) {
            bool known = opcode == 0x8 || opcode == 0x9 || opcode == 0xA;
            if (!known || !fin || length > kMaxControlPayload) {
                fail(kProtocolError, on);
                return used;
            }
        } else {
            bool known = opcode <= 0x2;
            bool continues = opcode == 0x0;
            // A continuation is valid only inside a message, and a new text or binary frame only
            // outside one.
            if (!known || continues != inMessage_) {
                fail(kProtocolError, on);
                return used;
            }
            // Refused before its bytes arrive, so a huge frame is never buffered.
            if (length > maxMessageBytes_ - message_.size()) {
                // message_ never exceeds the limit, as each fragment passes this test, so the
                // subtraction cannot wrap. With a limit of 1000 and 600 held, a fragment of 500 is
                // over the 400 left.
                fail(kMessageTooBig, on);
                return used;
            }
        }
        // Waits for the whole frame before unmasking; a partly unmasked frame would be masked
        // again on the next pass.
        if (available - header < length) break;
        char* payload = data + used + header;
        const unsigned char* mask = frame + header - 4;
        unmask(payload, static_cast<std::size_t>(length), mask);
        used += header + static_cast<std::size_t>(length);
        std::string_view body(payload, static_cast<std::size_t>(length));

        if (opcode == 0x8) {
            // A close payload is either empty or starts with a two-byte code, so a single byte is
            // malformed.
            if (length == 1) {
                fail(kProtocolError, on);
                return used;
            }
            done_ = true;
            // Read after unmasking; 0 tells the callback that the peer gave no code.
            auto code = static_cast<std::uint16_t>(length >= 2 ? bigEndian(frame + header, 2) : 0);
            on({ClientEvent::Kind::Close, {}, code});
            return used;
        }
        if (opcode == 0x9) {
            if (!on({ClientEvent::Kind::Ping, body, 0})) done_ = true;
            continue;
        }
        if (opcode == 0xA) continue;  // unsolicited pongs are allowed and mean nothing
        // Continuations keep the type set by the message's first frame.
        if (opcode != 0x0) messageIsText_ = opcode == 0x1;
        // An unfragmented message is delivered in place, without a copy into message_.
        if (fin && !inMessage_) {
            deliver(body, on);
            continue;
        }
        message_.append(body);
        inMessage_ = !fin;
        if (fin) {
            // Moved out first, so message_ is already empty for the next message while the
            // callback reads this one.
            std::string whole = std::move(message_);
            message_.clear();
            deliver(whole, on);
        }
    }
    return used;
}

}  // namespace ludo::server::ws
