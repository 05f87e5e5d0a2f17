/*
 * Runs the bunker screen: its upgrade and skin tabs, the skill rows and the buying of levels. Taps
 * on the upgrade button are counted, and one queue coroutine turns them into batches that are
 * bought level by level, saved once, then committed or rolled back. Each bought level starts a
 * detached count-up of the totals, whose state is kept per text so that a further level can
 * redirect it. _isClosing and the cancel source end the animations on closing, while a running
 * batch still goes through to its save.
 */
#include "battle/bunker/screens/bunker_upgrade_ui.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/bunker/screens/bunker_skill_item_ui.h"
#include "battle/bunker/screens/bunker_skill_upgrade_popup.h"
#include "battle/bunker/screens/bunker_skin_detail_panel.h"
#include "battle/bunker/screens/bunker_stats_popup_ui.h"
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(BunkerUpgradeUI, "_skinPanel", "_upgradeButtonRedDot", "_costUIComponent",
                "_nextHealthIncreaseGroup", "_nextDamageReductionGroup", "_nextLevelRow",
                "_nextHealthIncreaseText", "_nextDamageReductionText", "_skillHealthBonusText",
                "_topCurrencyBox", "_statsButton");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr float kPulseScale = 1.2f, kPulseSeconds = 0.2f;
// A count-up lasts longer for a larger step, within these bounds.
constexpr float kCountSecondsPerUnit = 0.05f, kCountBaseSeconds = 0.2f;
constexpr float kCountMinSeconds = 0.25f, kCountMaxSeconds = 1.0f;
constexpr const char* kLevelBadge = "Lobby.Headquarter.BunkerUpgrade.Level";
constexpr const char* kSkinBadge = "Lobby.Headquarter.BunkerUpgrade.Skin";

void Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default);
}

std::string LevelText(int32_t level) { return engine::Compose("Lv. {0}", level); }

}  // namespace

void BunkerUpgradeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    if (_upgradeButton) _upgradeButton->OnClick(this, &BunkerUpgradeUI::OnUpgradeButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &BunkerUpgradeUI::OnCloseButtonClicked);
    if (_statsButton) _statsButton->OnClick(this, &BunkerUpgradeUI::OnStatsButtonClicked);
    if (_upgradeTabButton)
        _upgradeTabButton->onClick.Connect(this, [this] { SwitchTab(EBunkerTab::Upgrade); });
    if (_skinTabButton) _skinTabButton->onClick.Connect(this, [this] { SwitchTab(EBunkerTab::Skin); });
    // The skin panel receives a way back to the upgrade tab and needs no knowledge of this screen.
    if (_skinPanel) _skinPanel->Initialize([this] { SwitchTab(EBunkerTab::Upgrade); });
}

void BunkerUpgradeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Reset before the refresh at the end, since RefreshUI returns at once while the flag is set.
    _isClosing = false;
    // A batch still saving from an earlier opening keeps running until its commit or rollback, so
    // that no new batch starts from the levels it may still undo.
    if (!_isProcessingUpgrades) _pendingUpgradeRequests = 0;
    // Ends count-ups left over from an earlier opening; those started from now on take the new
    // source's token.
    if (_closeCts) _closeCts->Cancel();
    _closeCts = std::make_shared<engine::CancelSource>();
    // Looked up before the rows, the currency box and the refresh below, which all read these
    // members.
    _upgradeManager = Managers::Find<BunkerUpgradeManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _skillManager = Managers::Find<BunkerSkillManager>();
    RebuildSkillRows();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::BunkerUncommon, ECurrencyType::BunkerRare, ECurrencyType::BunkerEpic},
            _currencyManager.Get());
    SetupBadges();
    SwitchTab(EBunkerTab::Upgrade);
    RefreshUI();
}

void BunkerUpgradeUI::RebuildSkillRows() {
    if (!_skillContainerParent || !_skillItemTemplate || !_skillManager) return;
    // The old rows go first, or each opening would add another set beneath them.
    DestroyAll(_skillItemUIs);
    for (EBunkerSkillType skill : _skillManager->GetSkillsOrderedByUnlockLevel()) {
        engine::Node* node = _skillItemTemplate->Clone(_skillContainerParent.Get());
        node->SetName(engine::EnumName(skill));
        node->SetActive(true);
        auto* row = node->GetComponent<BunkerSkillItemUI>();
        if (!row) continue;
        row->Initialize(skill, [this](EBunkerSkillType pressed) { OnSkillItemClicked(pressed); });
        _skillItemUIs.emplace_back(row);
    }
}

void BunkerUpgradeUI::SetupBadges() {
    // A dot that is already assigned is kept. Otherwise one is searched for below the button, and
    // if there is none it is added to the button itself.
    if (!_upgradeButtonRedDot && _upgradeButton) {
        engine::Node* button = _upgradeButton->GetNode();
        RedDotComponent* dot = button->GetComponentInChildren<RedDotComponent>(true);
        _upgradeButtonRedDot = engine::Ref<RedDotComponent>(dot ? dot : RedDotComponent::GetOrAdd(button));
    }
    if (_upgradeButtonRedDot) _upgradeButtonRedDot->SetNodeID(kLevelBadge);
    if (_skinTabButton) RedDotComponent::GetOrAdd(_skinTabButton->GetNode())->SetNodeID(kSkinBadge);
}

void BunkerUpgradeUI::SwitchTab(EBunkerTab tab) {
    _currentTab = tab;
    if (_upgradePanel) _upgradePanel->SetActive(tab == EBunkerTab::Upgrade);
    if (_skinPanel) {
        // Activated before Open, so that the panel opens on an active node.
        _skinPanel->GetNode()->SetActive(tab == EBunkerTab::Skin);
        if (tab == EBunkerTab::Skin) _skinPanel->Open();
    }
    ColorTab(_upgradeTabButton.Get(), tab == EBunkerTab::Upgrade);
    ColorTab(_skinTabButton.Get(), tab == EBunkerTab::Skin);
}

void BunkerUpgradeUI::ColorTab(engine::Button* button, bool active) {
    if (!button) return;
    const engine::Color color = active ? _activeTabColor : _inactiveTabColor;
    if (auto* image = button->GetNode()->GetComponent<engine::UiImage>()) image->color = color;
    if (auto* label = button->GetNode()->GetComponentInChildren<engine::UiText>(true)) label->color = color;
}

void BunkerUpgradeUI::SetUpgradeButtonState(bool interactable, const std::string& buttonText) {
    if (!_upgradeButton) return;
    _upgradeButton->interactable = interactable;
    // An empty text changes the button's state and leaves its label alone.
    if (buttonText.empty()) return;
    if (auto* label = _upgradeButton->GetNode()->GetComponentInChildren<engine::UiText>(true))
        label->SetText(buttonText);
}

void BunkerUpgradeUI::RefreshUI() {
    if (!_upgradeManager || _isClosing) return;
    if (_currentLevelText) _currentLevelText->SetText(LevelText(_upgradeManager->CurrentLevel()));
    // The health text takes its number from TotalBaseAttackIncrease and the reduction text from
    // TotalCriticalDamageIncrease. ProcessUpgradeAsync uses the same pairs, which must stay
    // matched for the count-up to end on the number shown here.
    if (_totalHealthIncreaseText)
        _totalHealthIncreaseText->SetText(std::to_string(_upgradeManager->TotalBaseAttackIncrease()));
    if (_totalDamageReductionText)
        _totalDamageReductionText->SetText(std::to_string(_upgradeManager->TotalCriticalDamageIncrease()) +
                                           "%");
    RefreshUpgradePanel();
    RefreshNextEffects();
    RefreshSkillSection();
}

void BunkerUpgradeUI::RefreshUpgradePanel() {
    if (!_upgradeManager || !_currencyManager) return;
    const BunkerLevelUPDataSO* next = _upgradeManager->GetNextUpgradeData();
    // No next row means the last level is reached: the button is disabled and the cost disappears.
    if (!next) {
        SetUpgradeButtonState(false, "MAX");
        if (_costUIComponent) _costUIComponent->Hide();
        return;
    }
    if (_costUIComponent) {
        if (const CurrencyDataSO* currency = _currencyManager->GetCurrencyData(next->costType)) {
            _costUIComponent->Show();
            _costUIComponent->InitializeCost(currency, next->costValue,
                                             _upgradeManager->GetCurrentCurrencyAmount(next->costType));
        }
    }
    // The currency of the next level picks the caption. The amount owned is not checked here, so
    // whether a tap buys anything is settled by TryUpgradeAsync.
    if (next->costType == ECurrencyType::BunkerEpic)
        SetUpgradeButtonState(true, UIText::Get("bunker_breakthrough"));
    else if (next->costType == ECurrencyType::BunkerUncommon)
        SetUpgradeButtonState(true, UIText::Get("bunker_upgrade_button"));
}

void BunkerUpgradeUI::RefreshNextEffects() {
    if (!_upgradeManager) return;
    auto [health, reduction] = _upgradeManager->GetNextUpgradeEffect();
    // A value the next level does not add leaves its slot out of the row, where its empty place
    // stood between the caption and the other value.
    if (_nextHealthIncreaseGroup && _nextHealthIncreaseText) {
        // With 30 health and no reduction the first slot reads "+30", the second is hidden and the
        // row stays visible.
        _nextHealthIncreaseText->SetText(health > 0 ? "+" + std::to_string(health) : std::string());
        _nextHealthIncreaseGroup->SetActive(health > 0);
    }
    if (_nextDamageReductionGroup && _nextDamageReductionText) {
        _nextDamageReductionText->SetText(reduction > 0 ? "+" + std::to_string(reduction) + "%"
                                                        : std::string());
        _nextDamageReductionGroup->SetActive(reduction > 0);
    }
    // With no next level, or one that adds neither of the two, the caption would lead to nothing.
    if (_nextLevelRow) _nextLevelRow->SetActive(health > 0 || reduction > 0);
}

void BunkerUpgradeUI::RefreshSkillSection() {
    if (_skillHealthBonusText && _skillManager)
        _skillHealthBonusText->SetText(UIText::Format(
            "bunker_health_bonus", {engine::ShortestText(_skillManager->TotalHeroDamageBonus())}));
    for (auto& row : _skillItemUIs)
        if (row) row->RefreshUI();
}

// ---------------------------------------------------------------- buying levels

void BunkerUpgradeUI::OnUpgradeButtonClicked() {
    if (!_upgradeManager || _isClosing) return;
    // Counted before the check, so that a running batch finds the tap in its loop and a new queue
    // starts with at least one.
    ++_pendingUpgradeRequests;
    if (!_isProcessingUpgrades) ProcessUpgradeQueueAsync().Forget();
}

// Taps that arrive while a batch runs join it; the batch is saved once, at its end, and stays
// running until that save has been committed or rolled back. Taps made while it saves make the
// next batch, from the committed levels; after a rollback they are dropped with the levels.
engine::Task<> BunkerUpgradeUI::ProcessUpgradeQueueAsync() {
    // Set before the first suspension, so that a tap arriving meanwhile joins this queue instead
    // of starting a second.
    _isProcessingUpgrades = true;
    // The destructor clears the flag on each way out, also when a batch throws. A flag left
    // standing would keep later taps from starting a queue.
    struct Finish {
        BunkerUpgradeUI* screen;
        ~Finish() { screen->_isProcessingUpgrades = false; }
    } finish{this};
    bool committed = true;
    // Closing stops further batches here; it does not interrupt the one being awaited.
    while (committed && _pendingUpgradeRequests > 0 && _upgradeManager && !_isClosing)
        committed = co_await RunUpgradeBatchAsync();
    _pendingUpgradeRequests = 0;
}

engine::Task<bool> BunkerUpgradeUI::RunUpgradeBatchAsync() {
    int32_t successes = 0;
    // Held locally because Opened may assign the member again during an await. The batch must be
    // ended on the same manager it was begun on.
    engine::Ref<BunkerUpgradeManager> upgrades = _upgradeManager;
    upgrades->BeginBatchUpgrade();
    std::exception_ptr failure;
    try {
        // The counter is read again after each purchase: with three taps waiting and two more
        // arriving meanwhile, five attempts share one save.
        while (_pendingUpgradeRequests > 0) {
            // Taken off before the attempt, so a failed one is not repeated.
            --_pendingUpgradeRequests;
            if (co_await ProcessUpgradeAsync(true)) ++successes;
        }
    } catch (...) {
        // Kept instead of handled here: levels bought before the error still have to be saved, and
        // C++ does not allow co_await inside a catch block.
        failure = std::current_exception();
    }
    bool committed = true;
    if (successes > 0 && upgrades) {
        bool saved = false;
        try {
            // The wallet is saved only after the progress has been accepted, so a refused progress
            // save does not write the currency.
            saved = co_await upgrades->SaveBunkerUpgradeProgressWithResultAsync();
            if (saved)
                if (auto wallet = Managers::Find<CurrencyManager>()) co_await wallet->SaveCurrencyDataAsync();
        } catch (const std::exception&) {
            saved = false;  // a save that fails by an error is undone like a refused one
        }
        if (upgrades && !saved) {
            // The rollback comes before RefreshUI, so the texts are redrawn from the restored
            // levels.
            upgrades->RollbackBatchUpgrade();
            committed = false;
            RefreshUI();
            Toast("network_error");
        } else if (upgrades) {
            upgrades->CommitBatchUpgrade();
        }
    } else if (upgrades) {
        // Nothing was bought, so there is nothing to save, but the batch that was begun must still
        // be ended.
        upgrades->CommitBatchUpgrade();
    }
    // Passed on only now, when the batch is closed either way.
    if (failure) std::rethrow_exception(failure);
    co_return committed;
}

// Reads the number on screen, which may lag behind the manager while a count is running, so a new
// count goes on from what the player sees. A text that does not parse as a whole number gives the
// fallback.
int32_t BunkerUpgradeUI::ShownInteger(engine::UiText* text, int32_t fallback) const {
    if (!text) return fallback;
    auto value = engine::ParseInt64(text->text);
    return value ? static_cast<int32_t>(*value) : fallback;
}

engine::Task<bool> BunkerUpgradeUI::ProcessUpgradeAsync(bool suppressSave) {
    if (!_upgradeManager) co_return false;
    if (!_upgradeManager->GetNextUpgradeData()) {
        SetUpgradeButtonState(false, "MAX");
        co_return false;
    }
    // Both old values are read before the purchase, because afterwards the manager's totals
    // already include the new level.
    const int32_t oldAttack =
        ShownInteger(_totalHealthIncreaseText.Get(), _upgradeManager->TotalBaseAttackIncrease());
    const int32_t oldCritical =
        ShownInteger(_totalDamageReductionText.Get(), _upgradeManager->TotalCriticalDamageIncrease());
    bool bought = false;
    try {
        bought = co_await _upgradeManager->TryUpgradeAsync(suppressSave);
    } catch (const engine::TaskCanceled&) {
        // A cancelled purchase ends quietly with its counts stopped; other errors are reported by
        // a toast.
        StopCountAnimations();
        co_return false;
    } catch (const std::exception&) {
        Toast("network_error");
        co_return false;
    }
    if (!bought) co_return false;
    // Not awaited, so the batch can buy the next level while the numbers are still counting.
    PlaySuccessAnimationAsync(oldAttack, _upgradeManager->TotalBaseAttackIncrease(), oldCritical,
                              _upgradeManager->TotalCriticalDamageIncrease(),
                              _closeCts ? _closeCts->Token() : engine::CancelToken())
        .Forget();
    // The two totals are left out on purpose: the count-up is writing them, and a full RefreshUI
    // would jump to the end value.
    if (!_isClosing) {
        if (_currentLevelText) _currentLevelText->SetText(LevelText(_upgradeManager->CurrentLevel()));
        RefreshUpgradePanel();
        RefreshNextEffects();
        RefreshSkillSection();
    }
    Toast("bunker_upgrade_success");
    co_return true;
}

engine::Task<> BunkerUpgradeUI::PlaySuccessAnimationAsync(int32_t oldAttack, int32_t newAttack,
                                                          int32_t oldCritical, int32_t newCritical,
                                                          engine::CancelToken token) {
    engine::Task<> attack = AnimateCountAsync(_totalHealthIncreaseText, oldAttack, newAttack, token, false);
    engine::Task<> critical =
        AnimateCountAsync(_totalDamageReductionText, oldCritical, newCritical, token, true);
    // The level's pulse waits until both counts have ended.
    co_await attack;
    co_await critical;
    if (token.IsCancelled() || _isClosing || !_currentLevelText) co_return;
    engine::Node* level = _currentLevelText->GetNode();
    // An earlier pulse is finished and removed first, so that two do not work on the same scale.
    engine::Tweens::Complete(level);
    engine::Tweens::Kill(level);
    engine::Sequence* pulse = engine::Tweens::MakeSequence(this);
    // Grows to 1.2 and back to 1 in 0.2 seconds each, 0.4 in all.
    pulse->Append(engine::Tweens::ScaleTo(level, {kPulseScale, kPulseScale}, kPulseSeconds));
    pulse->Append(engine::Tweens::ScaleTo(level, {1, 1}, kPulseSeconds));
}

engine::Task<> BunkerUpgradeUI::AnimateCountAsync(engine::Ref<engine::UiText> text, int32_t from, int32_t to,
                                                  engine::CancelToken token, bool isPercent) {
    if (!text) co_return;
    const CountWriter write{text, isPercent ? "%" : ""};
    // While closing, the final number is written without a count.
    if (_isClosing) {
        write(to);
        co_return;
    }
    // Keyed by the text, so the two totals count independently; the entry is created at first use.
    CountAnimationState& state = _countAnimations[text.Get()];
    float duration = 0;
    float start = static_cast<float>(from);
    if (state.Tween && state.Tween->IsActive()) {
        // A running count is retargeted: it goes on from what it shows toward the new value.
        start = state.CurrentValue;
        // The earlier duration is taken over, not worked out from the new distance. A count from
        // 10 to 20 lasts 0.7 seconds; redirected to 30 while showing 14, it runs from 14 to 30 in
        // another 0.7.
        duration = state.Duration;
        state.Tween->Kill();
    } else if (from < to) {
        engine::Tweens::Complete(text->GetNode());
        engine::Tweens::Kill(text->GetNode());
        state.LastInt = from;
        // A step of 10 lasts 10 * 0.05 + 0.2 = 0.7 seconds. A step of 1 gives the minimum of 0.25,
        // and from 16 upward the maximum of 1 second holds.
        duration = std::clamp(static_cast<float>(to - from) * kCountSecondsPerUnit + kCountBaseSeconds,
                              kCountMinSeconds, kCountMaxSeconds);
        write(from);
    } else {
        // An equal or lower value is not counted down to but shown at once.
        write(to);
        co_return;
    }
    // Must be set before the tween is made, because its getter takes the start value from here.
    state.CurrentValue = start;
    state.Duration = duration;
    engine::Tween* tween = StartCountTween(text.Get(), to, duration, write);
    state.Tween = engine::Ref<engine::Tween>(tween);
    try {
        co_await tween->AsTask().WithCancel(token);
    } catch (const engine::TaskCanceled&) {
        // Closing lands here through the token: the tween is dropped and the text still gets its
        // final number.
        tween->Kill();
        _countAnimations[text.Get()].Tween = {};
        write(to);
        co_return;
    }
    // Looked up again, since another count may have changed the entry during the wait.
    CountAnimationState& after = _countAnimations[text.Get()];
    // A newer count took the text over; it writes the end.
    if (after.Tween.Get() != tween) co_return;
    after.Tween = {};
    write(to);
}

void BunkerUpgradeUI::CountWriter::operator()(int32_t value) const {
    if (text) text->SetText(std::to_string(value) + suffix);
}

// Counts the text's state toward `to`, showing each whole number it passes.
engine::Tween* BunkerUpgradeUI::StartCountTween(engine::UiText* key, int32_t to, float duration,
                                                CountWriter write) {
    // Both callbacks find the state by its key at each step instead of holding a reference to it.
    // The screen is passed as owner, which lets BeginClose remove the tween through Kill(this).
    return engine::Tweens::To<float>(
               this, [this, key] { return _countAnimations[key].CurrentValue; },
               [this, key, write](const float& value) {
                   CountAnimationState& counting = _countAnimations[key];
                   counting.CurrentValue = value;
                   // Rounded, not cut off: a value of 14.6 shows as 15.
                   counting.LastInt = engine::RoundToInt(value);
                   write(counting.LastInt);
               },
               static_cast<float>(to), duration)
        ->SetEase(engine::Ease::OutQuad);
}

void BunkerUpgradeUI::StopCountAnimations() {
    for (auto& [text, state] : _countAnimations) {
        // Stops the tweens without writing a number; the entries stay in the map with their last
        // value.
        if (state.Tween) state.Tween->Kill();
        state.Tween = {};
    }
}

// ---------------------------------------------------------------- buttons and closing

void BunkerUpgradeUI::OnSkillItemClicked(EBunkerSkillType skill) {
    if (!_skillManager) return;
    // A locked skill gets a message instead of the popup.
    if (!_skillManager->IsSkillUnlocked(skill)) {
        Toast("skill_not_unlocked");
        return;
    }
    if (auto ui = UIManager::Find()) ui->Show<BunkerSkillUpgradePopup>({skill});
}

void BunkerUpgradeUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<BunkerUpgradeUI>();
}

void BunkerUpgradeUI::OnStatsButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Show<BunkerStatsPopupUI>();
}

void BunkerUpgradeUI::BeginClose() {
    // Raised before the cancel, so that coroutines resumed by it already see the screen as
    // closing. The method may run several times for one closing, from Closed, OnDisable and
    // OnDestroy; the null check and the reset make the repeats harmless.
    _isClosing = true;
    if (_closeCts) _closeCts->Cancel();
    _closeCts.reset();
    StopCountAnimations();
    engine::Tweens::Kill(this);
}

void BunkerUpgradeUI::Closed(const UIParams& params) {
    BeginClose();
    // Synced once per closing here, not after each level bought.
    BattleModes::Of(GameModeType::GuildRaid).SyncMyCombatPower();
    UIBase::Closed(params);
}

// Covers a screen that is disabled without passing through Closed.
void BunkerUpgradeUI::OnDisable() { BeginClose(); }

void BunkerUpgradeUI::OnDestroy() {
    BeginClose();
    // Removes the button handlers from OnCreate, so that no press can reach the destroyed screen.
    for (auto& button : {_upgradeButton, _closeButton, _statsButton, _upgradeTabButton, _skinTabButton})
        if (button) button->onClick.DisconnectOwner(this);
}

}  // namespace cb
