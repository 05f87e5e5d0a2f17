/*
 * Stops the battle clock when the offer opens and turns the player's tap into one published yes or
 * no. Opened resets the flags, looks up the managers and fills in the slider and the price. A
 * revive tap spends an injection at once, or goes through a gem check and a confirmation popup.
 * Both ways to pay end in CompleteRevivalAsync, which restores time, publishes and hides, in that
 * order. _isButtonClicked locks both buttons from the first tap until a refusal, a cancel or the
 * closing frees them, while _isGivingUp and _timeRestored tell Closed whether the clock is still
 * its to restart.
 */
#include "modes/ark/ui/result/ark_game_retry_ui.h"

#include "battle/enemies/snake/snake_messages.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/signals/message_broker.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(ArkGameRetryUI, "_progressSlider", "_stopRateText", "_revivalIcon", "_revivalButtonText",
                "_revivalDescText", "_currencyPanel", "_currencyCountText", "_marineAnimator");

namespace {

constexpr const char* kRespawnState = "Respawn_Start";
constexpr const char* kInjectionIcon = "Sprites/Currency/Ark_Revival_Injection_Icon";
constexpr const char* kGemIcon = "Sprites/Currency/Gem_Icon";
constexpr float kWhole = 100;

// The click has to sound while the time scale is 0, hence the unscaled call. Nobody waits for it
// to finish.
void PlayClick() { AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget(); }

}  // namespace

EArkRevivalType ArkGameRetryUI::DetermineRevivalType(int32_t injectionsHeld) {
    return injectionsHeld >= 1 ? EArkRevivalType::ArkRevivalInjection : EArkRevivalType::GemPurchase;
}

// ---------------------------------------------------------------- opening

void ArkGameRetryUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    ArkUi::Bind(_revivalButton, this, [this] { OnRevivalButtonClicked(); });
    ArkUi::Bind(_giveUpButton, this, [this] { OnGiveUpClicked(); });
}

void ArkGameRetryUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The same screen object may be opened again. A _published left true would make Publish drop
    // the new answer, and a stale _timeRestored or _isGivingUp would keep Closed from starting the
    // clock.
    _isButtonClicked = _isGivingUp = _published = _timeRestored = false;
    // From here on scaled time does not advance, so the slider tween and the respawn wait below
    // both run on real time.
    engine::Time::SetScale(0);
    if (auto ark = Managers::Find<ArkManager>()) ark->HideAutoOverlayForcefully();
    _uiManager = UIManager::Find();
    _currencyManager = Managers::Find<CurrencyManager>();
    _stageManager = Managers::Find<StageManager>();
    ShowProgressAsync();
    // The choice is stored, so the tap charges what the screen showed. No currency manager counts
    // as 0 injections held, which gives the gem offer.
    _currentRevivalType = DetermineRevivalType(
        _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::Ark_Revival_Injection) : 0);
    UpdateRevivalUI();
}

// How much of the snakes was destroyed, filled in on the slider from empty.
void ArkGameRetryUI::ShowProgressAsync() {
    // The stage manager gives the share of the body that is left. With 35 left, destroyed is 65:
    // the slider runs to 0.65 and the text reads 65%. Without a stage manager both show 0.
    const float destroyed = _stageManager ? kWhole - _stageManager->GetSnakeBodyPercentage() : 0;
    if (_progressSlider) {
        _progressSlider->SetValue(0, false);
        // A tween from an earlier opening would write to the same slider as the new one.
        if (_progressTween) _progressTween->Kill();
        // The lambdas hold the slider's own Ref and test it on each call, so an empty one reads as
        // 0 and is not written to.
        engine::Ref<engine::Slider> slider = _progressSlider;
        // The tween must be unscaled: at time scale 0 a scaled one would leave the slider empty.
        _progressTween = engine::Tweens::To<float>(
                             this, [slider] { return slider ? slider->value : 0.0f; },
                             [slider](const float& v) {
                                 if (slider) slider->SetValue(v, false);
                             },
                             destroyed / kWhole, kProgressSeconds)
                             ->SetEase(engine::Ease::OutCubic)
                             ->SetUnscaled(true);
    }
    // The text gets the final figure at once, rounded to a whole number by N0, while the slider is
    // still filling.
    ArkUi::Write(
        _stopRateText,
        engine::Compose("{0} {1:N0}%", LocalizationManager::GetLocalizedText("revival_04"), destroyed));
}

void ArkGameRetryUI::UpdateRevivalUI() {
    ArkUi::Write(_revivalDescText, LocalizationManager::GetLocalizedText("revival_02"));
    const bool injection = _currentRevivalType == EArkRevivalType::ArkRevivalInjection;
    if (_revivalIcon) _revivalIcon->SetSprite(injection ? kInjectionIcon : kGemIcon);
    // The panel holds the count of injections, which means nothing when the price is in gems.
    ArkUi::Show(_currencyPanel, injection);
    if (injection) {
        const int32_t held =
            _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::Ark_Revival_Injection) : 0;
        const CurrencyDataSO* row =
            _currencyManager ? _currencyManager->GetCurrencyData(ECurrencyType::Ark_Revival_Injection)
                             : nullptr;
        ArkUi::Write(_revivalButtonText, row ? LocalizationManager::GetLocalizedText(row->currencyName) : "");
        ArkUi::Write(_currencyCountText, std::to_string(held));
    } else {
        ArkUi::Write(
            _revivalButtonText,
            engine::Compose("{0} x{1}", LocalizationManager::GetLocalizedText("gem_name"), RevivalGemCost));
    }
}

// ---------------------------------------------------------------- the answers

void ArkGameRetryUI::OnRevivalButtonClicked() {
    if (_isButtonClicked) return;
    _isButtonClicked = true;
    PlayClick();
    if (_currentRevivalType == EArkRevivalType::ArkRevivalInjection) {
        // The spend comes first and its result decides: only true starts the revive. A refusal or
        // a missing manager publishes nothing.
        if (_currencyManager &&
            _currencyManager->ModifyCurrency(ECurrencyType::Ark_Revival_Injection, -1, false, true))
            CompleteRevivalAsync().Forget();
        else
            OnSpendRefused();
        return;
    }
    // With 19 gems the shop opens instead of the confirmation. The lock is freed right away,
    // because nothing here waits for the shop to close and the player has to be able to tap again.
    if (!_currencyManager || _currencyManager->GetCurrency(ECurrencyType::Gem) < RevivalGemCost) {
        ScreenRegistry::ShowByName("GemShopPopup");
        _isButtonClicked = false;
        return;
    }
    // The lock stays on while the popup is up. Confirming leads to the spend, cancelling frees the
    // buttons.
    ShowPurchaseConfirmation();
}

void ArkGameRetryUI::ShowPurchaseConfirmation() {
    // The popup's callbacks may run after this screen is gone, so they hold a Ref and test it
    // instead of using this.
    engine::Ref<ArkGameRetryUI> self(this);
    ConfirmPopupUI::ShowConfirmPopup(
        LocalizationManager::GetLocalizedTextFormat("ark_revival_purchase_confirm", RevivalGemCost),
        LocalizationManager::GetLocalizedText("confirm"), LocalizationManager::GetLocalizedText("cancel"),
        [self] {
            if (self) self->OnPurchaseConfirmed();
        },
        [self] {
            if (self) self->_isButtonClicked = false;
        },
        {ECurrencyType::Gem});
}

void ArkGameRetryUI::OnPurchaseConfirmed() {
    // The balance was checked before the popup opened and may have changed since, so the result of
    // this spend is what counts.
    if (_currencyManager &&
        _currencyManager->ModifyCurrency(ECurrencyType::Gem, -RevivalGemCost, false, true))
        CompleteRevivalAsync().Forget();
    else
        OnSpendRefused();
}

void ArkGameRetryUI::OnSpendRefused() {
    _isButtonClicked = false;
    // The count is read afresh, so an injection offer turns into the gem offer if none is left.
    _currentRevivalType = DetermineRevivalType(
        _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::Ark_Revival_Injection) : 0);
    UpdateRevivalUI();
}

engine::Task<> ArkGameRetryUI::CompleteRevivalAsync() {
    try {
        // Both prices come through here, so the manager is told of a gem revive too.
        if (auto ark = Managers::Find<ArkManager>()) ark->UseArkRevivalInjection();
        const ArkStageDataSO* row = _stageManager ? _stageManager->CurrentArkStageData() : nullptr;
        AnalyticsEventLogger::LogEvent(
            AnalyticsEventParams("ark_stage_revive")
                .WithAttributionAction("ArkStageRevive")
                .WithAttributionLabel("ArkStageRevive")
                .WithParameter("stage_id", row ? row->stageID : 0)
                .WithParameter("revive_type", engine::EnumName(_currentRevivalType))
                .WithParameter("mode", std::string("ark")));
        if (_marineAnimator) {
            _marineAnimator->Play(kRespawnState);
            // A scaled wait would not end while the clock is stopped. Destroying the screen
            // cancels the wait, and the cancellation is swallowed below without a warning.
            co_await engine::RealDelay(kRespawnSeconds, DestroyToken());
        }
        // Time comes back before the answer: the snakes' push-back stops it again and restores it
        // when it ends, so the closing below must not restart the battle in the middle of the push.
        GameSpeedConstants::RestoreTimeScale();
        _timeRestored = true;
        Publish(true);
        HideScreen();
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& error) {
        engine::Log::Warn("the Ark revive did not complete: {}", error.what());
        if (!_published) _isButtonClicked = false;
    }
}

void ArkGameRetryUI::OnGiveUpClicked() {
    if (_isButtonClicked) return;
    _isButtonClicked = true;
    // This has to be set before HideScreen, since Closed reads it to leave the clock stopped.
    _isGivingUp = true;
    PlayClick();
    Publish(false);
    HideScreen();
}

void ArkGameRetryUI::Publish(bool revival) {
    // The first answer of an opening wins; a later call sends nothing.
    if (_published) return;
    _published = true;
    engine::MessageBroker::Publish(OnClickArkRevival{revival});
}

void ArkGameRetryUI::HideScreen() {
    if (_uiManager) _uiManager->Hide<ArkGameRetryUI>();
}

// ---------------------------------------------------------------- closing

void ArkGameRetryUI::Closed(const UIParams& params) {
    // A close without either answer must still restart the clock, or the battle would stay at time
    // scale 0. The check below does that and skips it once a revive has restored time.
    _isButtonClicked = false;
    // After a give-up time stays stopped for the game-over flow and the result screen.
    if (!_isGivingUp && !_timeRestored) GameSpeedConstants::RestoreTimeScale();
    UIBase::Closed(params);
}

void ArkGameRetryUI::OnDestroy() {
    if (_progressTween) _progressTween->Kill();
    engine::Tweens::Kill(this);
    _isButtonClicked = false;
}

}  // namespace cb
