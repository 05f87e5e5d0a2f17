// The records of loadout presets: one saved preset slot, the manager's save record, and the
// results of applying a preset. A slot keeps each capable manager's share as the JSON text of that
// manager's own record, keyed by its type key ("equipment", "chip", ...).
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/records/json_traits.h"
#include "engine/values/ordered_map.h"

namespace cb {

// One manager's record, held as a shared pointer to its own type; empty for none.
using PresetData = std::any;

// Type key to the JSON text of that manager's record. Saved as three arrays, "keys", "values" and
// "nulls", the values paired with the keys by position.
struct PresetDataMap : engine::OrderedMap<std::string, std::string, engine::StringHash, std::equal_to<>> {
    using OrderedMap::OrderedMap;
};

struct PresetSlot {
    int32_t slotIndex = 0;
    // Empty: the preset has no name of its own and screens show a default label.
    std::string presetName;
    int64_t createdTime = 0;   // packed date of the first capture
    int64_t modifiedTime = 0;  // packed date of the last capture, rename or paste
    PresetDataMap presetDataMap;
    FIELDS(slotIndex, presetName, createdTime, modifiedTime, presetDataMap)

    // No entries, or only empty texts.
    bool IsEmpty() const;
    PresetSlot DeepCopy() const { return *this; }
};

// Saved as kind Preset.
struct PresetSaveDataType {
    // At most one per slot index, in the order in which they were first stored.
    std::vector<PresetSlot> presetSlots;
    // Empty: the default slots 0, 1 and 2 are open.
    std::vector<int32_t> unlockedSlotIndices;
    int32_t lastUsedSlotIndex = -1;
    int32_t activePresetIndex = 0;
    FIELDS(presetSlots, unlockedSlotIndices, lastUsedSlotIndex, activePresetIndex)
};

// One manager's outcome of applying its record.
struct PresetPartialResult {
    bool success = true;
    int32_t appliedCount = 0;
    int32_t skippedCount = 0;
    std::vector<std::string> skippedItemNames;
    PresetData backupData;     // what the manager wore just before
    std::string errorMessage;  // empty on success
    static PresetPartialResult Failure(std::string message, PresetData backup = {}) {
        PresetPartialResult result;
        result.success = false;
        result.errorMessage = std::move(message);
        result.backupData = std::move(backup);
        return result;
    }
};

// The outcome of applying a whole preset.
struct PresetApplyResult {
    bool success = true;
    int32_t appliedEquipmentCount = 0;
    int32_t skippedEquipmentCount = 0;
    int32_t appliedChipCount = 0;
    int32_t skippedChipCount = 0;
    // The equipment's skipped entries, then the chips'.
    std::vector<std::string> skippedItemNames;
    std::string errorMessage;  // the text shown to the player when the apply failed
    static PresetApplyResult Failure(std::string message) {
        PresetApplyResult result;
        result.success = false;
        result.errorMessage = std::move(message);
        return result;
    }
};

}  // namespace cb

namespace engine {

template <>
struct JsonTraits<cb::PresetDataMap> {
    static void Write(const cb::PresetDataMap& map, Json& out);
    // Keys and values pair by position up to the shorter array; a null key is dropped.
    static void Read(const Json& in, cb::PresetDataMap& map, const FieldPath* path);
};

}  // namespace engine
