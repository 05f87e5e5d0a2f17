/*
 * Fills one row from a unit type, its damage record and its selection count. SetupUnitStats stores
 * its four inputs first and the refresh steps then read only those fields, so their order among
 * themselves does not matter. Each step returns early when its widget or data is not set, which
 * lets a template leave parts out. The static rules hold the arithmetic and touch no widget, so
 * they can be called without a row.
 */
#include "battle/screens/unit_stats_display_component.h"

#include <algorithm>

#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/screen_text.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"

namespace cb {

REGISTER_COMPONENT(UnitStatsDisplayComponent, "_unitIcon", "_rankIcon", "_totalDamageText", "_dpsText",
                   "_rankBackground", "_selectionStatusImage");

namespace {

// Zero-based, so a sprite list needs at least five entries before this index can be used.
constexpr int kFifthMarker = 4;

// The sprite loaded through the resource cache, or none.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    auto resources = Managers::Find<ResourceManager>();
    return resources && !path.empty() ? resources->LoadResource<Sprite>(path) : nullptr;
}

}  // namespace

// The enumerator's name becomes the file name, so renaming one changes the path that is looked up.
// Types outside the list give an empty path, which LoadSprite turns into no sprite.
std::string UnitStatsDisplayComponent::UnitIconPath(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
        case EUnitType::Turret:
        case EUnitType::Archon:
        case EUnitType::DrFrost:
        case EUnitType::Marauder:
        case EUnitType::Templer:
        case EUnitType::Dragoon:
        case EUnitType::Vessel:
        case EUnitType::Carrier:
        case EUnitType::Bunker:
        case EUnitType::Ninja:
        case EUnitType::Thor:
        case EUnitType::AirMan:
            return "Sprites/Units/" + engine::EnumName(unitType);
        default:
            return {};
    }
}

int UnitStatsDisplayComponent::GetCurrentRank(int32_t totalSelections, bool isArkMode) {
    // Each full group of four adds a rank to a start of 1: 3 selections give 1, 4 give 2 and 9
    // give 3. At 12 the sum is 4, which ark mode keeps and other modes cut to 3.
    const int steps = std::max(0, totalSelections / kSelectionsPerRank);
    const int rank = steps + 1;
    return isArkMode ? rank : std::min(rank, kMaxRankOutsideArk);
}

int UnitStatsDisplayComponent::SelectionMarkerIndex(int32_t totalSelections, bool isArkMode, int count,
                                                    bool fifthSet) {
    // The remainder picks the marker, so 6 selections give index 2. The clamp keeps a short list
    // in range, and count must be at least 1 for its bounds to be in order.
    int index = std::clamp(totalSelections % kSelectionsPerRank, 0, count - 1);
    // Outside ark mode, full groups from 12 on (12, 16, 20) take the fifth marker instead of index
    // 0; 13 is back at index 1.
    if (!isArkMode && totalSelections >= kFifthMarkerFrom && totalSelections % kSelectionsPerRank == 0 &&
        count > kFifthMarker && fifthSet)
        index = kFifthMarker;
    return index;
}

std::string UnitStatsDisplayComponent::FormatDamage(float value) {
    return ScreenText::CompactNumber(value, "{0:F0}");
}
std::string UnitStatsDisplayComponent::FormatRate(float value) {
    return ScreenText::CompactNumber(value, "{0:F1}");
}

void UnitStatsDisplayComponent::SetupUnitStats(EUnitType unitType, std::shared_ptr<UnitDamageStats> stats,
                                               int32_t totalSelections, bool isArkMode) {
    _unitType = unitType;
    _stats = std::move(stats);
    _totalSelections = totalSelections;
    _isArkMode = isArkMode;
    RefreshUnitIcon();
    RefreshRank();
    RefreshSelectionMarker();
    RefreshDamage();
}

void UnitStatsDisplayComponent::RefreshUnitIcon() {
    if (!_unitIcon) return;
    auto sprite = LoadSprite(UnitIconPath(_unitType));
    if (!sprite) return;
    _unitIcon->SetSprite(sprite->path);
    _unitIcon->color = engine::Color::White();
}

void UnitStatsDisplayComponent::RefreshRank() {
    if (!_rankIcon) return;
    auto sprite = LoadSprite(ScreenLinks::RankIconPath(GetCurrentRank(_totalSelections, _isArkMode)));
    // The badge is hidden when no sprite loads, whereas the portrait keeps the picture it had.
    _rankIcon->GetNode()->SetActive(sprite != nullptr);
    if (sprite) _rankIcon->SetSprite(sprite->path);
}

void UnitStatsDisplayComponent::RefreshSelectionMarker() {
    if (!_selectionStatusImage || _selectionStatusSprites.empty()) return;
    _selectionStatusImage->GetNode()->SetActive(true);
    const int count = static_cast<int>(_selectionStatusSprites.size());
    const bool fifthSet = count > kFifthMarker && !_selectionStatusSprites[kFifthMarker].empty();
    const int index = SelectionMarkerIndex(_totalSelections, _isArkMode, count, fifthSet);
    const std::string& sprite = _selectionStatusSprites[static_cast<size_t>(index)];
    if (!sprite.empty()) _selectionStatusImage->SetSprite(sprite);
}

void UnitStatsDisplayComponent::RefreshDamage() {
    if (!_stats) return;
    if (_totalDamageText) _totalDamageText->SetText(FormatDamage(_stats->TotalDamage));
    if (_dpsText) _dpsText->SetText(FormatRate(_stats->DamagePerSecond));
}

}  // namespace cb
