// Special effects: an item's effect counts when its rarity carries one, and its strength follows the
// item's stars (lines at the bonus maximum). Battle reads the sums; the detail screens read the
// descriptions and the roll's probability list.
#include <algorithm>

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/text/localization_manager.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/equipment/equipment_manager.h"
#include "modes/guild/guild_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/info/gacha_probability.h"

namespace cb {

namespace {

// Turns the special effects of worn items into numbers for battle and experience, and into texts
// for the screens. An item takes part when its effect has the requested type and its rarity allows
// effects; its star count, the lines at the maximum, then picks the value. The sums and the
// breakdown walk the worn items by that rule and also need at least one star. The probability list
// is built from the roll tables instead and handed to this class, which keeps its own rows and
// opens the detail popup for the clicked index.
class EquipmentEffectProbabilityDataSource : public IGachaProbabilityDataSource {
public:
    EquipmentEffectProbabilityDataSource(std::vector<GachaProbabilitySlotData> starSlots,
                                         std::map<int, std::vector<GachaProbabilitySlotData>> detailMap,
                                         std::map<int, std::string> detailTitles)
        : _starSlots(std::move(starSlots)),
          _detailMap(std::move(detailMap)),
          _detailTitles(std::move(detailTitles)) {}

    std::vector<GachaProbabilitySlotData> GetProbabilityItems() override { return _starSlots; }
    std::string GetListTitle() override {
        return LocalizationManager::GetLocalizedText("equipment_effect_probability_title");
    }
    void OnClickItem(int index) override {
        // The index is a position in the star list, not a star count. A click on an index without
        // details is ignored.
        auto entries = _detailMap.find(index);
        if (entries == _detailMap.end()) return;
        auto title = _detailTitles.find(index);
        ScreenRegistry::ShowByName(
            "GachaProbabilityDetailPopup",
            UIParams{title == _detailTitles.end() ? std::string() : title->second, entries->second,
                     LocalizationManager::GetLocalizedText("equipment_effect_probability_desc")});
    }
    bool ShouldShowDetail() const override { return true; }

private:
    std::vector<GachaProbabilitySlotData> _starSlots;
    std::map<int, std::vector<GachaProbabilitySlotData>> _detailMap;
    std::map<int, std::string> _detailTitles;
};

// Maps a race to the effect type that serves it. None marks a race without one, and the caller
// turns that into 0.
EEquipmentEffectType FamilyDamageType(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Human:
            return EEquipmentEffectType::UnitFamilyTwoDeployDamageHuman;
        case EUnitRaceType::Machine:
            return EEquipmentEffectType::UnitFamilyTwoDeployDamageMachine;
        case EUnitRaceType::Nature:
            return EEquipmentEffectType::UnitFamilyTwoDeployDamageNature;
        case EUnitRaceType::Alien:
            return EEquipmentEffectType::UnitFamilyTwoDeployDamageAlien;
        case EUnitRaceType::Ancient:
            return EEquipmentEffectType::UnitFamilyTwoDeployDamageAncient;
        default:
            return EEquipmentEffectType::None;
    }
}

// The same mapping for the resist-ignoring effects; GetResistIgnoreFraction answers 0 for None.
EEquipmentEffectType ThroughDamageType(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Human:
            return EEquipmentEffectType::HumanTypeThroughDamage;
        case EUnitRaceType::Machine:
            return EEquipmentEffectType::MachineTypeThroughDamage;
        case EUnitRaceType::Nature:
            return EEquipmentEffectType::NatureTypeThroughDamage;
        case EUnitRaceType::Alien:
            return EEquipmentEffectType::AlienTypeThroughDamage;
        case EUnitRaceType::Ancient:
            return EEquipmentEffectType::AncientTypeThroughDamage;
        default:
            return EEquipmentEffectType::None;
    }
}

// A description key formatted with the effect's value; the key itself when it will not format.
std::string FormatWithValue(const std::string& key, float value) {
    return LocalizationManager::GetLocalizedTextFormat(key, value);
}

}  // namespace

// Accepts null, so callers can pass an empty slot. The rarity is checked as well as the type, so
// an effect still stored on an item whose rarity carries none does not count.
bool EquipmentManager::IsEffectActive(const Equipment* equipment, EEquipmentEffectType type) const {
    return equipment && equipment->equipmentEffect && equipment->equipmentEffect->effectType == type &&
           type != EEquipmentEffectType::None && HasEquipmentEffect(equipment->rarity);
}

float EquipmentManager::GetEquippedEffectValue(EEquipmentEffectType type) const {
    // These modes give 0 here, so callers need no mode check of their own.
    if (type == EEquipmentEffectType::None || IsArkModeActive() || IsDuelMode()) return 0;
    float sum = 0;
    for (const auto& [slot, item] : _equippedItems) {
        if (!IsEffectActive(item.get(), type)) continue;
        const int32_t stars = ComputeMaxedBonusCount(item.get());
        // Values add up across items: one item worth 5 at its stars and another worth 12 give 17.
        // An item without a single maxed line adds nothing.
        if (stars >= 1) sum = sum + GetEffectValue(type, stars);
    }
    return sum;
}

// Asks only whether some worn item carries the effect with at least one star. It does not look at
// the mode, so it can be true in Ark or duel mode while GetEquippedEffectValue returns 0.
bool EquipmentManager::HasEquippedEffect(EEquipmentEffectType type) const {
    return std::any_of(_equippedItems.begin(), _equippedItems.end(), [&](const auto& entry) {
        return IsEffectActive(entry.second.get(), type) && ComputeMaxedBonusCount(entry.second.get()) >= 1;
    });
}

float EquipmentManager::GetUnitFamilyTwoDeployDamage(EUnitRaceType race) const {
    const EEquipmentEffectType type = FamilyDamageType(race);
    return type == EEquipmentEffectType::None ? 0 : GetEquippedEffectValue(type);
}

float EquipmentManager::GetResistIgnoreFraction(EUnitRaceType attackerRace) const {
    const EEquipmentEffectType type = ThroughDamageType(attackerRace);
    if (type == EEquipmentEffectType::None) return 0;
    // Turns a percentage into a fraction and keeps it between 0 and 1: a sum of 35 gives 0.35, and
    // 140 gives 1.
    return std::clamp(GetEquippedEffectValue(type) / 100, 0.0f, 1.0f);
}

// Uses the same item and star tests as GetEquippedEffectValue but has no mode check. It also
// returns the number of contributing items and a text that lists each slot with its value.
std::string EquipmentManager::BuildEffectBreakdown(EEquipmentEffectType type, float& total,
                                                   int32_t& partCount) const {
    // Both outputs are reset first, so the caller's earlier values do not leak into the result.
    total = 0;
    partCount = 0;
    std::string text;
    for (const auto& [slot, item] : _equippedItems) {
        if (!IsEffectActive(item.get(), type)) continue;
        const int32_t stars = ComputeMaxedBonusCount(item.get());
        if (stars < 1) continue;
        const float value = GetEffectValue(type, stars);
        total = total + value;
        ++partCount;
        if (!text.empty()) text += ", ";
        // The format shows at most two decimals and drops trailing zeros, so 12.50 appears as
        // 12.5. The total is summed from the unrounded values.
        text += engine::Compose("{0} {1:0.##}", slot, value);
    }
    return text;
}

int32_t EquipmentManager::ApplyOutGameExpBonuses(int32_t baseExperience, const std::string&) const {
    // Zero or negative experience passes through, so the minimum of 1 below cannot turn it into a
    // gain.
    if (baseExperience <= 0) return baseExperience;
    float equipmentPercent = 0;
    int32_t parts = 0;
    // Only the total is used here; the text and the item count are discarded.
    BuildEffectBreakdown(EEquipmentEffectType::NormalEliteStageExpAdd, equipmentPercent, parts);
    float guildRatio = 0;
    // Without a guild manager the ratio stays 0 and the equipment bonus applies alone.
    if (auto guild = Managers::Find<GuildManager>())
        guildRatio = guild->GetMyLevelEffectRatio(EGuildLevelEffect::Exp);
    // The guild value is a fraction and the equipment value a percentage, so the first is scaled
    // before they are added. Equipment 15 and guild 0.1 make 25 percent, which turns 200
    // experience into 250.
    const float percent = equipmentPercent + 100 * guildRatio;
    if (percent <= 0) return baseExperience;
    const float boosted = static_cast<float>(baseExperience) * (1 + percent / 100);
    return std::max(1, engine::RoundToInt(boosted));
}

// Gives the description with the value at the item's current stars filled in. It is empty when the
// effect is inactive or has no description key, so the caller can hide the line.
std::string EquipmentManager::GetEquipmentEffectDescriptionText(const Equipment* equipment) const {
    if (!equipment || !equipment->equipmentEffect) return {};
    const EEquipmentEffectType type = equipment->equipmentEffect->effectType;
    if (!IsEffectActive(equipment, type)) return {};
    const EquipmentEffectDataData* row = GetEffectDataForInstance(&*equipment->equipmentEffect);
    if (!row || row->descLocalKey.empty()) return {};
    return FormatWithValue(row->descLocalKey, GetEffectValue(type, ComputeMaxedBonusCount(equipment)));
}

// Gives the name with the description below it, both without a value filled in. Unlike the method
// above, it still returns something for an active effect without a row.
std::string EquipmentManager::GetEquipmentEffectDescription(const Equipment* equipment) const {
    if (!equipment || !equipment->equipmentEffect) return {};
    const EEquipmentEffectType type = equipment->equipmentEffect->effectType;
    if (!IsEffectActive(equipment, type)) return {};
    const EquipmentEffectDataData* row = GetEffectDataForInstance(&*equipment->equipmentEffect);
    // A missing row or name key falls back to the enum's own name, so the first line has a source
    // in either case.
    const std::string name = row && !row->nameLocalKey.empty()
                                 ? LocalizationManager::GetLocalizedText(row->nameLocalKey)
                                 : std::string(engine::EnumName(type));
    const std::string description = row && !row->descLocalKey.empty()
                                        ? LocalizationManager::GetLocalizedText(row->descLocalKey)
                                        : std::string();
    return description.empty() ? name : name + "\n" + description;
}

std::string EquipmentManager::BuildStarLabel(int32_t starCount) {
    // No stars are shown as one empty star rather than as an empty label.
    if (starCount < 1) return std::string(EFFECT_STAR_EMPTY_SPRITE);
    std::string label;
    for (int32_t i = 0; i < starCount; ++i) label += EFFECT_STAR_FILLED_SPRITE;
    return label;
}

// Builds one heading for each star count that has something to roll, and a list of effects with
// their chances behind it.
std::shared_ptr<IGachaProbabilityDataSource> EquipmentManager::GetEquipmentEffectProbabilityDataSource()
    const {
    std::vector<GachaProbabilitySlotData> stars;
    std::map<int, std::vector<GachaProbabilitySlotData>> details;
    std::map<int, std::string> titles;
    for (const auto& [star, rows] : _effectRollByStar) {
        auto weight = _effectRollWeightByStar.find(star);
        // A star count without a positive total weight is skipped, which also keeps the division
        // below away from zero.
        if (weight == _effectRollWeightByStar.end() || weight->second <= 0 || rows.empty()) continue;
        std::vector<GachaProbabilitySlotData> entries;
        for (const EquipmentEffectRankDataData& row : rows) {
            if (row.weight <= 0) continue;
            GachaProbabilitySlotData entry;
            // The chance is the row's share of the stored total for its star count: a weight of 30
            // out of 120 gives 25 percent.
            entry.probability = static_cast<float>(row.weight) / static_cast<float>(weight->second) * 100;
            const EquipmentEffectDataData* effect = GetEffectData(row.effectType);
            // The label comes from the name if there is one, then from the description, and last
            // from the enum name. The first two are formatted with the row's value.
            if (effect && !effect->nameLocalKey.empty())
                entry.label = FormatWithValue(effect->nameLocalKey, row.value);
            else if (effect && !effect->descLocalKey.empty())
                entry.label = FormatWithValue(effect->descLocalKey, row.value);
            else
                entry.label = std::string(engine::EnumName(row.effectType));
            entries.push_back(std::move(entry));
        }
        // If every row was skipped for its weight, there is no heading either, so no heading opens
        // an empty list.
        if (entries.empty()) continue;
        GachaProbabilitySlotData heading;
        heading.label = BuildStarLabel(star);
        heading.hideProbability = true;
        // Taken before the push, so it is the position the heading is about to get. Skipped star
        // counts leave no gap: if 1, 2 and 4 remain in that order, they get 0, 1 and 2, while the
        // title still names the star count.
        const int index = static_cast<int>(stars.size());
        stars.push_back(std::move(heading));
        details[index] = std::move(entries);
        titles[index] = LocalizationManager::GetLocalizedTextFormat(EFFECT_DETAIL_TITLE_KEY, star);
    }
    return std::make_shared<EquipmentEffectProbabilityDataSource>(std::move(stars), std::move(details),
                                                                  std::move(titles));
}

}  // namespace cb
