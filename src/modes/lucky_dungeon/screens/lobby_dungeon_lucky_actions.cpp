// The lucky dungeon lobby's controls: the ticket purchase panel and its countdown, the start, the
// sweep, the rules, the achievements and the offers that the screen may bring up.
#include <string>

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "modes/lucky_dungeon/screens/lobby_dungeon_lucky_ui.h"
#include "modes/lucky_dungeon/screens/lucky_dungeon_quest_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/reforge_package_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr int kSecondsPerHour = 3600, kSecondsPerMinute = 60;

// Takes a text key, not the finished message; the lookup happens here.
void ToastKey(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default);
}

}  // namespace

// ---------------------------------------------------------------- simple controls

void LobbyDungeonLuckyUI::OnStageInfo() {
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    ScreenRegistry::ShowByName("StageInfoPopupUI", UIParams{_selectedStageID});
}

void LobbyDungeonLuckyUI::OnCancel() {
    // Set before the hide, so that the option already holds when the screen goes away. The hide in
    // GameStartAsync leaves it as it is.
    uiOptions.isDestroyOnHide = true;
    if (auto ui = UIManager::Find()) ui->Hide<LobbyDungeonLuckyUI>();
}

void LobbyDungeonLuckyUI::OnRules() {
    // Two pairs of heading and body, in this order: the standard rule, then the battle rule.
    ScreenRegistry::ShowByName(
        "RulePanelPopup",
        UIParams{UIText::Get("dungeon_standard_rule"), UIText::Get("dungeon_lucky_standard_rule_desc"),
                 UIText::Get("dungeon_battle_rule"), UIText::Get("dungeon_lucky_Battle_rule_desc")});
}

void LobbyDungeonLuckyUI::OnQuest() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<LuckyDungeonQuestPopup>();
}

void LobbyDungeonLuckyUI::OpenGemShopPopup() {
    // A screen type is open once: the shop already open stays as it is.
    ScreenRegistry::ShowByName("GemShopPopup");
}

// ---------------------------------------------------------------- the countdowns

std::string LobbyDungeonLuckyUI::RemainingTimeText() const {
    // The time is in seconds: 3725 becomes 01:02:05, from 3725 / 3600 = 1, 125 / 60 = 2 and 3725 %
    // 60 = 5. Without a time manager the text is 00:00:00.
    const int32_t s = _timeManager ? _timeManager->TodayRemainTime() : 0;
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", s / kSecondsPerHour,
                           s % kSecondsPerHour / kSecondsPerMinute, s % kSecondsPerMinute);
}

void LobbyDungeonLuckyUI::StartCountdown() {
    // Stopping first keeps a second call from leaving two loops that write the same text.
    StopCountdown();
    _countdownCts.emplace();
    CountdownAsync(_countdownCts->Token()).Forget();
}

void LobbyDungeonLuckyUI::StopCountdown() {
    // Cancelled before it is dropped: the loop holds a token of its own, and it is the cancel that
    // tells it to end.
    if (_countdownCts) _countdownCts->Cancel();
    _countdownCts.reset();
}

// Until the server day ends; then the tickets are read again, which the daily grant may have raised.
engine::Task<> LobbyDungeonLuckyUI::CountdownAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled() && _timeManager && _remainText) {
            // Tested before the text is written, so the loop ends here instead of showing
            // 00:00:00. It does not start again for the new day by itself.
            if (_timeManager->TodayRemainTime() < 1) {
                if (_currencyManager)
                    _remainingEntries.Set(_currencyManager->GetCurrency(ECurrencyType::LuckyDungeonEntrance));
                co_return;
            }
            _remainText->SetText(RemainingTimeText());
            co_await engine::DelayMs(kCountdownTickMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's countdown stopped: {}", error.what());
    }
}

void LobbyDungeonLuckyUI::StartConfirmCountdown() {
    // UpdateConfirmButton calls this each time purchases are found impossible, so an earlier loop
    // has to end before the new one starts.
    StopConfirmCountdown();
    _confirmButtonCountdownCts.emplace();
    ConfirmCountdownAsync(_confirmButtonCountdownCts->Token()).Forget();
}

void LobbyDungeonLuckyUI::StopConfirmCountdown() {
    if (_confirmButtonCountdownCts) _confirmButtonCountdownCts->Cancel();
    _confirmButtonCountdownCts.reset();
}

// At the day's end the button is evaluated again; a second's pause first, so that a clock that
// already reads zero while purchases stay impossible does not restart the countdown at once.
engine::Task<> LobbyDungeonLuckyUI::ConfirmCountdownAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled() && _timeManager && _confirmButtonText) {
            if (_timeManager->TodayRemainTime() < 1) {
                co_await engine::DelayMs(kCountdownTickMs, token);
                // This call may cancel and replace the very source this run was started from, so
                // the run returns right after it and leaves the button's text to the new state.
                UpdateConfirmButton();
                co_return;
            }
            _confirmButtonText->SetText(RemainingTimeText());
            co_await engine::DelayMs(kCountdownTickMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's purchase countdown stopped: {}", error.what());
    }
}

// ---------------------------------------------------------------- the purchase panel

void LobbyDungeonLuckyUI::OpenPurchasePanel() {
    if (!_luckyDungeonManager) return;
    // Filled before it is shown, so that the panel does not appear with old prices or counts.
    UpdatePurchasePanel();
    if (_buyPanel) _buyPanel->SetActive(true);
}

void LobbyDungeonLuckyUI::ClosePurchasePanel() {
    // Ends the loop that would go on writing to the button of a closed panel.
    StopConfirmCountdown();
    if (_buyPanel) _buyPanel->SetActive(false);
}

void LobbyDungeonLuckyUI::UpdatePurchasePanel() {
    if (!_luckyDungeonManager) return;
    // The gem balance is refreshed here as well as after a purchase, since it may have changed
    // while the panel was closed.
    if (_currencyManager) _gemAmount.Set(_currencyManager->GetCurrency(ECurrencyType::Gem));
    if (_purchaseMessageText)
        _purchaseMessageText->SetText(UIText::Format(
            "dungeon_horde_price_desc", {std::to_string(_luckyDungeonManager->GetCurrentEntrancePrice())}));
    if (_remainingPurchaseCountText)
        // The shared label names the count without holding it, as the gold dungeon's popup shows it.
        _remainingPurchaseCountText->SetText(
            engine::Compose("{0}: {1}", UIText::Get("remaining_purchase_count_format"),
                            _luckyDungeonManager->GetRemainingDailyPurchaseCount()));
    // Comes last and settles the button: price and pressable, or countdown and locked.
    UpdateConfirmButton();
}

void LobbyDungeonLuckyUI::UpdateConfirmButton() {
    if (!_luckyDungeonManager || !_confirmButton) return;
    // The two states exclude each other. When buying is possible the countdown is stopped before
    // the price is written, as its next tick would otherwise overwrite it; when it is not, the
    // countdown takes over the text.
    if (_luckyDungeonManager->CanPurchaseEntrance()) {
        _confirmButton->SetInteractable(true);
        StopConfirmCountdown();
        if (_confirmButtonText)
            _confirmButtonText->SetText(
                UIText::Format("lucky_confirm_button_text",
                               {std::to_string(_luckyDungeonManager->GetCurrentEntrancePrice())}));
        return;
    }
    _confirmButton->SetInteractable(false);
    StartConfirmCountdown();
}

// After the day's last purchase the button stays pressable under its countdown: a press then says
// that the day's limit is reached.
void LobbyDungeonLuckyUI::OnConfirmPurchase() {
    if (!_luckyDungeonManager) return;
    // Locked while the purchase is handled, so that a second press cannot buy again in between;
    // the last line unlocks it whatever the outcome.
    if (_confirmButton) _confirmButton->SetInteractable(false);
    if (_luckyDungeonManager->PurchaseEntranceWithGem()) {
        if (_currencyManager) {
            _gemAmount.Set(_currencyManager->GetCurrency(ECurrencyType::Gem));
            _remainingEntries.Set(_currencyManager->GetCurrency(ECurrencyType::LuckyDungeonEntrance));
        }
        if (auto ui = UIManager::Find())
            if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
                RewardClaimPopupUI::Rewards ticket;
                // The purchase has already credited the ticket; this map just tells the popup what
                // to display.
                ticket.InsertOrAssign(ECurrencyType::LuckyDungeonEntrance, 1);
                popup->ShowAlreadyClaimedRewards(ticket, UIText::Get("purchase_completed"),
                                                 UIText::Get("dungeon_ticket_purchased"), {});
            }
        // Runs after the purchase, so the price, the remaining count and the button reflect the
        // new state.
        UpdatePurchasePanel();
    } else if (_luckyDungeonManager->CanAffordEntrancePrice()) {
        // The player has the gems here, so the cause lies elsewhere: if a purchase is still
        // allowed it failed for another reason, otherwise the day's limit is reached.
        ToastKey(_luckyDungeonManager->CanPurchaseEntrance() ? "iap_purchase_failed"
                                                             : "daily_purchase_limit_reached");
    } else {
        // Too few gems leads to the shop, even when the day's limit is reached too, because the
        // price is tested first.
        OpenGemShopPopup();
    }
    // Has to follow UpdatePurchasePanel, which locks the button again once no purchase is left.
    if (_confirmButton) _confirmButton->SetInteractable(true);
}

// ---------------------------------------------------------------- the start

void LobbyDungeonLuckyUI::OnGameStart() { GameStartAsync().Forget(); }

// The tickets and the stamina are taken before anything closes: a refused spend gives back what
// was taken and leaves the player on this screen.
engine::Task<> LobbyDungeonLuckyUI::GameStartAsync() {
    if (!_currencyManager) co_return;
    CurrencyManager& wallet = *_currencyManager;
    // Read once, so that the check, the spend, a refund and the label all use the same number even
    // if the selection changes.
    const int32_t tickets = SelectedTicketCount();
    // Missing tickets bring up the purchase panel, where the player can get more, instead of
    // ending without a reply.
    if (!wallet.CanAfford(ECurrencyType::LuckyDungeonEntrance, tickets)) {
        UpdatePurchasePanel();
        if (_buyPanel) _buyPanel->SetActive(true);
        co_return;
    }
    if (!wallet.CanAfford(ECurrencyType::Stamina, STAGE_STAMINA_COST, true)) co_return;
    // Looked up before the spend, so that a missing scene manager costs the player nothing.
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    if (!wallet.ModifyCurrency(ECurrencyType::LuckyDungeonEntrance, -tickets, false, true)) co_return;
    if (!wallet.SpendCurrency(ECurrencyType::Stamina, STAGE_STAMINA_COST, true)) {
        // Undoes the first spend when the second is refused: with 2 tickets taken, 2 are put back,
        // and the label has not been changed yet.
        wallet.ModifyCurrency(ECurrencyType::LuckyDungeonEntrance, tickets, false, true);
        co_return;
    }
    _remainingEntries.Set(_remainingEntries.Value() - tickets);
    // Copied before the hides, since this screen's members may be gone once it is hidden.
    const int32_t stageId = _selectedStageID;
    // Lets the code after the load find out whether the screen still exists; touching a member
    // without that test could reach a destroyed object.
    engine::Ref<LobbyDungeonLuckyUI> self(this);
    if (auto ui = UIManager::Find()) {
        ui->Hide<LobbyDungeonLuckyUI>();
        ui->Hide<DungeonSelectUI>();
    }
    co_await scenes->LoadGameSceneAsync(GameModeType::Lucky, stageId);
    if (self) Refresh();
}

// ---------------------------------------------------------------- the sweep

void LobbyDungeonLuckyUI::OnSweep() {
    AudioUtils::PlayButtonClick(1);
    SweepAsync().Forget();
}

// The screen is drawn again when the sweep ends, whatever its outcome, which makes the button
// usable again.
engine::Task<> LobbyDungeonLuckyUI::SweepAsync() {
    // All of these are needed later on, and leaving here changes nothing on the screen.
    if (!_luckyDungeonManager || !_currencyManager || !_luckyDungeonManager->Sweep()) co_return;
    const int32_t count = SelectedTicketCount();
    // An early test for the player's benefit, made before the button is locked; the sweep module
    // tests the costs again before it spends. Stamina is looked at once the tickets suffice.
    if (!_currencyManager->CanAfford(ECurrencyType::LuckySweepTicket, count, true) ||
        !_currencyManager->CanAfford(ECurrencyType::Stamina, STAGE_STAMINA_COST, true))
        co_return;
    // Blocks a second sweep while this one is awaited. No return lies between here and the Refresh
    // at the end.
    if (_sweepButton) _sweepButton->SetInteractable(false);
    engine::Ref<LobbyDungeonLuckyUI> self(this);
    try {
        const LuckyDungeonSweepResult result =
            co_await _luckyDungeonManager->Sweep()->SweepAsync(_selectedStageID);
        // The popup needs both a living screen and a successful sweep. If the player left in the
        // meantime the rewards are granted all the same, just not shown.
        if (self && result.success)
            if (auto ui = UIManager::Find())
                if (auto* popup = ui->Show<RewardClaimPopupUI>())
                    popup->ShowSweepRewards(result.acquiredItems, result.generatedChips,
                                            result.generatedEquipments, &result.specialBoxPayload,
                                            UIText::Get("congratulations"),
                                            RewardClaimPopupUI::DefaultDescription(), [self] {
                                                // The callback runs when the popup calls it, perhaps
                                                // long after this task has ended, so it holds a
                                                // reference it can test and not a bare this.
                                                if (self) self->CheckReforgePackage();
                                            });
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's sweep did not show: {}", error.what());
    }
    // Reached after a caught exception too, so a failed sweep does not leave the button locked.
    if (self) Refresh();
}

// ---------------------------------------------------------------- offers

void LobbyDungeonLuckyUI::CheckReforgePackage() {
    auto reforge = Managers::Find<ReforgePackageManager>();
    auto limited = Managers::Find<LimitedPackageManager>();
    if (!reforge || !limited || !_uiManager) return;
    // The order matters: the refresh runs first, and the question about a newly unlocked package
    // is asked after it and only if it returned true. Both must hold for the popup to appear.
    if (reforge->RefreshLuckyDungeonForLobbyAndConsumePopup() &&
        limited->HasNewlyUnlockedLuckyDungeonReforgePackage())
        ScreenRegistry::ShowByName("LimitedPackagePopup");
}

}  // namespace cb
