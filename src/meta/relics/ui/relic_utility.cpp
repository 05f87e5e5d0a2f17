/*
 * Turns a relic's row, save record and grade into the sprites, colours and localized text of the
 * relic screens. Nothing here keeps state: a grade, race or unit type picks a path, key or colour
 * through a fixed mapping, and the sprite getters hand such a path to ResourceUtility.
 * GetRelicDesc builds on the text helpers, joining lines from the rows that the relic manager
 * finds for the record's rank and level. A null row gives no icon and an empty description.
 */
#include "meta/relics/ui/relic_utility.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/values/composite_format.h"
#include "meta/relics/relic_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {

namespace {

// The texts write the placeholder with doubled braces, which the text check reads as plain ones.
constexpr std::string_view kValuePlaceholders[] = {"{{value}}", "{value}"};
constexpr float kPercent = 100.0f;

// Checks for empty before each look at back(), which is undefined on an empty string, so a text of
// nothing but whitespace ends up empty.
void TrimEnd(std::string& text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
}

}  // namespace

std::optional<Sprite> RelicUtility::GetRelicIcon(const RelicData* row) {
    // Both cases return before the loader is asked, so a row without a picture never causes a load
    // of an empty path.
    if (!row || row->iconPath.empty()) return std::nullopt;
    return ResourceUtility::LoadSprite(row->iconPath);
}

std::string RelicUtility::GetRelicGradeBackgroundPath(ERelicGrade grade) {
    switch (grade) {
        case ERelicGrade::Rare:
            return "Sprites/UI/Relic/UI_legacy_lobby_frame_rare";
        case ERelicGrade::Legendary:
            return "Sprites/UI/Relic/UI_legacy_lobby_frame_legendary";
        case ERelicGrade::Mythic:
            return "Sprites/UI/Relic/UI_legacy_lobby_frame_Unique";
        // Epic has no case of its own: it shares this frame with any grade value not listed above.
        default:
            return "Sprites/UI/Relic/UI_legacy_lobby_frame_epic";
    }
}

std::optional<Sprite> RelicUtility::GetRelicGradeBackground(ERelicGrade grade) {
    return ResourceUtility::LoadSprite(GetRelicGradeBackgroundPath(grade));
}

engine::Color RelicUtility::GetColorByRelicGrade(ERelicGrade grade) {
    switch (grade) {
        case ERelicGrade::Rare:
            return _rareNameColor;
        case ERelicGrade::Legendary:
            return _legendaryNameColor;
        case ERelicGrade::Mythic:
            return _mythicNameColor;
        // Same fallback as the frame path, so an unlisted grade gets an epic name on an epic
        // frame.
        default:
            return _epicNameColor;
    }
}

std::string RelicUtility::GetRaceAtkKey(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Machine:
            return "attack_machine";
        case EUnitRaceType::Nature:
            return "attack_nature";
        case EUnitRaceType::Alien:
            return "attack_alien";
        case EUnitRaceType::Ancient:
            return "attack_ancient";
        // Human and any race without a case read as the human attack, so a new race needs its own
        // case to get its own text.
        default:
            return "attack_human";
    }
}

std::string RelicUtility::GetUnitDamageKey(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Archon:
            return "chipeffect_66";
        case EUnitType::DrFrost:
            return "chipeffect_73";
        case EUnitType::Marauder:
            return "chipeffect_62";
        case EUnitType::Templer:
            return "chipeffect_87";
        case EUnitType::Dragoon:
            return "chipeffect_57";
        case EUnitType::Vessel:
            return "chipeffect_77";
        case EUnitType::Carrier:
            return "chipeffect_90";
        case EUnitType::Ninja:
            return "chipeffect_53";
        case EUnitType::Thor:
            return "chipeffect_71";
        case EUnitType::AirMan:
            return "chipeffect_82";
        // Any unit type without a case gets this key, so a newly added unit shows this text until
        // it is listed here.
        default:
            return "chipeffect_39";
    }
}

std::string RelicUtility::GetRelicItemBGPath(ERelicGrade grade) {
    // Maps the relic's grade onto the chip rarities to reuse the chip frames. Rare has no branch
    // and takes the Epic frame, unlike GetRelicGradeBackgroundPath, which has a rare one.
    const EChipRarityType rarity = grade == ERelicGrade::Mythic      ? EChipRarityType::Mythic
                                   : grade == ERelicGrade::Legendary ? EChipRarityType::Legendary
                                                                     : EChipRarityType::Epic;
    return ResourceUtility::GetChipRarityFramePath(rarity);
}

std::optional<Sprite> RelicUtility::GetRelicItemBG(ERelicGrade grade) {
    return ResourceUtility::LoadSprite(GetRelicItemBGPath(grade));
}

std::string RelicUtility::UnitDamageText(EUnitType unitType, float bonus, std::string_view numberFormat) {
    // The bonus is scaled before formatting: 0.125 becomes 12.5, which "{0:F1}" writes as "12.5".
    const std::string value = engine::Compose(numberFormat, bonus * kPercent);
    std::string text = LocalizationManager::GetLocalizedText(GetUnitDamageKey(unitType));
    // The doubled form must be replaced first. Replacing "{value}" first would also match inside
    // "{{value}}" and leave the outer braces, giving "{12.5}" instead of "12.5".
    for (std::string_view placeholder : kValuePlaceholders) TextUtility::ReplaceAll(text, placeholder, value);
    return text;
}

std::string RelicUtility::SkillStepText(const RelicSkillDataData& row) {
    return LocalizationManager::GetLocalizedTextFormat(row.skllDesc, row.arg1, row.arg2, row.arg3, row.arg4,
                                                       row.arg5, row.arg6, row.arg7);
}

// A Mythic relic with a skill tells its skill steps; any other tells what it adds.
std::string RelicUtility::GetRelicDesc(const RelicData* row, const RelicSaveData* record,
                                       const RelicManager* relics) {
    if (!row || !record || !relics) return {};
    std::string text;
    if (row->grade == ERelicGrade::Mythic && row->skillType != ERelicSkillType::None) {
        for (const RelicSkillDataData& step :
             relics->GetRelicSkillDataList(row->skillType, record->currentRank)) {
            // A step without a description key is skipped, so it adds no blank line between the
            // others.
            if (step.skllDesc.empty()) continue;
            text += SkillStepText(step) + "\n";
        }
    } else {
        // The row depends on both grade and rank. A missing row or an attack of 0 leaves the line
        // out instead of showing "+0".
        if (const RelicRankupDataData* rank = relics->GetRankupData(row->grade, record->currentRank);
            rank && rank->atk > 0)
            text +=
                engine::Compose("{0} +{1}\n", LocalizationManager::GetLocalizedText("ui_attack"), rank->atk);
        // The race attack follows the enhance level, not the rank, and the row's grade only
        // decides whether the line appears at all.
        if (const RelicUpgradeDataData* level = relics->GetUpgradeData(record->enhanceLevel);
            GivesRaceAttack(*row) && level && level->typeATK > 0)
            text += engine::Compose("{0} +{1}\n",
                                    LocalizationManager::GetLocalizedText(GetRaceAtkKey(row->raceType)),
                                    level->typeATK);
        // Compares the enum's numeric order, so reordering or inserting grades in ERelicGrade
        // changes which relics show unit damage.
        if (row->grade > ERelicGrade::Epic) {
            if (const float bonus = row->GetUnitDamageBonus(record->currentRank); bonus > 0)
                text += UnitDamageText(row->unitType, bonus, kHeldUnitDamageFormat);
        }
    }
    // Lines are added with a trailing newline, whichever of them turns out to be last, so the
    // surplus one is cut here once. A relic with no lines gives an empty text.
    TrimEnd(text);
    return text;
}

}  // namespace cb
