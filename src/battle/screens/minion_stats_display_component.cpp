/*
 * Fills one minion's entry in the battle statistics: icon, rarity frame, stars and damage figures.
 * Setup keeps the minion's id and its stats, then runs four independent refreshes that read them.
 * Each refresh skips its part when a widget or its data is absent, leaving there what was shown
 * before.
 */
#include "battle/screens/minion_stats_display_component.h"

#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/unit_stats_display_component.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_manager.h"

namespace cb {

REGISTER_COMPONENT(MinionStatsDisplayComponent, "_minionIcon", "_rarityBackground", "_totalDamageText",
                   "_dpsText");

void MinionStatsDisplayComponent::Setup(int32_t minionId, std::shared_ptr<MinionDamageStats> stats) {
    _minionId = minionId;
    _stats = std::move(stats);
    // The id and stats are kept even when there is no minion manager, but nothing is drawn then.
    if (!Managers::Find<MinionManager>()) return;
    RefreshIcon();
    RefreshRarity();
    RefreshStars();
    RefreshDamage();
}

void MinionStatsDisplayComponent::RefreshIcon() {
    if (!_minionIcon) return;
    const std::string path = ScreenLinks::MinionIconPath(_minionId);
    if (path.empty()) return;
    _minionIcon->SetSprite(path);
    // White leaves the sprite's own colours untinted, whatever colour the image had before.
    _minionIcon->color = engine::Color::White();
}

void MinionStatsDisplayComponent::RefreshRarity() {
    if (!_rarityBackground) return;
    const auto record = ScreenLinks::MinionSaveData(_minionId);
    std::optional<EMinionRarity> rarity;
    // An unlocked minion shows the rarity it has reached; a locked one, or one without a save
    // record, shows the rarity from the static data.
    if (record && record->isUnlocked)
        rarity = record->currentRarity;
    else
        rarity = ScreenLinks::MinionStaticRarity(_minionId);
    if (!rarity) return;
    const auto frame = ResourceUtility::GetMinionBGImage(*rarity);
    if (!frame) return;
    _rarityBackground->SetSprite(frame->path);
    _rarityBackground->color = engine::Color::White();
    // Enabled only once a frame has been found, so a failed lookup does not switch on an empty
    // background.
    _rarityBackground->SetEnabled(true);
}

void MinionStatsDisplayComponent::RefreshStars() {
    // Too few star images or a missing sprite leaves the whole row untouched rather than half
    // drawn.
    if (_starImages.size() < kMinStarImages || _starFillSprite.empty() || _starEmptySprite.empty()) return;
    const auto record = ScreenLinks::MinionSaveData(_minionId);
    // Ranks count from 0, so rank 0 lights one star and rank 2 lights three. Without a record one
    // star is lit.
    const int lit = record ? record->currentRank + 1 : 1;
    for (size_t i = 0; i < _starImages.size(); ++i) {
        auto& star = _starImages[i];
        if (!star) continue;
        star->GetNode()->SetActive(true);
        // A rank above the number of images simply lights them all.
        star->SetSprite(static_cast<int>(i) < lit ? _starFillSprite : _starEmptySprite);
    }
}

void MinionStatsDisplayComponent::RefreshDamage() {
    // Without stats the texts keep their content. The formatting is shared with the unit entries,
    // so both kinds of figures read alike.
    if (!_stats) return;
    if (_totalDamageText)
        _totalDamageText->SetText(UnitStatsDisplayComponent::FormatDamage(_stats->TotalDamage));
    if (_dpsText) _dpsText->SetText(UnitStatsDisplayComponent::FormatRate(_stats->DamagePerSecond));
}

}  // namespace cb
