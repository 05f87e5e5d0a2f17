/*
 * Fills two player cards, starts the winning or losing animation and keeps the caller waiting
 * until the clash is over. PlayAsync wakes the node, binds both cards and only then sets the
 * trigger, so the animation starts with the right players on show. The wait runs in real time, and
 * at its end the node goes back to sleep unless _deactivateAtEnd is off.
 */
#include "modes/vanguard/battle/vanguard_match_end_clash_cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/vanguard/vanguard_match.h"
#include "modes/vanguard/vanguard_tier_ladder.h"

namespace cb {

REGISTER_COMPONENT(VanguardClashCard, "_profileIcon", "_profileFrame", "_tierBadge", "_divisionText",
                   "_tintTargets");
REGISTER_COMPONENT(VanguardMatchEndClashCutscene, "_animator", "_selfCard", "_opponentCard");

// Null data leaves the card as it was. Images and texts that are not assigned are skipped one by
// one, so a card may lack some of them.
void VanguardClashCard::Bind(const VanguardDuelOpponent* data, int32_t score) {
    if (!data) return;
    RankingUIHelper::ShowNickname(_nameText.Get(), data->nickName, data->appliedPassType);
    if (_tierBadge)
        _tierBadge->SetSprite(VanguardTierUtil::GetTierSprite(static_cast<EVanguardTier>(data->tier)));
    // Negative counts are shown as zero: -3 gives "x0", 12 gives "x12".
    if (_divisionText) _divisionText->SetText(engine::Compose("x{0}", std::max(0, data->medalCount)));
    if (_scoreText) _scoreText->SetText(engine::Compose("x{0}", std::max(0, score)));
    // An icon id without a sprite keeps the picture the card already has; the frame below follows
    // the same rule.
    if (_profileIcon)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(data->profileIcon))
            _profileIcon->SetSprite(sprite->path);
    if (_profileFrame)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(data->profileFrame))
            _profileFrame->SetSprite(sprite->path);
}

void VanguardClashCard::SetTint(const engine::Color& colour) {
    for (const auto& target : _tintTargets)
        if (target) target->color = colour;
}

void VanguardMatchEndClashCutscene::Awake() {
    if (_animator) _animator->unscaledTime = true;
    GetNode()->SetActive(false);
}

engine::Task<> VanguardMatchEndClashCutscene::PlayAsync(VanguardDuelOpponent self,
                                                        VanguardDuelOpponent opponent, int32_t selfScore,
                                                        int32_t opponentScore, bool selfWon) {
    GetNode()->SetActive(true);
    if (_animator) _animator->unscaledTime = true;
    if (_selfCard) _selfCard->Bind(&self, selfScore);
    if (_opponentCard) _opponentCard->Bind(&opponent, opponentScore);
    if (_animator) {
        // Both triggers are cleared first, so that one left over from an earlier play cannot send
        // the animator to the wrong ending.
        _animator->ResetTrigger(WinTrigger);
        _animator->ResetTrigger(LoseTrigger);
        _animator->SetTrigger(selfWon ? WinTrigger : LoseTrigger);
    }
    // The seconds are rounded to whole milliseconds, 2.5 giving 2500. Zero or less skips the wait,
    // and the node may then go off at once.
    if (_clashDuration > 0)
        co_await engine::RealDelayMs(static_cast<int>(std::nearbyint(_clashDuration * 1000)));
    if (_deactivateAtEnd) GetNode()->SetActive(false);
}

}  // namespace cb
