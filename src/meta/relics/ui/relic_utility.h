// The relic screens' shared look and wording: grade colours and frames, the race attack and unit
// damage texts, and a relic's description from its rows.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/sprite.h"
#include "engine/math/color.h"
#include "meta/relics/relic_types.h"

namespace cb {

class RelicManager;

class RelicUtility {
public:
    static constexpr engine::Color _rareNameColor{60.0f / 255, 190.0f / 255, 241.0f / 255, 1};
    static constexpr engine::Color _epicNameColor{0.6f, 0.2f, 0.8f, 1};
    static constexpr engine::Color _legendaryNameColor{1, 0.8f, 0, 1};
    static constexpr engine::Color _mythicNameColor{1, 0.2f, 0.2f, 1};

    static std::optional<Sprite> GetRelicIcon(const RelicData* row);
    static std::optional<Sprite> GetRelicGradeBackground(ERelicGrade grade);
    static std::string GetRelicGradeBackgroundPath(ERelicGrade grade);
    static engine::Color GetColorByRelicGrade(ERelicGrade grade);
    static std::string GetRaceAtkKey(EUnitRaceType race);
    // A Rare relic never levels and gives its race nothing in battle, so no screen shows it a race
    // attack.
    static bool GivesRaceAttack(const RelicData& row) { return row.grade != ERelicGrade::Rare; }
    static std::string GetUnitDamageKey(EUnitType unitType);
    static std::string GetRelicDesc(const RelicData* row, const RelicSaveData* record,
                                    const RelicManager* relics);
    static std::optional<Sprite> GetRelicItemBG(ERelicGrade grade);
    static std::string GetRelicItemBGPath(ERelicGrade grade);

    // The localized unit damage text with "{value}" replaced: the bonus is a fraction and reads as
    // a percentage in the given number format.
    static std::string UnitDamageText(EUnitType unitType, float bonus, std::string_view numberFormat);
    // How a relic's description and the relic stats write the unit damage bonus it holds now.
    static constexpr std::string_view kHeldUnitDamageFormat = "{0:F1}";
    // A skill step's localized description with its arguments.
    static std::string SkillStepText(const RelicSkillDataData& row);
};

}  // namespace cb
