// libFuzzer target (clang only): scripts/fuzz builds and runs it.
#include "tests/server/fuzz/RoomsFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ludo::test::fuzzRooms(data, size);
}
