#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// Stored in the profile as JSON: the names of the bought skins.
struct SaveBuySkin {
    std::vector<std::string> lsSkin;
};
ENG_JSON_RECORD(SaveBuySkin, lsSkin)

}  // namespace TARN::LUDO
