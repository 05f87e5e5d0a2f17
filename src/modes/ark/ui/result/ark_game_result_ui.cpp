/*
 * Turns a finished battle's result into payment, display and a way out. Opened stops the time and
 * hands the result to ShowGameResult, which on a clear records and pays first, then fills the
 * texts, buttons, cells and rows, and last starts the show. That order matters: the display reads
 * the outcome and the double-reward roll, and the show measures the cells and rows it finds. The
 * static rules work on plain values, while the member methods gather those values from the
 * managers. A tap or the end of the countdown leads to a way out, which runs CloseScreen to stop
 * the countdown and timeline and, except under the shop, to let time run again.
 */
#include "modes/ark/ui/result/ark_game_result_ui.h"

#include <cmath>

#include "battle/cards/card_manager.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/screens/unit_stats_display_component.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/shop/ark_shop_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(ArkGameResultUI, "_resultPanel", "_resultPanelCanvasGroup", "_backgroundCanvasGroup",
                "_resultTitleText", "_stageNameText", "_baseHealthText", "_successOverlay", "_failureOverlay",
                "_itemScrollContent", "_unitStatsScrollContent", "_confirmButton", "_confirmButtonText",
                "_returnButton", "_returnButtonText", "_autoModeRoot", "_autoModeToggle", "_autoModeLabel");

namespace {

constexpr std::string_view kResultTable = "LocalizationTables";
constexpr int32_t kFirstStageBase = 6000;
constexpr int32_t kSecondMs = 1000;
constexpr float kFullHealth = 100;
constexpr float kYellowAbove = 50;
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kRed{1, 0, 0, 1};

// Without a stage manager the answer is no, which sends a cleared stage past the draw range to the
// lobby.
bool HasNextStage(int32_t stageId) {
    auto stages = Managers::Find<StageManager>();
    if (!stages) return false;
    // The stage table is read on first asking.
    stages->GetArkStageData(stageId + 1);
    return stages->HasArkStageData(stageId + 1);
}

// The row of the stage manager's current stage, not one looked up by the result's StageID. The
// payment and the reward cells both read it here, so they work from the same amounts. Null when
// there is no manager.
const ArkStageDataSO* CurrentStageRow() {
    auto stages = Managers::Find<StageManager>();
    return stages ? stages->CurrentArkStageData() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- rules

ArkGameResultUI::EWayOut ArkGameResultUI::ChooseWayOut(bool cleared, int32_t stageId, bool scheduleActive,
                                                       bool hasNextStage) {
    // The order of the tests is the rule. A defeat goes to the lobby whatever its stage. A cleared
    // 6020 leads to the draw even when the season is over, as the schedule is not asked there. A
    // cleared 6021 leads to the next stage only if the season runs and 6022 exists.
    if (!cleared) return EWayOut::Lobby;
    if (stageId <= kFirstStageBase + ARK_GACHA_STAGE_THRESHOLD) return EWayOut::Gacha;
    return scheduleActive && hasNextStage ? EWayOut::NextStage : EWayOut::Lobby;
}

std::vector<ArkGameResultUI::PaidReward> ArkGameResultUI::StageRewards(const ArkStageDataSO& row,
                                                                       bool doubled, float gemBonus) {
    // The bonus is rounded before the doubling. With 5 Ark gems and a bonus of 0.5, the product
    // 2.5 rounds to 2, giving 7 and doubled 14; with 7 gems, 3.5 rounds to 4, giving 11 and
    // doubled 22.
    std::vector<PaidReward> rewards;
    for (const auto& [type, amount] :
         {std::pair{row.rewardType1, row.rewardAmount1}, std::pair{row.rewardType2, row.rewardAmount2}}) {
        // An unused slot is left out altogether, so it brings neither a payment nor a cell.
        if (type == ECurrencyType::None || amount <= 0) continue;
        int32_t paid = amount;
        if (type == ECurrencyType::ArkGem && gemBonus > 0) {
            // The product in single precision, halves to the even neighbour.
            const float bonus = gemBonus * static_cast<float>(amount);
            paid += static_cast<int32_t>(std::nearbyint(bonus));
        }
        if (doubled) paid *= 2;
        rewards.push_back({type, amount, paid});
    }
    return rewards;
}

// At 100 and above the line is the green perfect text; 50.5 is written out in yellow, while
// exactly 50 is already red. After a defeat the line comes back hidden and empty.
ArkGameResultUI::HealthLine ArkGameResultUI::DescribeHealthLine(bool cleared, float percentage) {
    HealthLine line;
    if (!cleared) return line;
    line.shown = true;
    if (percentage >= kFullHealth) {
        line.text = LocalizationManager::GetLocalizedText(kResultTable, "perfect_clear");
        line.color = kGreen;
    } else {
        // The share goes in as a number: the text rounds it as it writes it.
        line.text = engine::Compose(LocalizationManager::GetLocalizedText(kResultTable, "remaining_health"),
                                    percentage);
        line.color = percentage > kYellowAbove ? kYellow : kRed;
    }
    return line;
}

// ---------------------------------------------------------------- creation and opening

void ArkGameResultUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    ArkUi::Bind(_confirmButton, this, [this] { OnConfirmButtonClicked(); });
    ArkUi::Bind(_returnButton, this, [this] { OnReturnButtonClicked(); });
    if (_autoModeToggle) {
        // Earlier listeners go first, so that one change of the toggle is handled once.
        _autoModeToggle->onValueChanged.Clear();
        _autoModeToggle->onValueChanged.Connect(this, [this](bool on) { OnAutoModeToggleChanged(on); });
    }
    // Everything starts out of sight, and stays so until ShowGameResult has a result to fill it
    // with.
    ArkUi::Show(_resultPanel, false);
    ArkUi::Show(_successOverlay, false);
    ArkUi::Show(_failureOverlay, false);
    if (_confirmButton) _confirmButton->GetNode()->SetActive(false);
    if (_returnButton) _returnButton->GetNode()->SetActive(false);
    ArkUi::Show(_autoModeRoot, false);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_resultPanelCanvasGroup) _resultPanelCanvasGroup->alpha = 0;
}

void ArkGameResultUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Stops the battle's time under the screen. CloseScreen is the counterpart that restores it,
    // so a path that gives up after this line has to go through there.
    engine::Time::SetScale(0);
    if (auto ark = Managers::Find<ArkManager>()) ark->HideAutoOverlayForcefully();
    std::shared_ptr<GameResultData> result;
    // The result may come as a shared pointer, which is kept as it is, or as a plain record, which
    // is copied into a new one. A null pointer counts as no pointer, and the record is tried next.
    if (const auto* shared = params.Get<std::shared_ptr<GameResultData>>(0); shared && *shared)
        result = *shared;
    else if (const auto* record = params.Get<GameResultData>(0))
        result = std::make_shared<GameResultData>(*record);
    // With no result nothing is recorded or paid, and the close step sets the time going again.
    if (!result) {
        CloseScreen();
        return;
    }
    ShowGameResult(result);
    // Comes after ShowGameResult, which sets _isCleared, and plays unscaled because the time scale
    // is 0 by now.
    AudioUtils::PlaySFXUnscaled(_isCleared ? "VictoryResult" : "DefeatResult", 1, 1).Forget();
}

void ArkGameResultUI::ShowGameResult(std::shared_ptr<GameResultData> result) {
    _resultData = std::move(result);
    _isCleared = _resultData->IsCleared;
    // What an earlier showing granted is wiped first: a defeat skips the grant below and would
    // otherwise show the old doubling and amounts.
    _isDoubleRewardTriggered = false;
    _finalRewardAmounts.clear();
    if (_isCleared) {
        // The clear is saved first, then each reward, and the report goes out last.
        if (auto ark = Managers::Find<ArkManager>()) {
            ark->RecordStageClear(_resultData->StageID);
            GrantStageRewards();
            ark->SendArkClearDataToServerAsync(_resultData->StageID).Forget();
        }
    }
    // The cells take the double-reward mark as they are created, and the show's waits are reckoned
    // from the finished cells and rows, so these three calls must follow the grant and keep their
    // order.
    UpdateResultDisplay();
    UpdateUnitStatsList();
    ShowResultAnimation();
}

// One roll doubles both slots.
void ArkGameResultUI::GrantStageRewards() {
    const ArkStageDataSO* row = CurrentStageRow();
    auto ark = Managers::Find<ArkManager>();
    // Without a row or a manager nothing is paid, and the empty amounts make the show leave out
    // its count-up.
    if (!row || !ark) return;
    // Kept in a member, because the cells' mark, the show's estimate and the bounces must all
    // follow the roll that was paid. A second roll could come out differently.
    _isDoubleRewardTriggered = ark->CheckStageRewardDoubleChance();
    const std::vector<PaidReward> rewards =
        StageRewards(*row, _isDoubleRewardTriggered, ark->GetArkGemRewardBonus());
    // Keyed by currency, as the show finds each cell's paid amount by the cell's own type.
    for (const PaidReward& reward : rewards) _finalRewardAmounts[reward.type] = reward.paidAmount;
    PayRewards(rewards, *ark, Managers::Find<CurrencyManager>().Get());
}

// The four Ark currencies go to the Ark wallet; anything else a stage pays goes to the main
// wallet, where the Ark wallet would only have announced it.
void ArkGameResultUI::PayRewards(const std::vector<PaidReward>& rewards, ArkManager& ark,
                                 CurrencyManager* wallet) {
    // Works on the paid amounts, with bonus and doubling already in them. With a null wallet, a
    // reward that does not belong in the Ark wallet is passed over.
    for (const PaidReward& reward : rewards) {
        if (ArkManager::IsArkWalletCurrency(reward.type))
            ark.AddCurrency(reward.type, reward.paidAmount);
        else if (wallet)
            wallet->ModifyCurrency(reward.type, reward.paidAmount, false, true);
    }
}

// ---------------------------------------------------------------- the display

void ArkGameResultUI::UpdateResultDisplay() {
    const GameResultData& result = *_resultData;
    ArkUi::Write(_resultTitleText, LocalizationManager::GetLocalizedText(
                                       kResultTable, _isCleared ? "challenge_complete" : "challenge_failed"));
    ArkUi::Write(_stageNameText, StageNameText());
    if (_baseHealthText) {
        const HealthLine line = DescribeHealthLine(_isCleared, result.BaseHealthPercentage);
        _baseHealthText->GetNode()->SetActive(line.shown);
        if (line.shown) {
            _baseHealthText->SetText(line.text);
            _baseHealthText->color = line.color;
        } else if (result.BaseHealthPercentage >= kFullHealth) {
            _baseHealthText->SetText("");
        }
    }
    // UpdateButtons decides whether auto mode may be offered, and UpdateAutoModeArea acts on it,
    // so the two cannot change places. The reward list must be filled before the test below looks
    // at whether it is empty.
    UpdateButtons();
    UpdateAutoModeArea();
    UpdateRewardItemList();
    // Only a clear pays: a defeat's rewards heading stood over an empty row, and its damage list
    // moves up in its place.
    const bool rewarded = !_rewardItemDisplayComponents.empty();
    if (_rewardsHeading) _rewardsHeading->SetActive(rewarded);
    if (_itemScrollContent) _itemScrollContent->SetActive(rewarded);
}

// The battle names an Ark stage by its number; a stage name that is a text key is shown as such.
std::string ArkGameResultUI::StageNameText() const {
    if (std::optional<std::string> text = LocalizationManager::FindLocalizedText(_resultData->StageName))
        return *text;
    return UIText::Format("ark_stage_name",
                          {std::to_string(ArkManager::GetArkStageNumber(_resultData->StageID))});
}

// Worked out afresh on each call, once for the label and again on the tap. If the season ends
// while the screen is up, a tap on the next-stage button leads to the lobby instead.
ArkGameResultUI::EWayOut ArkGameResultUI::CurrentWayOut() const {
    auto ark = Managers::Find<ArkManager>();
    const int32_t stageId = _resultData ? _resultData->StageID : 0;
    const bool active = ark && ark->IsArkScheduleActive();
    // The successor is looked up only where it decides something.
    const bool next = _isCleared && active && stageId > kFirstStageBase + ARK_GACHA_STAGE_THRESHOLD &&
                      HasNextStage(stageId);
    return ChooseWayOut(_isCleared, stageId, active, next);
}

void ArkGameResultUI::UpdateButtons() {
    _canShowAutoMode = false;
    const EWayOut way = CurrentWayOut();
    const char* confirm = way == EWayOut::Gacha       ? "ARK_RESULT_BTN_GACHA"
                          : way == EWayOut::NextStage ? "ARK_RESULT_BTN_NEXT_STAGE"
                                                      : "ARK_RESULT_BTN_LOBBY";
    if (_confirmButton) _confirmButton->GetNode()->SetActive(true);
    ArkUi::Write(_confirmButtonText, UIText::Get(confirm));
    // The return button stands only beside the next stage. In the lobby case the confirm button
    // already leads there, and a draw is offered with no second choice.
    const bool returnShown = way == EWayOut::NextStage;
    if (_returnButton) _returnButton->GetNode()->SetActive(returnShown);
    if (returnShown) ArkUi::Write(_returnButtonText, UIText::Get("ARK_RESULT_BTN_LOBBY"));
    _canShowAutoMode = returnShown;
    // A defeat also switches off the saved setting, so that the next clear does not start counting
    // down from an old choice.
    if (!_isCleared) ArkManager::SetSavedAutoMode(false);
}

void ArkGameResultUI::UpdateRewardItemList() {
    // A defeat, a missing container or an empty template leaves the list untouched, and
    // UpdateResultDisplay hides the heading if the list is empty.
    if (!_isCleared || !_itemScrollContent || _itemDisplayTemplate.Empty()) return;
    const ArkStageDataSO* row = CurrentStageRow();
    if (!row) return;
    _rewardItemDisplayComponents.clear();
    ArkUi::ClearChildren(_itemScrollContent.Get());
    // The cells show the table amounts; the show counts them up to what was paid.
    for (const PaidReward& reward : StageRewards(*row, false, 0))
        CreateItemDisplay(reward.type, reward.tableAmount);
}

void ArkGameResultUI::CreateItemDisplay(ECurrencyType type, int32_t amount) {
    engine::Node* node = _itemDisplayTemplate.Instantiate(_itemScrollContent.Get());
    auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
    // A template without the cell component adds nothing to the list, so the count-up never meets
    // it.
    if (!cell) return;
    cell->SetupItem(type, amount);
    cell->_showDetailPopupOnClick = true;
    cell->SetInteractable(true);
    // Reads the roll made by GrantStageRewards, which must have run by now.
    cell->SetDoubleRewardDisplay(_isDoubleRewardTriggered);
    _rewardItemDisplayComponents.emplace_back(cell);
    // Kept at zero size, so that the cell is not seen before the show brings it in.
    node->SetLocalScale(0);
}

void ArkGameResultUI::UpdateUnitStatsList() {
    if (!_unitStatsScrollContent || _unitStatsDisplayTemplate.Empty()) return;
    ArkUi::ClearChildren(_unitStatsScrollContent.Get());
    const GameResultData& result = *_resultData;
    if (result.UnitStats.empty()) return;
    // Copied into a vector, so that the units can be put in order without touching the result
    // itself.
    std::vector<std::pair<EUnitType, std::shared_ptr<UnitDamageStats>>> units(result.UnitStats.begin(),
                                                                              result.UnitStats.end());
    // A unit without stats ranks as a rate of 0 instead of being read through a null pointer.
    auto rate = [](const auto& entry) { return entry.second ? entry.second->DamagePerSecond : 0.0f; };
    // Highest rate first, and equal rates keep the order they had: A 30, B 50, C 30 becomes B, A,
    // C.
    engine::StableSort(units, [&](const auto& a, const auto& b) { return rate(a) > rate(b); });
    auto cards = Managers::Find<CardManager>();
    for (const auto& [unit, stats] : units) {
        engine::Node* node = _unitStatsDisplayTemplate.Instantiate(_unitStatsScrollContent.Get());
        auto* row = node ? node->GetComponent<UnitStatsDisplayComponent>() : nullptr;
        if (!row) continue;
        // Without a card manager the selection count is given as 0, and the row is still made.
        row->SetupUnitStats(unit, stats, cards ? cards->GetUnitSelectionCount(unit) : 0, true);
        node->SetLocalScale(0);
        UiTweens::GroupOf(node)->alpha = 0;
    }
}

// ---------------------------------------------------------------- auto mode

void ArkGameResultUI::UpdateAutoModeArea() {
    ArkUi::Show(_autoModeRoot, _canShowAutoMode);
    if (!_canShowAutoMode) return;
    ArkUi::Write(_autoModeLabel, UIText::Get("ARK_AUTO_MODE_LABEL"));
    const bool saved = ArkManager::GetSavedAutoMode();
    if (_autoModeToggle) _autoModeToggle->SetIsOn(saved, false);
    // Only marks the countdown as due. ShowButtonsAnimation starts it once the buttons have grown
    // in; started here, its three seconds would run away behind the entrance.
    _autoStartCountdownPending = saved;
}

void ArkGameResultUI::OnAutoModeToggleChanged(bool isOn) {
    ArkManager::SetSavedAutoMode(isOn);
    // The player's own choice replaces the saved one. If the flag stayed set, the end of the show
    // would start a countdown just switched off, or begin one already running again from 3.
    _autoStartCountdownPending = false;
    if (isOn)
        StartAutoCountdownAsync().Forget();
    else
        CancelAutoCountdown();
}

engine::Task<> ArkGameResultUI::StartAutoCountdownAsync() {
    // Ends a countdown still running, so that there is one at a time. It also puts the plain label
    // back, which keeps the text saved below from already carrying a number such as "(2)".
    CancelAutoCountdown();
    _autoCountdownCts.Get().emplace();
    // The token and the plain label are held as locals because CancelAutoCountdown drops the
    // source and the saved text while this task is still waiting.
    const engine::CancelToken token = _autoCountdownCts.Get()->Token();
    if (!_originalConfirmButtonText && _confirmButtonText)
        _originalConfirmButtonText = _confirmButtonText->text;
    const std::string plain = _originalConfirmButtonText.value_or("");
    // A label "Next" reads "Next(3)", "Next(2)" and "Next(1)" for a second each, in real time as
    // the battle's time stands still, and after the third second the next stage is loaded.
    for (int32_t left = AUTO_COUNTDOWN_SECONDS; left >= 1; --left) {
        ArkUi::Write(_confirmButtonText, engine::Compose("{0}({1})", plain, left));
        // A cancelled wait ends the task without touching the label, which CancelAutoCountdown has
        // already put back.
        if (!co_await engine::Quietly(engine::RealDelayMs(kSecondMs, token))) co_return;
    }
    HandleNextStage();
}

void ArkGameResultUI::CancelAutoCountdown() {
    // Cancelled before it is dropped, so that the waiting task is told to stop. With no countdown
    // running both steps fall through, which lets the ways out call this freely.
    if (_autoCountdownCts.Get()) {
        _autoCountdownCts.Get()->Cancel();
        _autoCountdownCts.Get().reset();
    }
    if (_originalConfirmButtonText) {
        ArkUi::Write(_confirmButtonText, *_originalConfirmButtonText);
        // The saved text is given up with the countdown, so that the next start reads the label as
        // it stands then.
        _originalConfirmButtonText.reset();
    }
}

// ---------------------------------------------------------------- ways out

void ArkGameResultUI::OnConfirmButtonClicked() {
    // Stopped before the way is chosen, or the countdown could still load the next stage after the
    // tap has led elsewhere.
    CancelAutoCountdown();
    switch (CurrentWayOut()) {
        case EWayOut::Gacha:
            HandleGachaFlow();
            break;
        case EWayOut::NextStage:
            HandleNextStage();
            break;
        case EWayOut::Lobby:
            ReturnToLobby();
            break;
    }
}

void ArkGameResultUI::OnReturnButtonClicked() {
    CancelAutoCountdown();
    ReturnToLobby();
}

// The draw is made in the Ark shop over the battle, which stays paused until the shop leaves.
void ArkGameResultUI::HandleGachaFlow() {
    auto ark = Managers::Find<ArkManager>();
    // With nothing left to draw the shop would have no purpose, so the player gets a message and
    // goes to the lobby.
    if (ark && !ark->HasAvailableGachaItems()) {
        ArkUi::ToastKey("toast_select_full");
        ReturnToLobby();
        return;
    }
    // Must be set before CloseScreen, which reads it to leave the time stopped under the shop and
    // then clears it.
    _pauseForGacha = true;
    CloseScreen();
    // If the shop does not open, ReturnToLobby runs the close step a second time. The flag is
    // clear by then, so this run restores the time that the first one left stopped.
    if (!OpenShopWithAutoGacha()) ReturnToLobby();
}

void ArkGameResultUI::HandleNextStage() {
    // The close step leaves _resultData in place, so the stage number can still be read below.
    CloseScreen();
    auto ark = Managers::Find<ArkManager>();
    auto scenes = Managers::Find<SceneManager>();
    if (!ark || !scenes) {
        ReturnToLobby();
        return;
    }
    const int32_t next = _resultData ? _resultData->StageID + 1 : 0;
    // Asked again here, because the countdown comes straight to this method without going through
    // CurrentWayOut. After 6021 the next is 6022; if that has no row or is not an Ark stage
    // number, the lobby is loaded instead.
    if (_resultData && HasNextStage(_resultData->StageID) && ArkManager::IsArkStageID(next))
        scenes->LoadGameSceneAsync(GameModeType::Ark, next).Forget();
    else
        scenes->LoadLobbySceneAsync().Forget();
}

bool ArkGameResultUI::OpenShopWithAutoGacha() {
    auto ui = UIManager::Find();
    ArkShopPopup* shop = ui ? ui->Show<ArkShopPopup>() : nullptr;
    if (!shop) return false;
    shop->OpenWithAutoGacha();
    return true;
}

void ArkGameResultUI::ReturnToLobby() {
    CloseScreen();
    if (auto scenes = Managers::Find<SceneManager>()) scenes->LoadLobbySceneAsync().Forget();
}

// The ways out run the close step and leave the screen up: the next scene takes it away.
void ArkGameResultUI::CloseScreen() {
    // Can run more than once for one showing, from a way out and again from Closed, so each step
    // has to bear being repeated.
    CancelAutoCountdown();
    KillShowSequence();
    _rewardItemDisplayComponents.clear();
    // The flag spares the time scale for a single run: it is cleared right after, and the next
    // call restores the time.
    if (!_pauseForGacha) GameSpeedConstants::RestoreTimeScale();
    _pauseForGacha = false;
}

void ArkGameResultUI::Closed(const UIParams& params) {
    CloseScreen();
    UIBase::Closed(params);
}

void ArkGameResultUI::OnDestroy() {
    // The countdown waits on its own token, not the screen's destroy token. Left running, it would
    // go on to call HandleNextStage on a screen that is gone.
    CancelAutoCountdown();
    KillShowSequence();
    _rewardItemDisplayComponents.clear();
    // The buttons' sequence is made for this screen but not held in _showSequence, so
    // KillShowSequence does not reach it.
    engine::Tweens::Kill(this);
}

}  // namespace cb
