/*
 * Decides whether a preset slot holds anything, and turns its map of record texts into JSON and
 * back. Write splits the map into parallel arrays that Read pairs again by index, so both must
 * keep the same order and key names.
 */
#include "meta/presets/preset_records.h"

namespace cb {

bool PresetSlot::IsEmpty() const {
    // One non-empty text is enough: a slot whose only entry is "{}" counts as filled.
    for (const auto& [key, text] : presetDataMap)
        if (!text.empty()) return false;
    return true;
}

}  // namespace cb

namespace engine {

void JsonTraits<cb::PresetDataMap>::Write(const cb::PresetDataMap& map, Json& out) {
    Json keys = Json::MakeArray();
    Json values = Json::MakeArray();
    for (const auto& [key, text] : map) {
        keys.Push(Json(key));
        values.Push(Json(text));
    }
    out = Json::MakeObject();
    out["keys"] = std::move(keys);
    out["values"] = std::move(values);
    // Always written empty; Read does not look at it.
    out["nulls"] = Json::MakeArray();
}

void JsonTraits<cb::PresetDataMap>::Read(const Json& in, cb::PresetDataMap& map, const FieldPath*) {
    // Cleared first, so input of the wrong shape leaves an empty map rather than old entries.
    map = cb::PresetDataMap{};
    if (!in.IsObject()) return;
    const Json* keys = in.FindIgnoreCase("keys");
    const Json* values = in.FindIgnoreCase("values");
    if (!keys || !values || !keys->IsArray() || !values->IsArray()) return;
    // With 3 keys and 2 values, the third key is dropped.
    const size_t count = std::min(keys->size(), values->size());
    for (size_t i = 0; i < count; ++i) {
        const Json& key = (*keys)[i];
        if (key.IsNull()) continue;
        const Json& value = (*values)[i];
        // Keys or values that are not strings go in as their JSON text. A null value becomes an
        // empty text, which IsEmpty counts as nothing.
        map[key.IsString() ? key.AsString() : key.Dump()] =
            value.IsString() ? value.AsString() : (value.IsNull() ? std::string() : value.Dump());
    }
}

}  // namespace engine
