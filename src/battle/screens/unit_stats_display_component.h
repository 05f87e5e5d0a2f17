// One row of a unit's battle record: its portrait, the rank badge and the selection marker that
// its chosen cards earn, its total damage and its damage per second. The pause screen, the result
// screen and the stage clear list make these rows from a template and fill each once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct UnitDamageStats;

class UnitStatsDisplayComponent : public engine::Component {
public:
    static constexpr int kSelectionsPerRank = 4;
    static constexpr int kMaxRankOutsideArk = 3;
    static constexpr int kFifthMarkerFrom = 12;

    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiImage> _rankIcon;
    engine::Ref<engine::UiText> _totalDamageText;
    engine::Ref<engine::UiText> _dpsText;
    engine::Ref<engine::UiImage> _rankBackground;
    engine::Ref<engine::UiImage> _selectionStatusImage;
    std::vector<std::string> _selectionStatusSprites = std::vector<std::string>(5);
    FIELDS(_unitIcon, _rankIcon, _totalDamageText, _dpsText, _rankBackground, _selectionStatusImage,
           _selectionStatusSprites)

    void SetupUnitStats(EUnitType unitType, std::shared_ptr<UnitDamageStats> stats, int32_t totalSelections,
                        bool isArkMode);

    // The rules of the row, for the row and for tests.
    static std::string UnitIconPath(EUnitType unitType);
    static int GetCurrentRank(int32_t totalSelections, bool isArkMode);
    static int GetRankProgress(int32_t totalSelections) { return totalSelections % kSelectionsPerRank; }
    // The marker shown for a selection count among `count` marker sprites, the fifth only when set.
    static int SelectionMarkerIndex(int32_t totalSelections, bool isArkMode, int count, bool fifthSet);
    static std::string FormatDamage(float value);
    static std::string FormatRate(float value);

private:
    void RefreshUnitIcon();
    void RefreshRank();
    void RefreshSelectionMarker();
    void RefreshDamage();

    EUnitType _unitType{};
    std::shared_ptr<UnitDamageStats> _stats;
    int32_t _totalSelections = 0;
    bool _isArkMode = false;
};

}  // namespace cb
