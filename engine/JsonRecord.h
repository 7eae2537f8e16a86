#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// Plain records to and from JSON: an object of the record's fields in declaration order,
// written compactly, enumerations as their integers. Reading is forgiving about presence
// (unknown members are ignored, missing or null ones keep their defaults) and strict about
// types: a member of the wrong type fails the whole read.
//
// A record type is declared once, at namespace scope in the record's namespace:
//   ENG_JSON_RECORD(SaveBuySkin, lsSkin)
//   ENG_JSON_RECORD_DERIVED(JSONAppInfo, JSONWrapper, Data)
//   ENG_JSON_RECORD_NO_FIELDS(JSONAppInfoData)
class JsonRecord {
public:
    using Json = nlohmann::ordered_json;

    template <class T>
    static std::string write(const T& record) {
        // Text that is not valid UTF-8 is written with replacement characters instead of
        // failing the write.
        return Json(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // Reads text into record; on failure the record is left default-constructed.
    template <class T>
    static bool read(std::string_view text, T& record) noexcept {
        try {
            Json json = Json::parse(text, nullptr, false);
            if (json.is_discarded()) {
                record = T{};
                return false;
            }
            T parsed{};
            json.get_to(parsed);
            record = std::move(parsed);
            return true;
        } catch (const std::exception&) {
            record = T{};
            return false;
        }
    }

    // The record read from text, or the default record.
    template <class T>
    static T readOr(std::string_view text) noexcept {
        T record{};
        read(text, record);
        return record;
    }

    // Used by the declaration macros.
    template <class T>
    static void readField(const Json& json, const char* name, T& field) {
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) return;
        it->get_to(field);
    }
    static void requireObject(const Json& json) {
        if (!json.is_object()) throw std::invalid_argument("a record must be a JSON object");
    }
};

}  // namespace eng

#define ENG_JSON_FIELD_TO(field) eng_json_[#field] = eng_record_.field;
#define ENG_JSON_FIELD_FROM(field) \
    ::eng::JsonRecord::readField(eng_json_, #field, eng_record_.field);

#define ENG_JSON_RECORD(Type, ...)                                                       \
    inline void to_json(::eng::JsonRecord::Json& eng_json_, const Type& eng_record_) {   \
        eng_json_ = ::eng::JsonRecord::Json::object();                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_FIELD_TO, __VA_ARGS__))        \
    }                                                                                    \
    inline void from_json(const ::eng::JsonRecord::Json& eng_json_, Type& eng_record_) { \
        ::eng::JsonRecord::requireObject(eng_json_);                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_FIELD_FROM, __VA_ARGS__))      \
    }

// A record whose base record's fields come first.
#define ENG_JSON_RECORD_DERIVED(Type, Base, ...)                                         \
    inline void to_json(::eng::JsonRecord::Json& eng_json_, const Type& eng_record_) {   \
        to_json(eng_json_, static_cast<const Base&>(eng_record_));                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_FIELD_TO, __VA_ARGS__))        \
    }                                                                                    \
    inline void from_json(const ::eng::JsonRecord::Json& eng_json_, Type& eng_record_) { \
        from_json(eng_json_, static_cast<Base&>(eng_record_));                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_FIELD_FROM, __VA_ARGS__))      \
    }

#define ENG_JSON_RECORD_NO_FIELDS(Type)                                      \
    inline void to_json(::eng::JsonRecord::Json& eng_json_, const Type&) {   \
        eng_json_ = ::eng::JsonRecord::Json::object();                       \
    }                                                                        \
    inline void from_json(const ::eng::JsonRecord::Json& eng_json_, Type&) { \
        ::eng::JsonRecord::requireObject(eng_json_);                         \
    }
