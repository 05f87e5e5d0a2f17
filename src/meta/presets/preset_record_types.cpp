// The record type behind each preset type key: a new empty record, and the JSON text of a record
// written and read back as the save service writes records (public fields in declared order).
#include <stdexcept>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "engine/records/record_json.h"
#include "meta/chips/chip_save_data.h"
#include "meta/equipment/equipment_save_data.h"
#include "meta/minions/minion_save_data.h"
#include "meta/presets/preset_manager.h"
#include "meta/skins/skin_records.h"
#include "meta/skins/unit_skin_records.h"

namespace cb {

namespace {

// One row of the type table: a key and three plain function pointers, all instantiated for the
// same record type, so callers that know just the key can still make, read and write the right
// type.
struct RecordType {
    std::string_view key;
    PresetData (*makeEmpty)();
    PresetData (*read)(std::string_view json);
    std::string (*write)(const PresetData& data);
};

// The std::any holds a shared_ptr<R>, not an R. Write casts back to exactly that type, so all
// makers of a PresetData must wrap it the same way.
template <class R>
PresetData MakeEmpty() {
    return PresetData(std::make_shared<R>());
}
template <class R>
PresetData Read(std::string_view json) {
    return PresetData(std::make_shared<R>(engine::ReadJsonText<R>(json)));
}
template <class R>
std::string Write(const PresetData& data) {
    // The pointer form of any_cast gives null on a type mismatch or an empty any instead of
    // throwing bad_any_cast. A matching but null shared_ptr is caught by the second test, before
    // the dereference below.
    const auto* typed = std::any_cast<std::shared_ptr<R>>(&data);
    if (!typed || !*typed) throw std::invalid_argument("the preset record is not of its key's type");
    return engine::WriteJsonText(**typed);
}
// Naming R once ties a key to its three functions, so a row cannot mix the reader of one type with
// the writer of another.
template <class R>
constexpr RecordType Entry(std::string_view key) {
    return {key, &MakeEmpty<R>, &Read<R>, &Write<R>};
}

// A new kind of record needs a row here; without one its key counts as unknown in all three
// lookups below.
constexpr RecordType kRecordTypes[] = {
    Entry<EquipmentPresetData>("equipment"),     Entry<ChipPresetData>("chip"),
    Entry<HeroSkillPresetData>("heroSkill"),     Entry<UnitSkillPresetData>("unitSkill"),
    Entry<BunkerSkillPresetData>("bunkerSkill"), Entry<MinionPresetData>("minion"),
};

// Exact, case-sensitive match: "chip" is found, "Chip" gives null. The pointer leads into the
// static table and stays valid.
const RecordType* Find(std::string_view key) {
    for (const RecordType& type : kRecordTypes)
        if (type.key == key) return &type;
    return nullptr;
}

}  // namespace

PresetData PresetManager::CreateEmptyPresetData(std::string_view typeKey) {
    const RecordType* type = Find(typeKey);
    // An unknown key gives an any without a value, so test has_value() before casting.
    return type ? type->makeEmpty() : PresetData();
}

PresetData PresetManager::DeserializePresetData(std::string_view typeKey, std::string_view json) {
    const RecordType* type = Find(typeKey);
    return type ? type->read(json) : PresetData();
}

std::string PresetManager::SerializePresetData(std::string_view typeKey, const PresetData& data) {
    const RecordType* type = Find(typeKey);
    // An unknown key throws here, while creating and reading answer it with an empty PresetData.
    if (!type) throw std::invalid_argument("no preset record type for the key " + std::string(typeKey));
    return type->write(data);
}

}  // namespace cb
