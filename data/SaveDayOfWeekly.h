#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// Stored in the profile as JSON: the per-day state of the weekly bonus.
struct SaveDayOfWeekly {
    std::vector<std::int32_t> lsDayOfWeek;
};
ENG_JSON_RECORD(SaveDayOfWeekly, lsDayOfWeek)

}  // namespace TARN::LUDO
