/*
 * Offers the player a revive after a death and answers the battle with a single OnClickAdContinue
 * message. Opened stops time, reads how many revives were used and lets that number choose the
 * price: an advert first, an injection or gems later, and nothing on the first stage. A press
 * takes the _isDecided lock, pays, and runs CompleteAction, which plays the respawn, restores
 * time, publishes and hides the screen. Giving up publishes at once and leaves time stopped. The
 * flags _published and _timeRestored keep the message and the return of time from happening twice.
 */
#include "battle/screens/game_retry_ui.h"

#include "battle/enemies/snake/snake_messages.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/screen_links.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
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
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GameRetryUI, "progressSlider", "_adAliveIcon", "_adAliveText", "_adAliveRemainCount",
                "_stopRateText", "reviveDescText", "marineAnimator", "_revivePanel", "_reviveCurrencyText",
                "_vipBanner", "_vipBannerButton", "_vvipBanner", "_vvipBannerButton");

namespace {

constexpr const char* kRespawnState = "Respawn_Start";
constexpr const char* kAdPlacement = "retry_ad";
constexpr float kWhole = 100;

bool InRaceTower() { return SceneManager::GameModeNow() == GameModeType::RaceTower; }

// Gives 0 when there is no scene manager.
int32_t CurrentStageId() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->SelectedStageID : 0;
}

void Show(const engine::Ref<engine::Button>& button, bool visible) {
    if (button) button->GetNode()->SetActive(visible);
}

}  // namespace

// The race tower grants one revive per battle: with none used 1 is left, with one used 0. Other
// modes count down from MaxReviveCount.
int32_t GameRetryUI::RevivesLeft(int32_t used, bool raceTower) {
    return (raceTower ? 1 : MaxReviveCount) - used;
}

// ---------------------------------------------------------------- opening

void GameRetryUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Both banners lead to the same screen. Old handlers are cleared before the new one is added,
    // so one press opens it once.
    for (const auto& button : {_vipBannerButton, _vvipBannerButton}) {
        if (!button) continue;
        button->onClick.Clear();
        button->OnClick(this, &GameRetryUI::OpenMembershipUI);
    }
    // The death count has not been read yet at this point, so Opened repeats the call once it has.
    UpdateMembershipBanners();
}

void GameRetryUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    WireButtons();
    // The same object can be opened for a later death. A _published left over from the last answer
    // would silently drop the next one, and a leftover _timeRestored would keep Closed from
    // restoring time.
    _isDecided = _isGivingUp = _published = _timeRestored = false;
    engine::Time::SetScale(0);
    // A death ends the tower's fast progress, whichever answer the player then gives.
    if (InRaceTower()) BattleModes::Of(GameModeType::RaceTower).ExitFastAutoProgress();
    // Has to come before the banners and the offer below, since both are chosen by
    // _currentAliveCount.
    ReadDeathCount(params);
    ShowProgress();
    if (marineAnimator) marineAnimator->Play("Down");
    UpdateMembershipBanners();
    ShowGameRetryUI().Forget();
    ScreenLinks::ShowRetryTutorialAsync().Forget();
}

void GameRetryUI::WireButtons() {
    // Runs at every opening, so earlier handlers are removed first; a button the layout lacks is
    // skipped.
    auto wire = [this](const engine::Ref<engine::Button>& button, void (GameRetryUI::*handler)()) {
        if (!button) return;
        button->onClick.Clear();
        button->OnClick(this, handler);
    };
    wire(_adAliveButton, &GameRetryUI::OnContinueAdButtonClicked);
    wire(_giveUpButton, &GameRetryUI::OnGiveUpClicked);
    wire(_freeAliveButton, &GameRetryUI::RetryForTutorial);
}

void GameRetryUI::ReadDeathCount(const UIParams& params) {
    // The death count arrives as the only parameter; a caller that sends none gets a first offer.
    if (const auto* count = params.Get<int32_t>(0))
        _currentAliveCount = *count;
    else if (const auto* asInt = params.Get<int>(0))
        _currentAliveCount = *asInt;
    else
        engine::Log::Error("the retry offer opened without the battle's death count");
}

// How far the snakes got, filled in on the slider from empty and told in the stop rate's text.
void GameRetryUI::ShowProgress() {
    auto stages = Managers::Find<StageManager>();
    // The stage manager tells how much of the snakes is left, and the bar shows the rest: with 35
    // left, progress is 65 and the slider runs to 0.65. Without a manager progress is 0 and the
    // bar stays empty.
    const float progress = stages ? kWhole - stages->GetSnakeBodyPercentage() : 0;
    if (progressSlider) {
        progressSlider->SetValue(0, false);
        // A tween from an earlier opening would pull the same slider toward its old value.
        if (_progressTween) _progressTween->Kill();
        // The callbacks hold their own reference and test it on every step, so the slider may
        // disappear while the tween runs.
        engine::Ref<engine::Slider> slider = progressSlider;
        // Runs unscaled because Opened has set the time scale to 0; on game time the bar would
        // never move.
        _progressTween = engine::Tweens::To<float>(
                             this, [slider] { return slider ? slider->value : 0.0f; },
                             [slider](const float& v) {
                                 if (slider) slider->SetValue(v, false);
                             },
                             progress / kWhole, kProgressSeconds)
                             ->SetEase(engine::Ease::OutCubic)
                             ->SetUnscaled(true);
    }
    // This text is given the share still left, not the progress: 35 in the example above, and 100
    // without a stage manager.
    if (_stopRateText)
        _stopRateText->SetText(engine::Compose("{0} {1}%",
                                               LocalizationManager::GetLocalizedText("revival_04"),
                                               TextUtility::SnakeDestroyedPercent(kWhole - progress)));
}

engine::Task<> GameRetryUI::ShowGameRetryUI() {
    // The first stage shows just the free button, the others the paid one and the way out.
    const bool firstStage = CurrentStageId() == kFirstStageId;
    Show(_freeAliveButton, firstStage);
    Show(_adAliveButton, !firstStage);
    Show(_giveUpButton, !firstStage);
    if (_adAliveRemainCount) _adAliveRemainCount->GetNode()->SetActive(!firstStage);
    // The free button goes through RetryForTutorial, which does not look at _currentReviveType, so
    // no price has to be chosen here.
    if (firstStage) co_return;

    if (_adAliveRemainCount)
        _adAliveRemainCount->SetText(engine::Compose("{0} : x{1}",
                                                     LocalizationManager::GetLocalizedText("revival_05"),
                                                     RevivesLeft(_currentAliveCount, InRaceTower())));
    // The panel with the injection count matters only for the paid revives, from the second death
    // on.
    if (_revivePanel) _revivePanel->SetActive(_currentAliveCount > 0);

    // The count is of revives already used: 0 asks for an advert, 1 and 2 for a payment. Any other
    // number leaves icon, texts and revive type as they were.
    if (_currentAliveCount == 0)
        ShowAdRevive();
    else if (_currentAliveCount == 1 || _currentAliveCount == 2)
        ShowPaidRevive();
}

// The first revive of a battle is paid for with an ad, its icon as the player's ad removal gives it.
void GameRetryUI::ShowAdRevive() {
    // Decides where the next press of the continue button leads. Ad removal changes only the icon
    // here; the press still goes to ContinueByAdvert.
    _currentReviveType = ECurrentReviveType::AD;
    auto membership = Managers::Find<MembershipManager>();
    if (_adAliveIcon)
        _adAliveIcon->SetSprite(membership && membership->HasAdRemoval() ? "Sprites/Ad/icon_ad"
                                                                         : "Sprites/Ad/icon_ad1");
    if (_adAliveText) _adAliveText->SetText(LocalizationManager::GetLocalizedText("revival_01"));
    if (reviveDescText) reviveDescText->SetText(LocalizationManager::GetLocalizedText("revival_02"));
}

// The later ones are paid: with a revival injection when the player has one, with gems otherwise.
void GameRetryUI::ShowPaidRevive() {
    auto wallet = Managers::Find<CurrencyManager>();
    // One injection is enough and is preferred over gems: with 2 the panel reads "2" and the
    // revive costs an injection, with 0 the gem price is shown. A missing wallet counts as having
    // none.
    const int32_t injections = wallet ? wallet->GetCurrency(ECurrencyType::Revival_Injection) : 0;
    _currentReviveType = injections >= 1 ? ECurrentReviveType::REVIVAL_COIN : ECurrentReviveType::DIA;
    if (_reviveCurrencyText) _reviveCurrencyText->SetText(std::to_string(injections));
    const bool injection = _currentReviveType == ECurrentReviveType::REVIVAL_COIN;
    if (_adAliveIcon)
        _adAliveIcon->SetSprite(injection ? "Sprites/Currency/Revival_Injection_Icon"
                                          : "Sprites/Currency/Gem_Icon");
    if (reviveDescText) reviveDescText->SetText(LocalizationManager::GetLocalizedText("revival_09"));
    if (_adAliveText)
        _adAliveText->SetText(injection ? LocalizationManager::GetLocalizedText("revival_Injection_name")
                                        : engine::Compose("{0} x{1}",
                                                          LocalizationManager::GetLocalizedText("gem_name"),
                                                          ReviveDiaCost));
}

void GameRetryUI::UpdateMembershipBanners() {
    // Both are hidden first, so that at most one shows afterwards, even when the count has changed
    // since the last call.
    if (_vipBanner) _vipBanner->SetActive(false);
    if (_vvipBanner) _vvipBanner->SetActive(false);
    auto membership = Managers::Find<MembershipManager>();
    const bool vip = membership && membership->HasVIP();
    const bool vvip = membership && membership->HasVVIP();
    // The first death advertises the VVIP membership, later ones the VIP, and only to a player who
    // lacks that one. A missing membership manager counts as having neither, so the banner shows.
    if (_currentAliveCount == 0) {
        if (_vvipBanner) _vvipBanner->SetActive(!vvip);
    } else if (_vipBanner) {
        _vipBanner->SetActive(!vip);
    }
}

void GameRetryUI::OpenMembershipUI() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    ScreenRegistry::ShowByName("MembershipUI");
}

// ---------------------------------------------------------------- the three answers

void GameRetryUI::OnContinueAdButtonClicked() {
    // Locks out a second press while an advert or the respawn animation is running; without it the
    // player could pay twice for one revive.
    if (_isDecided) return;
    _isDecided = true;
    switch (_currentReviveType) {
        case ECurrentReviveType::AD:
            ContinueByAdvert();
            return;
        case ECurrentReviveType::REVIVAL_COIN:
            ContinueByRevivalCoin();
            return;
        case ECurrentReviveType::DIA:
            ContinueByGems();
            return;
        case ECurrentReviveType::Tutorial:
            // This button does not answer the tutorial's revive, so the lock is given back and
            // nothing is published.
            _isDecided = false;
            return;
    }
}

// Each way to continue either starts it or takes the decision back, so the button can be pressed
// again.
void GameRetryUI::ContinueByAdvert() {
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) {
        _isDecided = false;
        return;
    }
    // An advert can end after the screen is gone. The reference then tests false and the callback
    // does nothing.
    engine::Ref<GameRetryUI> self(this);
    adverts->ShowRewardedAd(
        kAdPlacement,
        [self] {
            if (self) self->OnAdCompleted();
        },
        [self] {
            // No revive without a finished advert: the lock opens and the offer stands as before.
            if (self) self->_isDecided = false;
        });
}

void GameRetryUI::ContinueByRevivalCoin() {
    auto wallet = Managers::Find<CurrencyManager>();
    // The kind of payment was chosen on opening, so the balance is looked up again at the moment
    // of paying.
    if (!wallet || wallet->GetCurrency(ECurrencyType::Revival_Injection) < 1) {
        _isDecided = false;
        return;
    }
    wallet->SpendCurrency(ECurrencyType::Revival_Injection, 1, true);
    CompleteAction(ECurrentReviveType::REVIVAL_COIN, false).Forget();
}

void GameRetryUI::ContinueByGems() {
    auto wallet = Managers::Find<CurrencyManager>();
    // A balance equal to the price is enough and leaves 0. With less, the gem shop opens and the
    // lock is released, so the player can buy gems and press again.
    if (!wallet || wallet->GetCurrency(ECurrencyType::Gem) - ReviveDiaCost < 0) {
        ScreenRegistry::ShowByName("GemShopPopup");
        _isDecided = false;
        return;
    }
    wallet->SpendCurrency(ECurrencyType::Gem, ReviveDiaCost, true);
    CompleteAction(ECurrentReviveType::DIA, false).Forget();
}

// The lock taken by the press is still held here, so nothing else can have answered in the
// meantime.
void GameRetryUI::OnAdCompleted() { CompleteAction(ECurrentReviveType::AD, false).Forget(); }

void GameRetryUI::RetryForTutorial() {
    if (_isDecided) return;
    _isDecided = true;
    CompleteAction(ECurrentReviveType::Tutorial, true).Forget();
}

engine::Task<> GameRetryUI::CompleteAction(ECurrentReviveType reviveType, bool isTutorial) {
    try {
        // The current revive is counted in: at the second death _currentAliveCount is 1, and both
        // the event and LastRevivalCount get 2.
        AnalyticsEventLogger::LogEvent(AnalyticsEventParams("stage_revive")
                                           .WithAttributionAction("StageRevive")
                                           .WithAttributionLabel("StageRevive")
                                           .WithParameter("stage_id", CurrentStageId())
                                           .WithParameter("revive_type", engine::EnumName(reviveType))
                                           .WithParameter("revive_count", _currentAliveCount + 1));
        if (auto player = Managers::Find<PlayerDataManager>())
            player->LastRevivalCount = _currentAliveCount + 1;
        if (marineAnimator) marineAnimator->Play(kRespawnState);
        // Waits in real time, as game time is stopped. If the screen is destroyed meanwhile, the
        // token cancels the wait, and the task ends quietly without publishing.
        co_await engine::RealDelay(kRespawnSeconds, DestroyToken());
        // Time comes back before the message: the snakes' push-back stops it again and restores it
        // when it ends, so the closing below must not restart the battle in the middle of the push.
        GameSpeedConstants::RestoreTimeScale();
        // Tells Closed that time is already back and must be left alone.
        _timeRestored = true;
        // The message carries the count as it was received, without the one added for the event
        // above.
        Publish(true, isTutorial, _currentAliveCount);
        if (auto ui = UIManager::Find()) ui->Hide<GameRetryUI>();
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& error) {
        // The offer stays open and can still be answered: a stuck lock would leave the battle frozen.
        engine::Log::Warn("the revive did not complete: {}", error.what());
        // Once the message is out the battle has its answer, so the lock stays shut even if hiding
        // the screen failed.
        if (!_published) _isDecided = false;
    }
}

void GameRetryUI::OnGiveUpClicked() {
    if (_isDecided) return;
    _isDecided = true;
    // Must be set before Hide, because Closed reads it to decide whether time stays stopped.
    _isGivingUp = true;
    Publish(false, false, 0);
    if (auto ui = UIManager::Find()) ui->Hide<GameRetryUI>();
}

void GameRetryUI::Publish(bool retry, bool isTutorial, int32_t reviveCount) {
    if (_published) return;
    // Set before the message goes out, so that a second answer given while subscribers are still
    // handling the first is dropped too.
    _published = true;
    OnClickAdContinue message;
    message.Retry = retry;
    message.IsTutorial = isTutorial;
    message.ReviveCount = reviveCount;
    engine::MessageBroker::Publish(message);
}

// ---------------------------------------------------------------- closing

void GameRetryUI::Closed(const UIParams& params) {
    // After a give-up time stays stopped for the game-over flow.
    if (!_isGivingUp && !_timeRestored) GameSpeedConstants::RestoreTimeScale();
    // Comes after the test above, which needs _isGivingUp; clearing it earlier would restart time
    // after a give-up.
    UnlockAll();
    UIBase::Closed(params);
}

void GameRetryUI::UnlockAll() {
    // Leaves _published and _timeRestored alone; they hold until the next Opened, so a late call
    // cannot answer a closed offer again.
    _isDecided = false;
    _isGivingUp = false;
}

void GameRetryUI::OnDestroy() {
    // Covers a screen destroyed while the bar is still filling. Time is not restored here; that
    // belongs to CompleteAction and Closed.
    if (_progressTween) _progressTween->Kill();
    engine::Tweens::Kill(this);
    UnlockAll();
}

}  // namespace cb
