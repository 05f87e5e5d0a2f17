// The lines that tell how a stage's enemies resist, or are weak against, the races of the player's
// units: one coloured line per race with a rate, from the keys "Stage_Effects_01" to "_10", and
// one "Stage_Effects_Desc" line when no race has a rate. The battle HUD's enemy panel and the
// lobby's stage popup show the same lines from the same pool rules.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace cb {

class StageEffectLines {
public:
    static constexpr engine::Color kResistanceColor{1, 0.27f, 0.27f, 1};
    static constexpr engine::Color kWeaknessColor{0.53f, 0.81f, 0.98f, 1};
    static constexpr const char* kLineName = "ResistText";
    static constexpr const char* kFallbackKey = "Stage_Effects_Desc";

    // The key number of a race's line: 1 to 5 (Human, Alien, Ancient, Machine, Nature) for a
    // weakness, 6 to 10 for a resistance; none for a zero rate or a race without a line.
    static std::optional<int> KeyNumber(EUnitRaceType race, float rate);
    // |rate| x 100, rounded half to even.
    static int Percent(float rate);
    // The line's text for a key and a percentage.
    static std::string LineText(const std::string& key, int percent);

    // Deactivates every pooled line, then shows one line per race with a rate under `container`,
    // or the fallback line when none has one. Returns how many race lines were shown.
    static int Fill(engine::Node* container, const std::vector<EUnitRaceType>& races,
                    const std::vector<float>& rates, std::vector<engine::Ref<engine::UiText>>& pool);
    static void DeactivateAll(std::vector<engine::Ref<engine::UiText>>& pool);
    static void ShowFallback(engine::Node* container, std::vector<engine::Ref<engine::UiText>>& pool);

private:
    static engine::UiText* TakeLine(engine::Node* container, std::vector<engine::Ref<engine::UiText>>& pool);
};

}  // namespace cb
