/*
 * Fills and closes the panels that show one card. The two screens follow the same path: OnCreate
 * sets the popup options and wires the background button, Opened reads the card from the
 * parameters and writes texts, icons and colours, and a background tap asks the UI manager to hide
 * the screen. A missing or null card leaves the content untouched. CardDetailPanelBase takes no
 * card; its Show and Hide run scale and fade tweens through one sequence, with _isShowing deciding
 * which call does anything.
 */
#include "battle/cards/ui/card_detail_panels.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/card_panel_animation.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The strings repeat the names in FIELDS, so renaming a field means changing both.
REGISTER_SCREEN(NormalCardDetailPanel, "_panelRoot", "_backgroundButton", "_panelTitleText",
                "_titleBackground", "_cardNameText", "_cardDescriptionText", "_cardRankText", "_cardIcon",
                "_cardBackground", "_cardFrame", "_normalSpawnFrame", "_chainFrame", "_promotionFrame",
                "_combineFrame", "_panelCanvasGroup", "_contentTransform");
REGISTER_SCREEN(CombineCardDetailPanel, "_panelRoot", "_backgroundButton", "_panelTitleText",
                "_titleBackground", "_panelCanvasGroup", "_contentTransform", "_selfUnitContainer",
                "_selfUnitIcon", "_selfUnitRankIcon", "_selfUnitBackground", "_conditionUnitContainer",
                "_conditionUnitIcon", "_conditionUnitRankIcon", "_conditionUnitBackground",
                "_resultCardContainer", "_resultCardIcon", "_resultCardName", "_resultCardDescription",
                "_resultCardRankText", "_resultCardBackground");
REGISTER_COMPONENT(CardDetailPanelBase, "_panelRoot", "_backgroundButton", "_panelTitleText",
                   "_titleBackground", "_panelCanvasGroup", "_contentTransform");

namespace {
constexpr float kFrameDarkening = 0.3f;

void SetColor(engine::UiImage* image, engine::Color color) {
    if (image) image->color = color;
}
}  // namespace

void ShowUnitIcon(engine::UiImage* image, EUnitType unitType) {
    const std::string path = CardVisualConfig::GetUnitIconPath(unitType);
    // The sprite is loaded first as a test, so a unit without a picture keeps the image's current
    // sprite rather than getting a path that cannot be loaded.
    if (image && ResourceUtility::LoadSprite(path)) image->SetSprite(path);
}

// ---- The normal panel ----

std::string NormalCardDetailPanel::TitleKey(ECardType cardType) {
    switch (cardType) {
        case ECardType::Spawn:
            return "label_spawn";
        case ECardType::Chain:
            return "label_chain";
        case ECardType::Promotion:
            return "label_promotion";
        case ECardType::Combo:
            return "label_combo";
        default:
            return "label_normal";
    }
}

// A colour of 0.8, 0.6, 0.4 with alpha 0.5 becomes 0.56, 0.42, 0.28 with alpha 0.65: the channels
// keep 70 % and alpha moves 30 % of the way to 1. An opaque colour stays opaque.
engine::Color NormalCardDetailPanel::FrameColor(engine::Color c) {
    const float keep = 1 - kFrameDarkening;
    return {c.r * keep, c.g * keep, c.b * keep, c.a + (1 - c.a) * kFrameDarkening};
}

void NormalCardDetailPanel::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_panelRoot) _panelRoot->SetActive(true);
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Node>(GetNode());
    for (engine::Node* frame :
         {_normalSpawnFrame.Get(), _chainFrame.Get(), _promotionFrame.Get(), _combineFrame.Get()})
        if (frame) frame->SetActive(false);
    if (_backgroundButton) _backgroundButton->OnClick(this, &NormalCardDetailPanel::OnBackgroundClicked);
}

void NormalCardDetailPanel::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const CardDataSO* const* card = params.Get<const CardDataSO*>(0);
    if (!card || !*card) return;
    _currentCardData = *card;
    // The second parameter is optional and outranks the card's own type. With only the card given,
    // its cardType is used.
    const ECardType* type = params.Count() >= 2 ? params.Get<ECardType>(1) : nullptr;
    _currentCardType = type ? *type : _currentCardData->cardType;
    ShowCard();
}

// Needs _currentCardData set, which Opened does before calling. Title, colours and frame follow
// _currentCardType, while the name, description, rank and unit icon come from the card, so a type
// passed by the caller changes the look but not the content.
void NormalCardDetailPanel::ShowCard() {
    const CardDataSO& card = *_currentCardData;
    const engine::Color color = CardVisualConfig::GetCardColor(_currentCardType, false);
    if (_panelTitleText)
        _panelTitleText->SetText(LocalizationManager::GetLocalizedText(TitleKey(_currentCardType)));
    SetColor(_titleBackground.Get(), color);
    if (_cardNameText) _cardNameText->SetText(LocalizationManager::GetLocalizedText(card.cardName));
    if (_cardDescriptionText)
        _cardDescriptionText->SetText(LocalizationManager::GetLocalizedText(card.cardDescription));
    if (_cardRankText) _cardRankText->SetText(std::to_string(card.cardRank));
    ShowUnitIcon(_cardIcon.Get(), card.targetUnit);
    SetColor(_cardBackground.Get(), color);
    SetColor(_cardFrame.Get(), FrameColor(color));
    for (engine::Node* frame :
         {_normalSpawnFrame.Get(), _chainFrame.Get(), _promotionFrame.Get(), _combineFrame.Get()})
        if (frame) frame->SetActive(false);
    // Chain, promotion and combo cards have their own frame; spawn and common cards share the
    // normal one. If the chosen reference is empty, no frame is shown.
    engine::Node* shown = _currentCardType == ECardType::Chain       ? _chainFrame.Get()
                          : _currentCardType == ECardType::Promotion ? _promotionFrame.Get()
                          : _currentCardType == ECardType::Combo     ? _combineFrame.Get()
                                                                     : _normalSpawnFrame.Get();
    if (shown) shown->SetActive(true);
}

void NormalCardDetailPanel::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<NormalCardDetailPanel>();
}

// ---- The combine panel ----

void CombineCardDetailPanel::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_panelRoot) _panelRoot->SetActive(true);
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Node>(GetNode());
    if (_backgroundButton) _backgroundButton->OnClick(this, &CombineCardDetailPanel::OnBackgroundClicked);
}

// One card fills both sides: its target unit and rank appear as the first ingredient and again as
// the result, and its combineCondition supplies the other ingredient.
void CombineCardDetailPanel::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const CardDataSO* const* card = params.Get<const CardDataSO*>(0);
    if (!card || !*card) return;
    _mainCardData = *card;
    const CardDataSO& combo = **card;
    const engine::Color comboColor = CardVisualConfig::GetCardColor(ECardType::Combo, false);
    const engine::Color commonColor = CardVisualConfig::GetCardColor(ECardType::Common, false);
    if (_panelTitleText) _panelTitleText->SetText(LocalizationManager::GetLocalizedText(kTitleKey));
    SetColor(_titleBackground.Get(), comboColor);

    if (_selfUnitContainer) _selfUnitContainer->SetActive(true);
    ShowUnitIcon(_selfUnitIcon.Get(), combo.targetUnit);
    CardVisualConfig::SetRankIcon(_selfUnitRankIcon.Get(), combo.cardRank);
    SetColor(_selfUnitBackground.Get(), commonColor);

    // The unit is optional. Without one the container is hidden and the rank goes unused, so the
    // icons inside keep whatever they had.
    auto [conditionUnit, conditionRank] = CardManager::ParseCombineCondition(combo.combineCondition);
    if (_conditionUnitContainer) _conditionUnitContainer->SetActive(conditionUnit.has_value());
    if (conditionUnit) {
        ShowUnitIcon(_conditionUnitIcon.Get(), *conditionUnit);
        CardVisualConfig::SetRankIcon(_conditionUnitRankIcon.Get(), conditionRank);
        SetColor(_conditionUnitBackground.Get(), commonColor);
    }

    if (_resultCardContainer) _resultCardContainer->SetActive(true);
    if (_resultCardName) _resultCardName->SetText(LocalizationManager::GetLocalizedText(combo.cardName));
    if (_resultCardDescription)
        _resultCardDescription->SetText(LocalizationManager::GetLocalizedText(combo.cardDescription));
    if (_resultCardRankText) _resultCardRankText->SetText(std::to_string(combo.cardRank));
    ShowUnitIcon(_resultCardIcon.Get(), combo.targetUnit);
    SetColor(_resultCardBackground.Get(), comboColor);
}

void CombineCardDetailPanel::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<CombineCardDetailPanel>();
}

// ---- The component form ----

void CardDetailPanelBase::Awake() {
    if (_backgroundButton) _backgroundButton->OnClick(this, &CardDetailPanelBase::HideFromButton);
    // The root is hidden to match _isShowing, which starts false; Show turns both on.
    if (_panelRoot) _panelRoot->SetActive(false);
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Node>(GetNode());
}

// Both the stored sequence and the tweens on the group and content are ended, so no animation goes
// on writing to them after the component is gone.
void CardDetailPanelBase::OnDestroy() {
    if (_sequence) _sequence->Kill();
    card_panels::KillTweens(_panelCanvasGroup.Get(), _contentTransform.Get());
}

void CardDetailPanelBase::HideFromButton() { Hide().Forget(); }

// Ends the running sequence before making the next, so an opening and a closing animation do not
// fight over the same scale and alpha. The sequence runs on unscaled time and thus also plays
// while the time scale is 0.
engine::Sequence* CardDetailPanelBase::NewSequence() {
    if (_sequence) _sequence->Kill();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled();
    _sequence = engine::Ref<engine::Sequence>(sequence);
    return sequence;
}

engine::Task<> CardDetailPanelBase::Show() {
    // A repeated call returns at once and does not wait for the animation already playing. The
    // flag is set before the first wait, so a second call during the animation sees it.
    if (_isShowing) co_return;
    _isShowing = true;
    if (_panelRoot) _panelRoot->SetActive(true);
    engine::Sequence* sequence = NewSequence();
    if (_panelCanvasGroup) {
        // Start values are written here, since the tweens only name the end values; joined tweens
        // play together.
        _panelCanvasGroup->alpha = 0;
        sequence->Join(UiTweens::GroupAlpha(_panelCanvasGroup.Get(), 1, card_panels::kShowSeconds)
                           ->SetEase(engine::Ease::OutQuad));
    }
    if (_contentTransform) {
        _contentTransform->SetLocalScale({0, 0});
        sequence->Join(engine::Tweens::ScaleTo(_contentTransform.Get(), {1, 1}, card_panels::kShowSeconds)
                           ->SetEase(engine::Ease::OutBack));
    }
    co_await sequence->AsTask();
}

// Starts from the current scale and alpha, so hiding during the opening shrinks from the size
// reached so far.
engine::Task<> CardDetailPanelBase::Hide() {
    if (!_isShowing) co_return;
    _isShowing = false;
    engine::Sequence* sequence = NewSequence();
    if (_contentTransform)
        sequence->Join(engine::Tweens::ScaleTo(_contentTransform.Get(), {0, 0}, card_panels::kHideSeconds)
                           ->SetEase(engine::Ease::InBack));
    if (_panelCanvasGroup)
        sequence->Join(UiTweens::GroupAlpha(_panelCanvasGroup.Get(), 0, card_panels::kHideSeconds)
                           ->SetEase(engine::Ease::OutQuad));
    co_await sequence->AsTask();
    // Switched off only after the animation; earlier, the shrinking and fading could not be seen.
    if (_panelRoot) _panelRoot->SetActive(false);
}

// The title is shown as given, so the caller localizes it; cardType affects only the background
// colour.
void CardDetailPanelBase::SetPanelTitle(const std::string& title, ECardType cardType) {
    if (_panelTitleText) _panelTitleText->SetText(title);
    SetColor(_titleBackground.Get(), CardVisualConfig::GetCardColor(cardType, false));
}

}  // namespace cb
