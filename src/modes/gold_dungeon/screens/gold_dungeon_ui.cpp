/*
 * Shows one gold dungeon stage at a time and passes the player's choices to GoldDungeonManager,
 * which decides what is open, clearable or reachable. Opening looks up the two managers, picks the
 * stage to show, paints it and wires the buttons, then plays the entrance and asks for the daily
 * tickets. _currentStageNumber is the state the handlers share: the arrows change it and call
 * Refresh, while start and quick clear hand it to the manager. The ticket label stands apart and
 * is rewritten on each Update. OnDestroy ends the opening sequence and drops the click handlers.
 */
#include "modes/gold_dungeon/screens/gold_dungeon_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/gold_dungeon/gold_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(GoldDungeonUI);

namespace {
constexpr float kToastSeconds = 2.0f;
const engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

// Greys a button out as well as disabling it. The tint goes to the button's target graphic, or to
// the image on its own node when none is set. A usable button is reset to white, so any other
// colour given to that graphic is lost here.
void SetUsable(engine::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    engine::Graphic* image = button->targetGraphic ? button->targetGraphic.Get()
                                                   : button->GetNode()->GetComponent<engine::UiImage>();
    if (image) image->color = usable ? engine::Color::White() : kLockedTint;
}
}  // namespace

void GoldDungeonUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
}

engine::Task<> GoldDungeonUI::OpenedAsync(UIParams) {
    _goldDungeonManager = Managers::Find<GoldDungeonManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (!_goldDungeonManager || !_currencyManager) co_return;
    _currentStageNumber = _goldDungeonManager->GetCurrentDisplayStageNumber();
    Refresh();
    WireButtons();
    // The buttons are already live during the animation, so the popup can be closed before it
    // ends. The Ref is tested after the wait so that no member is touched once the popup is gone.
    engine::Ref<GoldDungeonUI> self(this);
    co_await PlayOpenAnimationAsync();
    if (!self || !_goldDungeonManager) co_return;
    const int32_t granted = _goldDungeonManager->CheckAndGiveDailyGoldTicket();
    // A grant of 0 shows nothing; a grant of 2 shows the localized text followed by " + 2".
    if (granted >= 1) {
        ToastManager::ShowToast(engine::Compose("{0} + {1}", UIText::Get("dungeon_ticket_granted"), granted),
                                kToastSeconds, ToastType::Default);
        co_await engine::DelayMs(kAfterGrantToastMs);
    }
}

// The label follows the wallet by itself: a quick clear or a purchase over the popup changes it.
void GoldDungeonUI::Update() {
    // The daily figure is no cap on the left number: if DAILY_GOLD_TICKET were 2, a player holding
    // 5 would read 5/2.
    if (ticketCountText && _currencyManager)
        ticketCountText->SetText(engine::Compose("{0}/{1}",
                                                 _currencyManager->GetCurrency(ECurrencyType::GoldTicket),
                                                 GoldDungeonManager::DAILY_GOLD_TICKET));
}

void GoldDungeonUI::OnDestroy() {
    if (_openSequence) _openSequence->Kill();
    for (engine::Ref<engine::Button>* button : {&closeButton, &backGroundCloseButton, &previousButton,
                                                &nextButton, &stageStartButton, &stageQuickClearButton})
        if (*button) (*button)->onClick.Clear();
}

engine::Task<> GoldDungeonUI::PlayOpenAnimationAsync() {
    // A second run replaces the first, so two sequences never drive the same alpha and scale.
    if (_openSequence) _openSequence->Kill();
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    // Each part sets its start value before its tween joins, and both run together for 0.3
    // seconds: alpha from 0 to 1, scale from 0.8 to 1 with a slight overshoot from OutBack. Either
    // target may be left unset.
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        show->Join(UiTweens::GroupAlpha(canvasGroup.Get(), 1, kShowSeconds));
    }
    if (popupTransform) {
        popupTransform->SetLocalScale(kShowStartScale);
        show->Join(engine::Tweens::ScaleTo(popupTransform.Get(), {1, 1}, kShowSeconds)
                       ->SetEase(engine::Ease::OutBack));
    }
    // Unscaled time lets the popup open while game time is slowed or stopped.
    show->SetUnscaled();
    _openSequence = engine::Ref<engine::Sequence>(show);
    co_await show->AsTask();
}

void GoldDungeonUI::WireButtons() {
    for (engine::Ref<engine::Button>* close : {&closeButton, &backGroundCloseButton})
        if (*close) (*close)->OnClick(this, &GoldDungeonUI::OnClose);
    if (previousButton) previousButton->OnClick(this, &GoldDungeonUI::OnPrevious);
    if (nextButton) nextButton->OnClick(this, &GoldDungeonUI::OnNext);
    if (stageStartButton) stageStartButton->OnClick(this, &GoldDungeonUI::OnStart);
    if (stageQuickClearButton) stageQuickClearButton->OnClick(this, &GoldDungeonUI::OnQuickClear);
}

void GoldDungeonUI::Refresh() {
    if (!_goldDungeonManager) return;
    const GoldDungeonManager& gold = *_goldDungeonManager;
    if (stageIndexText) stageIndexText->SetText(std::to_string(_currentStageNumber));
    // The cell shows the row's currency; a stage without a row keeps what the cell showed.
    if (const StageExtraRewardDataSO* row = gold.GetRewardData(_currentStageNumber); row && rewardItem)
        rewardItem->SetupItem(row->currencyType, gold.GetTotalGoldReward(_currentStageNumber));
    // The lock and the quick clear are asked separately, so a stage can be startable while its
    // quick clear is grey. The arrows below are disabled without the tint.
    SetUsable(stageStartButton.Get(), gold.IsStageUnLocked(_currentStageNumber));
    SetUsable(stageQuickClearButton.Get(), gold.CanQuickClear(_currentStageNumber));
    if (previousButton) previousButton->SetInteractable(gold.CanMoveToPreviousStage(_currentStageNumber));
    if (nextButton) nextButton->SetInteractable(gold.CanMoveToNextStage(_currentStageNumber));
}

void GoldDungeonUI::OnPrevious() {
    // The rule is asked again on the click instead of relying on the arrow's last painted state.
    // The manager also supplies the new number, so nothing here assumes that stages follow one
    // another by 1.
    if (!_goldDungeonManager || !_goldDungeonManager->CanMoveToPreviousStage(_currentStageNumber)) return;
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    _currentStageNumber = _goldDungeonManager->GetPreviousStageNumber(_currentStageNumber);
    Refresh();
}

void GoldDungeonUI::OnNext() {
    if (!_goldDungeonManager || !_goldDungeonManager->CanMoveToNextStage(_currentStageNumber)) return;
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    _currentStageNumber = _goldDungeonManager->GetNextStageNumber(_currentStageNumber);
    Refresh();
}

void GoldDungeonUI::OnStart() {
    AudioUtils::RequestPlaySFXUnscaled("GameStart");
    if (_goldDungeonManager) _goldDungeonManager->StartGoldDungeon(_currentStageNumber);
}

void GoldDungeonUI::OnQuickClear() {
    if (_goldDungeonManager) _goldDungeonManager->QuickClear(_currentStageNumber);
}

void GoldDungeonUI::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide<GoldDungeonUI>();
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

}  // namespace cb
