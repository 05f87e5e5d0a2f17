// The HUD's damage counters of the punch king and guild raid modes: each new total is counted up
// to on real time, from the number already shown.
#include "battle/mode/battle_modes.h"
#include "battle/mode/mode_events.h"
#include "battle/screens/game_ui.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {

// A count-up of a 64-bit total, stepped in double so that large totals stay exact enough.
engine::Tween* CountUp(const engine::Object* target, int64_t from, int64_t to, float duration,
                       std::function<void(int64_t)> onStep) {
    // The running value is shared by the getter and the setter, which both outlive this function,
    // so it sits on the heap and is freed with the last of them.
    auto value = std::make_shared<double>(static_cast<double>(from));
    engine::Tween* tween = engine::Tweens::To<double>(
        target, [value] { return *value; },
        [value, onStep](const double& v) {
            *value = v;
            // The cast cuts the fraction off, so 937.5 is shown as 937 and a rising count never
            // runs ahead of its value.
            onStep(static_cast<int64_t>(v));
        },
        static_cast<double>(to), duration);
    // OutQuart covers most of the way early: from 0 to 1000, half the duration already gives 1000
    // * (1 - 0.5^4) = 937.5. Unscaled time keeps the pace the same at every game speed.
    tween->SetEase(engine::Ease::OutQuart)->SetUnscaled(true);
    return tween;
}

}  // namespace

// Sets the counter, the clock and the speed for a new run; it does nothing outside the mode or
// when the mode's data is absent.
void GameUI::HandlePunchKingGameStart() {
    if (!_isPunchKingMode) return;
    const BattleMode& punchKing = BattleModes::Of(GameModeType::PunchKing);
    if (!punchKing.IsPresent()) return;
    // Both totals go back together: the displayed one is where the next count-up starts, the
    // target is what the record check reads.
    _punchKingDisplayedDamage = _punchKingTargetDamage = 0;
    if (_punchKingPointText) _punchKingPointText->SetText("0");
    _gameElapsedTime = 0;
    SetCountdownMode(static_cast<float>(punchKing.TimeLimitSeconds()));
    // Puts the time scale back to the player's chosen speed for the run.
    engine::Time::SetScale(_userSelectedSpeed);
}

void GameUI::HandlePunchKingDamageUpdated(const PunchKingDamageEventData& data) {
    if (!_isPunchKingMode || !_punchKingPointText) return;
    // The running count-up goes first, or two tweens would write the same number. The new one
    // starts from what is on screen: at 600 on the way to 1000, a total of 1500 counts from 600 to
    // 1500.
    KillPunchKingCountUp();
    // Stored before the tween steps, because ShowPunchKingDamage reads it at each step.
    _punchKingTargetDamage = data.TotalDamage;
    _punchKingDamageTween = CountUp(this, _punchKingDisplayedDamage, data.TotalDamage,
                                    PUNCHKING_DAMAGE_UPDATE_DURATION, [this](int64_t shown) {
                                        _punchKingDisplayedDamage = shown;
                                        ShowPunchKingDamage();
                                    });
}

// The number is the one counted so far, but the record is judged on the target, so the record text
// appears as soon as the real total beats a best and not when the count reaches it. Beating either
// the day's or the week's best is enough.
void GameUI::ShowPunchKingDamage() {
    if (!_punchKingPointText) return;
    std::string text = engine::Compose("{0:N0}", _punchKingDisplayedDamage);
    const BattleMode& punchKing = BattleModes::Of(GameModeType::PunchKing);
    if (punchKing.IsPresent() && (_punchKingTargetDamage > punchKing.TodayBestDamage() ||
                                  _punchKingTargetDamage > punchKing.WeeklyBestDamage()))
        text += " - " + LocalizationManager::GetLocalizedText("PUNCHKING_NEW_RECORD");
    _punchKingPointText->SetText(text);
}

void GameUI::HandlePunchKingGameOver(const PunchKingGameOverEventData&) { KillPunchKingCountUp(); }

// Shares the text widget with the punch king mode, so the mode flag decides which handler may
// write to it. This counter has no record text and needs no stored target.
void GameUI::HandleGuildRaidDamageUpdated(const GuildRaidDamageEventData& data) {
    if (!_isGuildRaidMode || !_punchKingPointText) return;
    KillGuildRaidCountUp();
    _guildRaidDamageTween = CountUp(this, _guildRaidDisplayedDamage, data.TotalDamage,
                                    GUILDRAID_DAMAGE_UPDATE_DURATION, [this](int64_t shown) {
                                        _guildRaidDisplayedDamage = shown;
                                        // Checked again at each step, since the text may be gone
                                        // before the count-up ends.
                                        if (_punchKingPointText)
                                            _punchKingPointText->SetText(engine::Compose("{0:N0}", shown));
                                    });
}

// Clearing the handle makes a repeated call harmless and lets each update call this without asking
// whether a tween is running.
void GameUI::KillPunchKingCountUp() {
    if (_punchKingDamageTween) _punchKingDamageTween->Kill();
    _punchKingDamageTween = {};
}

void GameUI::KillGuildRaidCountUp() {
    if (_guildRaidDamageTween) _guildRaidDamageTween->Kill();
    _guildRaidDamageTween = {};
}

}  // namespace cb
