#pragma once

#include <string>

namespace TARN::LUDO {

// One row of a text table.
struct SubKeyValueJson {
    std::string key;
    std::string value;
};

}  // namespace TARN::LUDO
