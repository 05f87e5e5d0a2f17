/*
 * Runs the choice of a duel rival as a chain of awaited calls. Opened makes the provider, hides
 * the content and starts LoadChoicesAsync, which shows the content once enough rivals have come,
 * or else gives the offer back and closes. After that a refresh rebinds the cards, a challenge
 * closes the popup and loads the battle, and a forfeit abandons the duel. Refresh and challenge
 * share _busy, so neither starts while one of them is waiting.
 */
#include "modes/vanguard/screens/vanguard_duel_select_popup.h"

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/screens/vanguard_duel_opponent_slot.h"
#include "modes/vanguard/screens/vanguard_hint_popup.h"
#include "modes/vanguard/vanguard_duel_provider.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardDuelSelectPopup, "_closeButton", "_bonusNoticeText", "_currencyText",
                "_forfeitButton");

namespace {

constexpr float kToastSeconds = 2;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Toast(std::string_view key) { ToastManager::ShowToast(Text(key), kToastSeconds, ToastType::Default); }

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// The loading popup stands for the call only, also when the call throws.
struct Loading {
    explicit Loading(std::string_view key) { ServerLoadingPopupUI::Show(Text(key)); }
    ~Loading() { ServerLoadingPopupUI::Hide(); }
    // A copy would hide the loading popup a second time when it is destroyed.
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

}  // namespace

void VanguardDuelSelectPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    if (_refreshButton) _refreshButton->OnClick(this, &VanguardDuelSelectPopup::OnClickRefresh);
    if (_forfeitButton) _forfeitButton->OnClick(this, &VanguardDuelSelectPopup::OnClickForfeit);
}

void VanguardDuelSelectPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _manager = Managers::Find<VanguardManager>();
    _provider = std::make_shared<VanguardDuelServerProvider>(_manager);
    _busy = false;
    SetText(_titleText, Text("vanguard_duel_select_title"));
    SetText(_bonusNoticeText, Text("vanguard_duel_bounus_notice"));
    // Assigning replaces the callback of an earlier opening, so a press still makes one call.
    for (const auto& slot : _slots)
        if (slot) slot->OnChallenge = [this](const VanguardDuelOpponent& chosen) { OnChallenge(chosen); };
    // Stays hidden until LoadChoicesAsync has bound the cards, so the previous showing's rivals
    // are not seen or pressed.
    if (_contentRoot) _contentRoot->SetActive(false);
    SetText(_myAttackText, std::to_string(_provider->MyAttack()));
    SetText(_myChipCountText, std::to_string(_provider->MyChipCount()));
    auto wallet = Managers::Find<CurrencyManager>();
    SetText(_currencyText,
            std::to_string(wallet ? wallet->GetCurrency(ECurrencyType::VanguardStandardDS) : 0));
    LoadChoicesAsync().Forget();
}

engine::Task<> VanguardDuelSelectPopup::LoadChoicesAsync() {
    // The local pointer keeps this provider alive across the wait, even if a new opening puts
    // another one in _provider.
    std::shared_ptr<IVanguardDuelProvider> provider = _provider;
    if (!provider || _slots.empty()) co_return;
    std::optional<std::vector<VanguardDuelOpponent>> choices;
    {
        // The block ends the loading popup before the cards appear or the give-back below raises
        // its own.
        Loading loading("loading");
        choices = co_await provider->RequestChoicesAsync();
    }
    if (choices && choices->size() >= REQUIRED_OPPONENT_COUNT) {
        BindSlots(&*choices);
        UpdateRefreshButton();
        if (_contentRoot) _contentRoot->SetActive(true);
        co_return;
    }
    // Fewer than three rivals make no duel: the offer is given back.
    if (engine::Ref<VanguardManager> manager = _manager) {
        Loading loading("loading");
        co_await manager->AbandonCurrentDuelAsync();
    }
    // The toast is for an offer that came back too short, such as two rivals; when no list came at
    // all, the popup closes without a message from here.
    if (choices) Toast("server_error_7203");
    ClosePopup();
}

void VanguardDuelSelectPopup::BindSlots(const std::vector<VanguardDuelOpponent>* opponents) {
    for (size_t i = 0; i < _slots.size(); ++i) {
        VanguardDuelOpponentSlot* slot = _slots[i].Get();
        if (!slot) continue;
        // Cards beyond the list are hidden: with three cards and two rivals the third goes dark,
        // and a null list hides them all.
        const bool shown = opponents && i < opponents->size();
        slot->GetNode()->SetActive(shown);
        if (shown) slot->Bind((*opponents)[i]);
    }
}

void VanguardDuelSelectPopup::UpdateRefreshButton() {
    if (!_refreshButton) return;
    const auto* server = dynamic_cast<const VanguardDuelServerProvider*>(_provider.get());
    // Only the server provider counts redraws; with another kind of provider the button stays
    // enabled.
    _refreshButton->SetInteractable(!server || server->RefreshLeft() > 0);
}

void VanguardDuelSelectPopup::OnClickRefresh() {
    if (_busy || !_provider) return;
    RefreshAsync().Forget();
}

engine::Task<> VanguardDuelSelectPopup::RefreshAsync() {
    std::shared_ptr<IVanguardDuelProvider> provider = _provider;
    // A redraw the server was asked for and failed has shown the server's own error: "no redraws
    // left" would be wrong while some are.
    const auto* server = dynamic_cast<const VanguardDuelServerProvider*>(provider.get());
    // Read before the request, because afterwards the answer would describe what is left after
    // this redraw and not whether it was allowed.
    const bool askedServer = server && server->CanRefresh();
    _busy = true;
    std::optional<std::vector<VanguardDuelOpponent>> choices;
    try {
        Loading loading("loading");
        choices = co_await provider->RequestChoicesAsync();
    } catch (...) {
        // Without this reset a throwing request would leave refresh and challenge refused until
        // the popup is opened again.
        _busy = false;
        throw;
    }
    _busy = false;
    // A redraw without a result leaves the present cards standing, so one of them can still be
    // challenged.
    if (choices)
        BindSlots(&*choices);
    else if (!askedServer)
        Toast("server_error_7210");
    UpdateRefreshButton();
}

void VanguardDuelSelectPopup::OnChallenge(const VanguardDuelOpponent& opponent) {
    if (!_provider || _busy) return;
    ChallengeAsync(opponent).Forget();
}

// The opponent is taken by value: the caller's reference points into the card's own record, which
// a later Bind would replace while this coroutine waits.
engine::Task<> VanguardDuelSelectPopup::ChallengeAsync(VanguardDuelOpponent opponent) {
    std::shared_ptr<IVanguardDuelProvider> provider = _provider;
    _busy = true;
    bool challenged = false;
    try {
        Loading loading("vanguard_matching");
        challenged = co_await provider->ChallengeAsync(opponent);
    } catch (...) {
        _busy = false;
        throw;
    }
    _busy = false;
    if (challenged) {
        ClosePopup();
        if (engine::Ref<SceneManager> scenes = Managers::Find<SceneManager>())
            co_await scenes->LoadGameSceneAsync(GameModeType::Vanguard, VanguardManager::kFirstStageId);
        co_return;
    }
    // A refused challenge of an offer that still waits may be tried again; a gone offer closes.
    if (!_manager || _manager->HasWaitingDuel()) {
        Toast("vanguard_match_failed");
        co_return;
    }
    ClosePopup();
}

void VanguardDuelSelectPopup::OnClickForfeit() {
    // The confirmation can be answered after this popup is gone; the Ref then tests null, where a
    // captured this would dangle.
    engine::Ref<VanguardDuelSelectPopup> self(this);
    VanguardHintPopup::Confirm(
        Text("battle_forfeit_confirm"),
        [self] {
            if (self) self->ForfeitAsync().Forget();
        },
        std::string("vanguard_forfeit"));
}

engine::Task<> VanguardDuelSelectPopup::ForfeitAsync() {
    engine::Ref<VanguardManager> manager = _manager;
    if (!manager) {
        ClosePopup();
        co_return;
    }
    bool abandoned = false;
    {
        Loading loading("loading");
        // Stops at the first success. With three attempts and 500 ms between them, a full failure
        // waits twice, 1000 ms plus the calls themselves, since nothing is waited for after the
        // last attempt.
        for (int attempt = 1; attempt <= FORFEIT_ABANDON_MAX_ATTEMPTS && !abandoned; ++attempt) {
            abandoned = co_await manager->AbandonCurrentDuelAsync();
            if (!abandoned && attempt < FORFEIT_ABANDON_MAX_ATTEMPTS)
                co_await engine::DelayMs(FORFEIT_ABANDON_RETRY_DELAY_MS);
        }
    }
    // When every attempt fails the popup stays open, and the forfeit button can be pressed again.
    if (abandoned) ClosePopup();
}

}  // namespace cb
