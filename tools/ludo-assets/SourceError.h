#pragma once

#include <stdexcept>

namespace ludo_assets {

// A source that cannot become an asset; the message names the file and why.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace ludo_assets
