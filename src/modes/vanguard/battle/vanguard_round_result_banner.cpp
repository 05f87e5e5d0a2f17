/*
 * Plays the result banner while OnRoundDecidedAsync holds the game clock at 0, which is why the
 * animator runs unscaled and the waits count real time. ShowRoundResultAsync is given the totals
 * after the round, shows the score from before it, raises the winner's side part-way through and
 * then hides the node. The caller awaits it before it sets up the next round.
 */
#include "modes/vanguard/battle/vanguard_round_result_banner.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(VanguardRoundResultBanner, "_animator");

void VanguardRoundResultBanner::Awake() {
    if (_animator) _animator->unscaledTime = true;
    GetNode()->SetActive(false);
}

engine::Task<> VanguardRoundResultBanner::ShowRoundResultAsync(int32_t, bool selfWon, int32_t selfScore,
                                                               int32_t opponentScore) {
    GetNode()->SetActive(true);
    if (_animator) _animator->unscaledTime = true;
    // Only the winner's side is taken back by one: a win that makes it 2-1 opens on 1-1 and then
    // changes to 2-1.
    const int32_t selfBefore = selfWon ? std::max(selfScore - 1, 0) : std::max(selfScore, 0);
    const int32_t opponentBefore = selfWon ? std::max(opponentScore, 0) : std::max(opponentScore - 1, 0);
    if (_selfScoreText) _selfScoreText->SetText(std::to_string(selfBefore));
    if (_opponentScoreText) _opponentScoreText->SetText(std::to_string(opponentBefore));
    if (_animator) {
        _animator->ResetTrigger("Win");
        _animator->ResetTrigger("Lose");
        _animator->SetTrigger(selfWon ? "Win" : "Lose");
    }
    const int delay = engine::WholeMilliseconds(_scoreChangeDelay);
    co_await engine::RealDelayMs(delay);
    if (selfWon && _selfScoreText) _selfScoreText->SetText(std::to_string(selfScore));
    if (!selfWon && _opponentScoreText) _opponentScoreText->SetText(std::to_string(opponentScore));
    // With the defaults, 500 of 1500 ms have passed and 1000 remain. A change delay as long as the
    // animation leaves nothing, and the banner hides at once.
    const int rest = engine::WholeMilliseconds(_animationDuration - _scoreChangeDelay);
    if (rest >= 1) co_await engine::RealDelayMs(rest);
    GetNode()->SetActive(false);
}

}  // namespace cb
