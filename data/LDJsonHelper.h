#pragma once

#include <string>
#include <string_view>

namespace TARN::LUDO {

// Wraps a bare JSON array as an object of one member, so it parses as a record.
class LDJsonHelper {
public:
    static std::string WrapArray(std::string_view text) {
        return "{ \"array\": " + std::string(text) + "}";
    }
    static std::string WrapArrayName(std::string_view text) {
        return "{ \"name\": " + std::string(text) + "}";
    }
};

}  // namespace TARN::LUDO
