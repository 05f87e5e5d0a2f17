/*
 * Converts two JSON shapes by hand: a dictionary held as parallel key and value arrays, and a
 * timestamp that may be a number or a text. The dictionary reader pairs the arrays by index, so
 * the writer must push a key and its value together. The timestamp writer puts out a plain integer
 * or null, so a date text that was read is not written back as a date.
 */
#include "core/text/json_helpers.h"

#include <charconv>

#include "engine/values/date_time.h"
#include "engine/values/invariant_text.h"

namespace cb {

engine::Json SerializableDictionaryConverter::WriteJson(const SerializableDictionary& dictionary) {
    engine::Json keys = engine::Json::MakeArray();
    engine::Json values = engine::Json::MakeArray();
    for (const auto& [key, value] : dictionary) {
        keys.Push(engine::Json(key));
        values.Push(engine::Json(value));
    }
    engine::Json out = engine::Json::MakeObject();
    out["keys"] = std::move(keys);
    out["values"] = std::move(values);
    out["nulls"] = engine::Json::MakeArray();
    return out;
}

SerializableDictionary SerializableDictionaryConverter::ReadJson(const engine::Json& json) {
    SerializableDictionary dictionary;
    const engine::Json* keys = json.Find("keys");
    const engine::Json* values = json.Find("values");
    if (!keys || !values || !keys->IsArray() || !values->IsArray()) return dictionary;
    const size_t count = std::min(keys->size(), values->size());
    for (size_t i = 0; i < count; ++i) {
        const engine::Json& key = (*keys)[i];
        // A null key drops its pair, while a null value is kept as its JSON text.
        if (key.IsNull()) continue;
        const engine::Json& value = (*values)[i];
        // Anything but a string is stored as its JSON text: key 5 with value true becomes "5" and
        // "true".
        dictionary[key.IsString() ? key.AsString() : key.Dump()] =
            value.IsString() ? value.AsString() : value.Dump();
    }
    return dictionary;
}

std::optional<int64_t> FlexibleUnixTimestampConverter::ReadJson(const engine::Json& token) {
    if (token.IsInt()) return token.AsInt();
    if (!token.IsString()) return std::nullopt;
    const std::string_view text = engine::TrimBlanks(token.AsString());
    if (text.empty()) return std::nullopt;
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text: "2024-05-01" stops at the first dash with 2024 read,
    // so it goes on to the date parser, as does a number too large for 64 bits.
    if (error == std::errc() && end == text.data() + text.size()) return number;
    if (auto date = engine::DateTime::Parse(text)) {
        // The local kind has to be set before the conversion, which needs to know the zone it
        // starts from.
        engine::DateTime utc = date->Kind() == engine::DateTimeKind::Unspecified
                                   ? date->WithKind(engine::DateTimeKind::Local).ToUniversalTime()
                                   : date->ToUniversalTime();
        return utc.ToUnixMilliseconds();
    }
    return std::nullopt;
}

engine::Json FlexibleUnixTimestampConverter::WriteJson(std::optional<int64_t> value) {
    return value ? engine::Json(*value) : engine::Json();
}

}  // namespace cb
