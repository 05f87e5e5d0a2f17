// Steps of the skin scenarios: hero, weapon and unit skins unlocked, ranked up and worn through
// their services, as the skin screens' buttons do (the tokens come from the wallet), and checks of
// what is worn, at which rank, and which skills sit in the slots.
#include <fmt/format.h>

#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"

namespace driver {

namespace {

cb::SkinManager& Skins() { return RunningService<cb::SkinManager>("skin manager"); }

cb::UnitSkinManager& UnitSkins() { return RunningService<cb::UnitSkinManager>("unit skin manager"); }

template <class Task>
bool Run(Driver& driver, Task& task) {
    driver.RunUntil([&] { return task.IsDone(); }, 5);
    return task.IsDone() && task.Result();
}

cb::ECurrencyType CurrencyNamed(const std::string& name) {
    const auto currency = engine::ParseEnum<cb::ECurrencyType>(name);
    if (!currency) throw StepFailed(fmt::format("no currency is named {}", name));
    return *currency;
}

int32_t Id(const std::string& text) { return static_cast<int32_t>(ParseNumber(text)); }

// skin unlock|rank-up|equip ID [CURRENCY]: a hero or weapon skin row unlocked with its token, ranked
// up paying CURRENCY, or put on (taken off when worn).
void Skin(Driver& driver, const StepArgs& args) {
    cb::SkinManager& skins = Skins();
    const int32_t id = Id(args[1]);
    if (args[0] == "unlock") {
        auto task = skins.UnlockSkinAsync(id);
        if (!Run(driver, task)) throw StepFailed(fmt::format("skin {} was not unlocked", id));
    } else if (args[0] == "rank-up") {
        if (args.size() < 3) throw StepFailed("rank-up names the currency it pays");
        auto task = skins.RankUpSkinAsync(id, CurrencyNamed(args[2]));
        if (!Run(driver, task)) throw StepFailed(fmt::format("skin {} was not ranked up", id));
    } else if (args[0] == "equip") {
        auto task = skins.EquipSkinAsync(id);
        if (!Run(driver, task)) throw StepFailed(fmt::format("skin {} was not put on", id));
    } else {
        throw StepFailed("skin unlock|rank-up|equip ID [CURRENCY]");
    }
}

// skin-state hero|weapon WORN_ID [RANK]: that side wears WORN_ID (0: nothing), owned at RANK.
void SkinState(Driver&, const StepArgs& args) {
    cb::SkinManager& skins = Skins();
    const bool hero = args[0] == "hero";
    const int32_t worn = hero ? skins.EquippedHeroSkinID() : skins.EquippedWeaponSkinID();
    if (worn != Id(args[1])) throw StepFailed(fmt::format("the {} wears {}, not {}", args[0], worn, args[1]));
    if (args.size() > 2 && skins.GetSkinRank(worn) != Id(args[2]))
        throw StepFailed(
            fmt::format("skin {} is at rank {}, not {}", worn, skins.GetSkinRank(worn), args[2]));
}

// skin-skill SKILL LEVEL [SLOT]: the hero skin skill sits in a slot (SLOT, when given) at LEVEL.
void SkinSkill(Driver&, const StepArgs& args) {
    for (const cb::EquippedSkillData& placed : Skins().EquippedSkills())
        if (placed.skillID == Id(args[0])) {
            if (placed.skillLevel != Id(args[1]))
                throw StepFailed(
                    fmt::format("skill {} is at level {}, not {}", args[0], placed.skillLevel, args[1]));
            if (args.size() > 2 && placed.slotIndex != Id(args[2]))
                throw StepFailed(
                    fmt::format("skill {} sits in slot {}, not {}", args[0], placed.slotIndex, args[2]));
            return;
        }
    throw StepFailed(fmt::format("skill {} sits in no slot", args[0]));
}

// unit-skin unlock|rank-up|equip SKIN [CURRENCY]: a unit skin unlocked with its token, ranked up
// paying CURRENCY, or put on (taken off when worn).
void UnitSkin(Driver& driver, const StepArgs& args) {
    cb::UnitSkinManager& skins = UnitSkins();
    if (args[0] == "unlock") {
        auto task = skins.UnlockSkinAsync(args[1]);
        if (!Run(driver, task)) throw StepFailed(fmt::format("{} was not unlocked", args[1]));
    } else if (args[0] == "rank-up") {
        if (args.size() < 3) throw StepFailed("rank-up names the currency it pays");
        auto task = skins.RankUpSkinAsync(args[1], CurrencyNamed(args[2]));
        if (!Run(driver, task)) throw StepFailed(fmt::format("{} was not ranked up", args[1]));
    } else if (args[0] == "equip") {
        auto task = skins.EquipSkinAsync(args[1]);
        if (!Run(driver, task)) throw StepFailed(fmt::format("{} was not put on", args[1]));
    } else {
        throw StepFailed("unit-skin unlock|rank-up|equip SKIN [CURRENCY]");
    }
}

// unit-skin-state SKIN RANK WORN: the unit skin is owned at RANK (0: not owned) and worn (yes|no).
void UnitSkinState(Driver&, const StepArgs& args) {
    cb::UnitSkinManager& skins = UnitSkins();
    const int32_t rank = skins.GetUnlockedSkinRank(args[0]);
    if (rank != Id(args[1]))
        throw StepFailed(fmt::format("{} is at rank {}, not {}", args[0], rank, args[1]));
    const bool worn = skins.IsEquipped(args[0]);
    if (worn != (args[2] == "yes"))
        throw StepFailed(fmt::format("{} is {}worn", args[0], worn ? "" : "not "));
}

// skin-reward CURRENCY N: N of a skin token arrive as a reward does, through the wallet's gain (a
// token of a fully ranked skin arrives as its material).
void SkinReward(Driver&, const StepArgs& args) {
    cb::CurrencyManager& wallet = RunningService<cb::CurrencyManager>("wallet");
    wallet.ModifyCurrency(CurrencyNamed(args[0]), Id(args[1]));
}

const engine::Node* FindNamed(const engine::Node* node, const std::string& name) {
    if (node->Name() == name) return node;
    for (const engine::Node* child : node->Children())
        if (const engine::Node* found = FindNamed(child, name)) return found;
    return nullptr;
}

// unit-on-field TYPE yes|no [SKIN]: the unit stands in the battle (showing SKIN's drawing).
void UnitOnField(Driver&, const StepArgs& args) {
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle runs");
    const auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("no unit is named {}", args[0]));
    cb::UnitController* unit = spawns->GetSpawnedUnit(*type);
    if ((unit != nullptr) != (args[1] == "yes"))
        throw StepFailed(fmt::format("{} is {}on the field", args[0], unit ? "" : "not "));
    if (!unit || args.size() < 3) return;
    const engine::Node* look = FindNamed(unit->GetNode(), "Skin_" + args[2]);
    if (!look || !look->ActiveSelf()) throw StepFailed(fmt::format("{} does not show {}", args[0], args[2]));
}

const StepRegistration kUnitOnField("unit-on-field", "unit-on-field TYPE yes|no [SKIN]", 2, 3, &UnitOnField);
// skin-damage UNIT FACTOR [critical]: a hit of UNIT comes out FACTOR times its base damage (to three
// decimals), its critical too when asked: the skins' final damage bonuses that the overview sums.
void SkinDamage(Driver&, const StepArgs& args) {
    auto damage = cb::Managers::Find<cb::DamageCalculationManager>();
    if (!damage) throw StepFailed("the damage calculator is not running (start a battle first)");
    const auto unit = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!unit) throw StepFailed(fmt::format("no unit is named {}", args[0]));
    cb::DamageCalculationData hit(*unit, 100, 1);
    hit.criticalChance = args.size() > 2 && args[2] == "critical" ? 1.0f : 0.0f;
    const cb::DamageResult result = damage->CalculateDamageWithAdvancedFormula(hit);
    const double factor = result.baseDamage > 0 ? result.finalDamage / result.baseDamage : 0;
    if (std::abs(factor - ParseNumber(args[1])) > 0.0005)
        throw StepFailed(fmt::format("{} hits for {:.4f} times its base, not {}", args[0], factor, args[1]));
}

// item-detail CURRENCY: the item's detail opens as an item cell opens it (a skin box's with its list).
void ItemDetail(Driver&, const StepArgs& args) {
    const cb::ECurrencyType item = CurrencyNamed(args[0]);
    const std::string_view popup = cb::IsSkinBoxType(item) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI";
    if (!cb::ScreenRegistry::ShowByName(popup, cb::UIParams{item, 1}))
        throw StepFailed(fmt::format("{} did not open", popup));
}

const StepRegistration kSkinDamage("skin-damage", "skin-damage UNIT FACTOR [critical]", 2, 3, &SkinDamage);
const StepRegistration kItemDetail("item-detail", "item-detail CURRENCY", 1, 1, &ItemDetail);
const StepRegistration kSkinReward("skin-reward", "skin-reward CURRENCY N", 2, 2, &SkinReward);
const StepRegistration kSkin("skin", "skin unlock|rank-up|equip ID [CURRENCY]", 2, 3, &Skin);
const StepRegistration kSkinState("skin-state", "skin-state hero|weapon WORN_ID [RANK]", 2, 3, &SkinState);
const StepRegistration kSkinSkill("skin-skill", "skin-skill SKILL LEVEL [SLOT]", 2, 3, &SkinSkill);
const StepRegistration kUnitSkin("unit-skin", "unit-skin unlock|rank-up|equip SKIN [CURRENCY]", 2, 3,
                                 &UnitSkin);
const StepRegistration kUnitSkinState("unit-skin-state", "unit-skin-state SKIN RANK WORN", 3, 3,
                                      &UnitSkinState);

}  // namespace

}  // namespace driver
