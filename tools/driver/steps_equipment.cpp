// Steps of the equipment's scenarios, through the real equipment manager and wallet: boxes opened
// as a reward opens them, items equipped as the equip button equips them, presets captured and
// applied as the preset service applies them, and the hero's hit damage read from the damage
// calculator.
#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"

namespace driver {

namespace {

constexpr double kSaveSeconds = 5;
constexpr const char* kUsage =
    "equipment open BOX N | add RARITY SLOT TIER N | equip SLOT | count N | worn SLOT RARITY|none | "
    "wearing N | preset capture|apply | enhance SLOT | level SLOT N | "
    "line SLOT INDEX STAT VALUE|max-N | stat SLOT INDEX STAT | stars SLOT N | lock SLOT | kept SLOT N";

cb::EquipmentManager& Equipment() { return RunningService<cb::EquipmentManager>("equipment"); }

template <class E>
E Parse(const std::string& word, std::string_view what) {
    auto value = engine::ParseEnum<E>(word);
    if (!value || !engine::IsDefined(*value)) throw StepFailed(fmt::format("{} is no {}", word, what));
    return *value;
}

void Save(Driver& driver) {
    auto saving = Equipment().SaveEquipmentDataAsync();
    if (!driver.RunUntil([&] { return saving.IsDone(); }, kSaveSeconds))
        throw StepFailed("the save did not end");
}

// equipment open BOX N: the wallet grants N of a random equipment box, which opens into items.
void Open(Driver& driver, const StepArgs& args) {
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    const auto box = Parse<cb::ECurrencyType>(args[1], "currency");
    cb::CurrencyManager::CurrencyMap granted;
    std::vector<std::shared_ptr<cb::Chip>> chips;
    std::vector<std::shared_ptr<cb::Equipment>> items;
    const auto count = static_cast<int32_t>(ParseNumber(args[2]));
    if (!wallet->ModifyCurrency(box, count, granted, chips, items) ||
        static_cast<int32_t>(items.size()) != count)
        throw StepFailed(fmt::format("{} {} gave {} items", count, args[1], items.size()));
    Save(driver);
}

// equipment add RARITY SLOT TIER N: N copies of one kind of item, made and added as a reward adds them.
void Add(Driver& driver, const StepArgs& args) {
    const auto rarity = Parse<cb::EquipmentRarity>(args[1], "rarity");
    const auto slot = Parse<cb::EquipmentType>(args[2], "slot");
    const auto tier = static_cast<cb::EquipmentTier>(static_cast<int32_t>(ParseNumber(args[3])));
    for (int32_t i = 0; i < static_cast<int32_t>(ParseNumber(args[4])); ++i)
        Equipment().AddToInventory(Equipment().CreateEquipment(rarity, slot, tier), false);
    Save(driver);
}

// equipment equip SLOT: the strongest inventory item of the slot is equipped.
void Equip(Driver& driver, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    std::shared_ptr<cb::Equipment> best;
    for (const auto& item : Equipment().Inventory())
        if (item->equipmentType == slot && (!best || item->attackPower > best->attackPower)) best = item;
    if (!best) throw StepFailed(fmt::format("the inventory holds no {}", args[1]));
    if (!Equipment().EquipItem(best)) throw StepFailed("the item was not equipped");
    Save(driver);
}

// equipment count N: the player owns N real items, worn ones included.
void Count(Driver&, const StepArgs& args) {
    const int32_t owned = Equipment().CountOwnedItems();
    if (owned != static_cast<int32_t>(ParseNumber(args[1])))
        throw StepFailed(fmt::format("the player owns {} items, not {}", owned, args[1]));
}

// equipment worn SLOT RARITY|none: what the slot wears.
void Worn(Driver&, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    auto item = Equipment().GetEquippedItem(slot);
    const std::string wearing =
        !item || item->IsPlaceholder() ? "none" : std::string(engine::EnumName(item->rarity));
    if (wearing != args[2])
        throw StepFailed(fmt::format("the {} slot wears {}, not {}", args[1], wearing, args[2]));
}

// equipment wearing N: N slots wear a real item, whichever slots they are (a box's item falls in a
// slot the seed draws).
void Wearing(Driver&, const StepArgs& args) {
    int32_t worn = 0;
    for (const auto& [slot, item] : Equipment().EquippedItems())
        if (item && !item->IsPlaceholder()) ++worn;
    if (worn != static_cast<int32_t>(ParseNumber(args[1])))
        throw StepFailed(fmt::format("{} slots wear an item, not {}", worn, args[1]));
}

// equipment enhance SLOT: one press of the enhance button, which buys as many levels as the
// wallet pays for.
void Enhance(Driver& driver, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    auto enhancing = Equipment().EnhanceEquipmentAsync(slot, false);
    if (!driver.RunUntil([&] { return enhancing.IsDone(); }, kSaveSeconds))
        throw StepFailed("the enhance hung");
    if (!enhancing.Result()) throw StepFailed(fmt::format("the {} slot gained no level", args[1]));
    Save(driver);
}

// equipment level SLOT N: the slot's enhancement level.
void Level(Driver&, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    const int32_t level = Equipment().GetEnhancementLevel(slot);
    if (level != static_cast<int32_t>(ParseNumber(args[2])))
        throw StepFailed(fmt::format("the {} slot stands at level {}, not {}", args[1], level, args[2]));
}

std::shared_ptr<cb::Equipment> Worn(const std::string& word) {
    const auto slot = Parse<cb::EquipmentType>(word, "slot");
    auto item = Equipment().GetEquippedItem(slot);
    if (!item || item->IsPlaceholder()) throw StepFailed(fmt::format("the {} slot wears nothing", word));
    return item;
}

// equipment line SLOT INDEX STAT VALUE|max-N: sets one bonus line of the worn item, max-N being N
// below the bonus maximum of its tier and rarity.
void Line(Driver& driver, const StepArgs& args) {
    auto item = Worn(args[1]);
    const auto index = static_cast<int32_t>(ParseNumber(args[2]));
    float value = 0;
    if (args[4].starts_with("max-"))
        value = Equipment().GetBonusMaxValue(item->tier, item->rarity) -
                static_cast<float>(ParseNumber(args[4].substr(4)));
    else
        value = static_cast<float>(ParseNumber(args[4]));
    item->SetOptionStat(index, Parse<cb::EquipmentBonusType>(args[3], "bonus stat"));
    item->SetOptionValue(index, value);
    Save(driver);
}

// equipment stat SLOT INDEX STAT: the stat of one bonus line of the worn item.
void Stat(Driver&, const StepArgs& args) {
    auto item = Worn(args[1]);
    const std::string stat(engine::EnumName(item->GetOptionStat(static_cast<int32_t>(ParseNumber(args[2])))));
    if (stat != args[3])
        throw StepFailed(fmt::format("line {} of the {} is {}, not {}", args[2], args[1], stat, args[3]));
}

// equipment stars SLOT N: how many of the worn item's lines stand at the maximum.
void Stars(Driver&, const StepArgs& args) {
    const int32_t stars = Worn(args[1])->GetMaxedBonusCount();
    if (stars != static_cast<int32_t>(ParseNumber(args[2])))
        throw StepFailed(fmt::format("the {} has {} stars, not {}", args[1], stars, args[2]));
}

// equipment lock SLOT: the first inventory item of the slot is locked, as its card's switch does.
void Lock(Driver& driver, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    for (const auto& item : Equipment().Inventory())
        if (item->equipmentType == slot) {
            Equipment().SplitFromStack(item)->SetLocked(true);
            return Save(driver);
        }
    throw StepFailed(fmt::format("the inventory holds no {}", args[1]));
}

// equipment kept SLOT N: how many copies of the slot's items the inventory holds.
void Kept(Driver&, const StepArgs& args) {
    const auto slot = Parse<cb::EquipmentType>(args[1], "slot");
    int32_t copies = 0;
    for (const auto& item : Equipment().Inventory())
        if (item->equipmentType == slot) copies += item->quantity;
    if (copies != static_cast<int32_t>(ParseNumber(args[2])))
        throw StepFailed(fmt::format("the inventory keeps {} {} items, not {}", copies, args[1], args[2]));
}

std::shared_ptr<cb::EquipmentPresetData>& RememberedPreset() {
    static std::shared_ptr<cb::EquipmentPresetData> preset;
    return preset;
}

// equipment preset capture | equipment preset apply: the loadout is captured, or the captured
// loadout applied, as the preset service does it.
void Preset(Driver& driver, const StepArgs& args) {
    if (args[1] == "capture") {
        RememberedPreset() = Equipment().CapturePresetData();
        return;
    }
    if (args[1] != "apply") throw StepFailed("usage: equipment preset capture|apply");
    if (!RememberedPreset()) throw StepFailed("no preset was captured");
    auto applying = Equipment().ApplyPresetDataAsync(RememberedPreset()->DeepCopy());
    if (!driver.RunUntil([&] { return applying.IsDone(); }, kSaveSeconds))
        throw StepFailed("the preset hung");
    const auto result = applying.Result();
    if (!result.success || result.skippedCount != 0)
        throw StepFailed(fmt::format("the preset applied {} and skipped {} ({})", result.appliedCount,
                                     result.skippedCount, result.errorMessage));
}

void EquipmentStep(Driver& driver, const StepArgs& args) {
    const std::string& verb = args[0];
    if (verb == "open" && args.size() == 3) return Open(driver, args);
    if (verb == "add" && args.size() == 5) return Add(driver, args);
    if (verb == "equip" && args.size() == 2) return Equip(driver, args);
    if (verb == "count" && args.size() == 2) return Count(driver, args);
    if (verb == "worn" && args.size() == 3) return Worn(driver, args);
    if (verb == "wearing" && args.size() == 2) return Wearing(driver, args);
    if (verb == "preset" && args.size() == 2) return Preset(driver, args);
    if (verb == "enhance" && args.size() == 2) return Enhance(driver, args);
    if (verb == "level" && args.size() == 3) return Level(driver, args);
    if (verb == "line" && args.size() == 5) return Line(driver, args);
    if (verb == "stat" && args.size() == 4) return Stat(driver, args);
    if (verb == "stars" && args.size() == 3) return Stars(driver, args);
    if (verb == "lock" && args.size() == 2) return Lock(driver, args);
    if (verb == "kept" && args.size() == 3) return Kept(driver, args);
    throw StepFailed(std::string("usage: ") + kUsage);
}

constexpr const char* kHeroDamageUsage = "hero-damage remember|rises|same | hero-damage adds P";

// The hero's hit by the damage formula, without a critical roll.
float HeroHit() {
    cb::DamageCalculationManager& damage = RunningService<cb::DamageCalculationManager>("damage calculator");
    return damage.CalculateBaseDamageOnly(cb::EUnitType::Marine, 1, 0, {}, false, false);
}

float& RememberedHit() {
    static float hit = 0;
    return hit;
}

// hero-damage remember | hero-damage rises | hero-damage same | hero-damage adds P: the hero's hit
// against the remembered one (adds: by P % of the remembered hit before the owned skins' final
// factor, which multiplies the rest of the hit but not the guild's share).
void HeroDamage(Driver&, const StepArgs& args) {
    constexpr float kTolerance = 0.001f;
    const float hit = HeroHit();
    const std::string& verb = args[0];
    if (verb == "remember" && args.size() == 1) {
        RememberedHit() = hit;
        return;
    }
    if (verb == "rises" && args.size() == 1 && hit > RememberedHit()) return;
    if (verb == "same" && args.size() == 1 && hit == RememberedHit()) return;
    const bool adds = verb == "adds" && args.size() == 2;
    if (adds) {
        cb::DamageCalculationManager& damage =
            RunningService<cb::DamageCalculationManager>("damage calculator");
        const float beforeSkins =
            RememberedHit() / damage.ApplySkinFinalDamageBonus(cb::EUnitType::Marine, 1, false);
        const float expected = RememberedHit() + beforeSkins * static_cast<float>(ParseNumber(args[1])) / 100;
        if (std::fabs(hit - expected) <= kTolerance * expected) return;
        throw StepFailed(fmt::format("the hero hits for {}, not {} ({} and {} % of {})", hit, expected,
                                     RememberedHit(), args[1], beforeSkins));
    }
    if ((verb != "rises" && verb != "same") || args.size() != 1)
        throw StepFailed(std::string("usage: ") + kHeroDamageUsage);
    throw StepFailed(fmt::format("the hero hits for {}, remembered {}", hit, RememberedHit()));
}

const StepRegistration kEquipment("equipment", kUsage, 2, 5, &EquipmentStep);
const StepRegistration kHeroDamage("hero-damage", kHeroDamageUsage, 1, 2, &HeroDamage);

}  // namespace

}  // namespace driver
