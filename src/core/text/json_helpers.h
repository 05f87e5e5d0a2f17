// The JSON shapes of the tables and saved records that need more than the field list: the table
// wrapper {"datas":[...]}, the dictionary form {"keys":[...],"values":[...],"nulls":[]} of saved
// records (insertion order kept), and timestamps that come as numbers, numeric texts or dates.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "engine/values/ordered_map.h"

namespace cb {

struct JsonHelper {
    template <class T>
    struct Wrapper {
        std::vector<T> datas;
        FIELDS(datas)
    };
    // The rows of a table text; a malformed text throws.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        return engine::ReadJsonText<Wrapper<T>>(json).datas;
    }
};

using SerializableDictionary = engine::OrderedMap<std::string, std::string>;

struct SerializableDictionaryConverter {
    // Whether a type is written in this form: only the serializable dictionary itself.
    template <class T>
    static constexpr bool CanConvert() {
        return std::is_same_v<T, SerializableDictionary>;
    }
    static engine::Json WriteJson(const SerializableDictionary& dictionary);
    // An empty dictionary when "keys" or "values" is missing or not an array; the shorter array
    // decides the length; a repeated key keeps its last value.
    static SerializableDictionary ReadJson(const engine::Json& json);
};

struct FlexibleUnixTimestampConverter {
    // Integers as they are; texts that read as dates become milliseconds since 1970 (a date
    // without zone is device local time), numeric texts their number; anything else nothing.
    static std::optional<int64_t> ReadJson(const engine::Json& token);
    static engine::Json WriteJson(std::optional<int64_t> value);
};

}  // namespace cb
