// libFuzzer target (clang only): scripts/fuzz builds and runs it.
#include "tests/server/fuzz/BackendHttpFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ludo::test::fuzzBackendHttp(data, size);
    return 0;
}
