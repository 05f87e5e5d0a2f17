/*
 * Shows a popup with one or more newly unlocked cards and tells its opener when it has closed.
 * Opening reads the parameters, fills the texts, builds a card item per card and plays the
 * entrance. A press on the background plays the exit, and only when that ends is UIManager asked
 * to hide the screen. The closing step then removes the items, brings back a tutorial blocker that
 * was hidden on opening, and calls the opener's callback last. Both animations share one sequence
 * handle, so starting one stops the other.
 */
#include "battle/cardscreens/card_unlock_popup_ui.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/ui/unit_card_display_data.h"
#include "battle/cards/ui/unit_card_item.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/panel_touch.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(CardUnlockPopupUI);

namespace {
constexpr const char* kDefaultUnitNameKey = "card_unlock_default_unit";
constexpr const char* kTutorialBlocker = "TutorialBlockerUI";
// The background fades in over this part of the entrance: with a showDuration of 0.5 s it takes
// 0.15 s, ahead of the panel.
constexpr float kBackgroundShare = 0.3f;
}  // namespace

void CardUnlockPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (backgroundButton) {
        // Earlier handlers are cleared, so one press leads to one confirm.
        backgroundButton->onClick.Clear();
        backgroundButton->OnClick(this, &CardUnlockPopupUI::OnConfirmButtonClicked);
    }
    // The popup starts transparent, untouchable and at zero scale, so nothing shows before the
    // entrance animates it in.
    if (popupCanvasGroup) popupCanvasGroup->alpha = 0;
    SetPanelTouchable(popupCanvasGroup.Get(), false);
    if (backgroundCanvasGroup) backgroundCanvasGroup->alpha = 0;
    if (popupContainer) popupContainer->SetLocalScale(0);
}

void CardUnlockPopupUI::OnDestroy() {
    // The sequence's completion handlers work on this popup, so it must not outlive it.
    if (animationSequence) animationSequence->Kill();
    DestroyCardItems();
}

// Parameter 0 is a card or a list of cards, 1 the unit's name and 2 the close callback. A missing
// name falls back to the default text, and a missing callback means nobody is told.
void CardUnlockPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    engine::Ref<UIManager> ui = UIManager::Find();
    const ScreenRegistry::Entry* blocker = ScreenRegistry::FindByName(kTutorialBlocker);
    // The blocker is hidden only if it is open now, and the flag remembers that, so closing does
    // not bring up a blocker that was not there before.
    if (ui && blocker && ui->OpenScreen(blocker->type)) {
        ui->HideScreenAsync(blocker->type, {}).Forget();
        shouldRestoreTutorialBlocker = true;
    }
    const std::string* name = params.Get<std::string>(1);
    const CloseCallback* callback = params.Get<CloseCallback>(2);
    std::string shownName = name ? *name : LocalizationManager::GetLocalizedText(kDefaultUnitNameKey);
    CloseCallback onClose = callback ? *callback : CloseCallback{};
    if (const auto* card = params.Get<const CardDataSO*>(0))
        ShowCardUnlock(*card, shownName, onClose);
    else if (const auto* cards = params.Get<std::vector<const CardDataSO*>>(0))
        ShowCardsUnlock(*cards, shownName, onClose);
    PlayShowAnimation();
}

void CardUnlockPopupUI::ShowCardUnlock(const CardDataSO* card, std::string name, CloseCallback onClose) {
    // A single card is handled as a list of one, so both ways of opening share the same path.
    ShowCardsUnlock(std::vector<const CardDataSO*>{card}, std::move(name), std::move(onClose));
}

void CardUnlockPopupUI::ShowCardsUnlock(std::vector<const CardDataSO*> cards, std::string name,
                                        CloseCallback onClose) {
    // The fields are set before the two calls below, because both read the cards or the name from
    // them.
    unlockedCards = std::move(cards);
    unitName = name.empty() ? LocalizationManager::GetLocalizedText(kDefaultUnitNameKey) : std::move(name);
    onCloseCallback = std::move(onClose);
    UpdateUI();
    CreateCardItems();
}

// The wording follows the number of cards: none uses the general text, one names the unit, and
// three would use card_unlock_many with the name and 3.
void CardUnlockPopupUI::UpdateUI() {
    if (titleText) titleText->SetText(LocalizationManager::GetLocalizedText("ui_newcard"));
    if (!messageText) return;
    size_t count = unlockedCards.size();
    if (count == 0)
        messageText->SetText(LocalizationManager::GetLocalizedText("card_unlock_default"));
    else if (count == 1)
        messageText->SetText(LocalizationManager::GetLocalizedTextFormat("card_unlock_one", unitName));
    else
        messageText->SetText(LocalizationManager::GetLocalizedTextFormat("card_unlock_many", unitName,
                                                                         static_cast<int>(count)));
}

void CardUnlockPopupUI::DestroyCardItems() {
    for (const engine::Ref<UnitCardItem>& item : spawnedCardItems)
        if (item) item->GetNode()->DestroyImmediate();
    spawnedCardItems.clear();
}

void CardUnlockPopupUI::CreateCardItems() {
    // The items are always rebuilt from nothing, so showing another list while the popup is open
    // does not add to the first.
    DestroyCardItems();
    if (!cardContainer || cardItemTemplate.empty()) return;
    for (const CardDataSO* card : unlockedCards) {
        if (!card) continue;
        engine::Node* made =
            engine::TemplateLibrary::Main().Instantiate(cardItemTemplate, cardContainer.Get());
        UnitCardItem* item = made ? made->GetComponent<UnitCardItem>() : nullptr;
        if (!item) continue;
        // Each item is filled with the card's own level limit.
        item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, card->unitLevelLimit), nullptr);
        spawnedCardItems.emplace_back(item);
    }
}

// On the lobby's own clock.
void CardUnlockPopupUI::PlayShowAnimation() {
    if (animationSequence) animationSequence->Kill();
    engine::Sequence* show =
        UiTweens::PanelEntrance(this, backgroundCanvasGroup.Get(), showDuration * kBackgroundShare,
                                popupContainer.Get(), popupCanvasGroup.Get(), showDuration);
    // The panel takes touches only once the entrance is complete.
    show->OnComplete(this, [this] { SetPanelTouchable(popupCanvasGroup.Get(), true); });
    animationSequence = show;
}

void CardUnlockPopupUI::OnConfirmButtonClicked() {
    // Touch goes off before the exit starts, so the panel accepts no further presses while it
    // shrinks.
    SetPanelTouchable(popupCanvasGroup.Get(), false);
    PlayHideAnimation();
}

void CardUnlockPopupUI::PlayHideAnimation() {
    // Stops an entrance still in progress, which would otherwise pull the same scale and alpha the
    // other way.
    if (animationSequence) animationSequence->Kill();
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    if (popupContainer && popupCanvasGroup) {
        // Scale and both fades start together and last equally long, so the panel and its
        // background disappear at the same moment.
        hide->Insert(0, engine::Tweens::ScaleTo(popupContainer.Get(), {0, 0}, hideDuration)
                            ->SetEase(engine::Ease::InBack));
        hide->Insert(0, UiTweens::GroupAlpha(popupCanvasGroup.Get(), 0, hideDuration));
    }
    if (backgroundCanvasGroup)
        hide->Insert(0, UiTweens::GroupAlpha(backgroundCanvasGroup.Get(), 0, hideDuration));
    // The screen is hidden only at the end of the sequence; hiding it earlier would cut the
    // animation off.
    hide->OnComplete(this, [] {
        if (engine::Ref<UIManager> ui = UIManager::Find()) ui->Hide<CardUnlockPopupUI>();
    });
    animationSequence = hide;
}

void CardUnlockPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    DestroyCardItems();
    // The blocker returns before the callback runs, so the opener finds the tutorial as it was
    // before the popup.
    if (shouldRestoreTutorialBlocker) {
        ScreenRegistry::ShowByName(kTutorialBlocker);
        shouldRestoreTutorialBlocker = false;
    }
    if (onCloseCallback) {
        // The callback is moved out and the field cleared before the call. If the callback opens
        // this popup again with a new one, that new callback is not wiped afterwards, and the old
        // one cannot run twice.
        CloseCallback callback = std::move(onCloseCallback);
        onCloseCallback = {};
        callback();
    }
}

}  // namespace cb
