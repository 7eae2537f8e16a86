#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// Stored in the profile as JSON: the per-day claimed flags of the weekly bonus.
struct SaveCheckDayOfWeekly {
    std::vector<bool> lsCheckDayOfWeek;
};
ENG_JSON_RECORD(SaveCheckDayOfWeekly, lsCheckDayOfWeek)

}  // namespace TARN::LUDO
