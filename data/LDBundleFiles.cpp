/*
 * Hands out the two bundle keys, built in through macros.
 */
#include "data/LDBundleFiles.h"

namespace TARN::LUDO {

std::string_view LDBundleFiles::DataKey() {
    return LUDO_BUNDLE_DATA_KEY;
}

std::string_view LDBundleFiles::NameKey() {
    return LUDO_BUNDLE_NAME_KEY;
}

}  // namespace TARN::LUDO
