/*
 * Puts a card's data on a card widget and carries the widget between face-up, face-down and
 * revealed. SetCardData fills a face-up card at once, while SetupAsFlippedCard and SetFlippedState
 * keep the card in _hiddenCardData until RevealCardAsync turns it and RevealContent makes it
 * _cardData and redraws. The flags _isFlipped, _isRevealed and _autoFlip decide which texts show
 * over the back, whether a tap counts and whether the timed flip runs. Taps are answered with
 * signals, and what follows from a pick is left to the listeners. The path, kind and position
 * helpers work from their arguments alone.
 */
#include "battle/cardscreens/card_choice_ui.h"

#include <cmath>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(CardChoiceUI, CARD_CHOICE_UI_OPTIONAL);

namespace {
// The first three colour the name and rank texts by card kind. kClear has zero alpha and hides an
// image without switching its node off.
const engine::Color kPromotionCardColor{0.882f, 0.718f, 1, 1};
const engine::Color kNormalComboCardColor{0.624f, 0.98f, 1, 1};
const engine::Color kChainCardColor{0.686f, 0.882f, 1, 1};
const engine::Color kSelectedBorderColor{1, 235.f / 255, 4.f / 255, 1};
const engine::Color kClear{0, 0, 0, 0};
// Frames to wait after Start before the layout position is read.
constexpr int kPositionRecordFrames = 2;
// The card's own size in its template.
constexpr engine::Vec2 kFullSize{420, 700};

// These helpers skip unset references, so callers can pass any optional part of the layout
// untested. For a node this overload is chosen over the template below, which reaches the node
// through its component.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
    if (component) component->GetNode()->SetActive(active);
}
void SetText(const engine::Ref<engine::UiText>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}
void SetTextColor(const engine::Ref<engine::UiText>& text, const engine::Color& color) {
    if (text) text->color = color;
}
}  // namespace

// ---- Kinds and icons

ECardType CardLook::FrameKind(ECardType type) {
    switch (type) {
        case ECardType::Chain:
        case ECardType::Promotion:
        case ECardType::Combo:
            return type;
        default:
            return ECardType::Common;
    }
}

// Splits a condition's enumerator name into unit and rank: a unit's name followed by 3 gives that
// unit and rank 3. Just the last character is read as the rank, so ranks run from 0 to 9. None, a
// name without a final digit and an unknown unit all give a default UnitRank.
CardLook::UnitRank CardLook::ParseCombineCondition(EUnitRankType condition) {
    if (condition == EUnitRankType::None) return {};
    std::string name = engine::EnumName(condition);
    if (name.size() < 2 || name.back() < '0' || name.back() > '9') return {};
    std::optional<EUnitType> unit = engine::ParseEnum<EUnitType>(name.substr(0, name.size() - 1));
    if (!unit) return {};
    return {*unit, name.back() - '0'};
}

// The enumerator's spelling is part of the path, so renaming a unit means renaming its picture
// too; otherwise SetIcon finds no sprite and clears the image.
std::string CardLook::UnitIconPath(EUnitType unit) { return "Sprites/Units/" + engine::EnumName(unit); }

// Reads the anchored position if the node has a RectTransform and the local position if not. Set
// chooses in the same way, so a value from Get can be handed back to Set for the same node.
engine::Vec2 CardPlace::Get(const engine::Node* node) {
    if (auto* rect = node->GetComponent<engine::RectTransform>()) return rect->AnchoredPosition();
    return node->LocalPosition();
}

void CardPlace::Set(engine::Node* node, engine::Vec2 place) {
    if (auto* rect = node->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(place);
        rect->Apply();
    } else {
        node->SetLocalPosition(place);
    }
}

// Takes a point in the parent's local space, unlike Set. A RectTransform is moved by the
// difference, because its anchored position counts from its anchors: at local (100, 0) and
// anchored (300, 50), a target of (160, 0) gives a shift of (60, 0) and an anchored goal of (360,
// 50).
engine::Tween* CardPlace::MoveTo(engine::Node* node, engine::Vec2 parentPoint, float duration) {
    engine::Vec2 shift = parentPoint - node->LocalPosition();
    if (auto* rect = node->GetComponent<engine::RectTransform>())
        return UiTweens::AnchoredPosition(rect, rect->AnchoredPosition() + shift, duration);
    return engine::Tweens::MoveLocal(node, parentPoint, duration);
}

// Same conversion as MoveTo, applied at once without a tween.
void CardPlace::Teleport(engine::Node* node, engine::Vec2 parentPoint) {
    engine::Vec2 shift = parentPoint - node->LocalPosition();
    if (auto* rect = node->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
        rect->Apply();
    } else {
        node->SetLocalPosition(parentPoint);
    }
}

std::string CardLook::ComboFramePath(EUnitType unit) {
    return "Sprites/UI/Icons/ComboCardFrame/" + engine::EnumName(unit);
}

// ---- Creation

void CardChoiceUI::Awake() {
    _rectTransform = GetNode()->GetComponent<engine::RectTransform>();
    _originalScale = GetNode()->LocalScale();
    _canvasGroup = GetNode()->GetComponent<engine::UiGroup>();
    // A layout without a separate inner card animates the widget's own node.
    if (!_cardTransform) _cardTransform = GetNode();
    // Scale and rotation are read before anything animates the card, since they are kept as its
    // resting pose.
    _cardOriginalScale = _cardTransform->LocalScale();
    _cardOriginalRotation = _cardTransform->LocalRotation();
    CreateInitialLook(true, true);
    BindButtons();
}

// Falls back to the template size when there is no RectTransform; in that case SetCardSize has no
// effect.
engine::Vec2 CardChoiceUI::CardSize() const {
    return _rectTransform ? _rectTransform->spec.sizeDelta : kFullSize;
}

void CardChoiceUI::SetCardSize(engine::Vec2 size) {
    // An unchanged size returns early and spares the Apply.
    if (!_rectTransform || _rectTransform->spec.sizeDelta == size) return;
    _rectTransform->spec.sizeDelta = size;
    _rectTransform->Apply();
}

// Switches off whatever depends on the card's kind or state, so that a fresh widget shows no
// frame, label or mark until RedrawCard picks them. The two flags let a caller keep the current
// pose, or the recommended mark and promotion effect.
void CardChoiceUI::CreateInitialLook(bool resetCardVisual, bool hideMarksAndEffect) {
    HideAdButton();
    if (resetCardVisual) ResetCardVisual(true, true);
    SetActive(_spawnCardIcon, false);
    SetActive(_selectionIndicator, false);
    if (_selectionBorder) _selectionBorder->color = kClear;
    if (hideMarksAndEffect) SetActive(_recommendedIndicator, false);
    for (auto* visual : {&_normalCardVisual, &_chainCardVisual, &_combineCardVisual, &_upgradeCardVisual})
        SetActive(*visual, false);
    for (auto* label : {&_chainCardLabel, &_combineCardLabel, &_upgradeCardLabel}) SetActive(*label, false);
    SetActive(_combineInfoPanel, false);
    if (hideMarksAndEffect) HidePromotionEffect();
}

// Called from this class's Awake; a subclass that replaces Awake without calling it has to bind
// its own handlers.
void CardChoiceUI::BindButtons() {
    if (_chainCardButton) _chainCardButton->OnClick(this, &CardChoiceUI::OnChainButtonClicked);
    if (_combineCardButton) _combineCardButton->OnClick(this, &CardChoiceUI::OnCombineButtonClicked);
    if (_upgradeCardButton) _upgradeCardButton->OnClick(this, &CardChoiceUI::OnUpgradeButtonClicked);
    if (_cardButton) _cardButton->OnClick(this, &CardChoiceUI::OnCardButtonClicked);
    if (_adButton) _adButton->OnClick(this, &CardChoiceUI::OnAdButtonClicked);
}

void CardChoiceUI::Start() {
    RecordPositionAfterLayout().Forget();
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
}

// Layout places the widget in its first frames; its resting place is taken after that.
engine::Task<> CardChoiceUI::RecordPositionAfterLayout() {
    co_await engine::Frames(kPositionRecordFrames);
    // Without a RectTransform no position is recorded and _originalPosition keeps its earlier
    // value.
    if (_rectTransform) _originalPosition = CardPlace::Get(GetNode());
}

void CardChoiceUI::OnDestroy() {
    // Sequences and tweens act on the card's node, so they are killed before it goes away.
    if (_animationSequence) _animationSequence->Kill();
    if (_shakeSequence) _shakeSequence->Kill();
    if (_cardTransform) engine::Tweens::Kill(_cardTransform.Get());
}

// ---- Content

void CardChoiceUI::SetCardData(const CardDataSO* card) {
    if (!card) return;
    _cardData = card;
    _isFlipped = false;
    _isRevealed = false;
    _hiddenCardData = nullptr;
    _autoFlip = false;
    _cardIndex = -1;
    StopShakeAnimation();
    ResetCardVisual(true, true);
    RedrawCard();
    ShowCardBack(false);
    HideAdButton();
}

// Boss selection hides the kind labels and keeps the frames. Before a card is set, the mode is
// just stored and takes effect at the next RedrawCard.
void CardChoiceUI::SetBossSelectionMode(bool isBossSelection) {
    _isBossSelection = isBossSelection;
    if (_cardData) ApplyKindFrameAndLabel();
}

void CardChoiceUI::RedrawCard() {
    if (!_cardData) return;
    SetText(_cardNameText, LocalizationManager::GetLocalizedText(_cardData->cardName));
    SetText(_cardDescriptionText, LocalizationManager::GetLocalizedText(_cardData->cardDescription));
    SetIcon(_cardIcon, CardLook::UnitIconPath(_cardData->targetUnit));

    ECardType type = _cardData->cardType;
    // A value outside the enum, from bad data for instance, gets white text and the common frame.
    bool known = engine::IsDefined(type);
    // Common and Spawn cards share the combo colour, as the last branch takes every defined kind
    // but Chain and Promotion.
    engine::Color color = !known                         ? engine::Color::White()
                          : type == ECardType::Chain     ? kChainCardColor
                          : type == ECardType::Promotion ? kPromotionCardColor
                                                         : kNormalComboCardColor;
    // Spawn cards show rank 1 whatever their data says.
    SetText(_cardRankText, std::to_string(type == ECardType::Spawn ? 1 : _cardData->cardRank));
    SetTextColor(_cardNameText, color);
    SetTextColor(_cardRankText, color);
    SetActive(_spawnCardIcon, type == ECardType::Spawn);
    ApplyKindFrameAndLabel();

    // A combo card without a condition keeps its combo frame but has no panel of paired units.
    bool showsCombine = type == ECardType::Combo && _cardData->combineCondition != EUnitRankType::None;
    SetActive(_combineInfoPanel, showsCombine);
    if (!showsCombine) return;
    CardLook::UnitRank condition = CardLook::ParseCombineCondition(_cardData->combineCondition);
    SetIcon(_combineMainUnitIcon, CardLook::ComboFramePath(_cardData->targetUnit));
    SetText(_combineMainRankText, std::to_string(_cardData->cardRank));
    SetTextColor(_combineMainRankText, kNormalComboCardColor);
    SetIcon(_combineConditionUnitIcon, CardLook::ComboFramePath(condition.unit));
    SetText(_combineConditionRankText, std::to_string(condition.rank));
    SetTextColor(_combineConditionRankText, kNormalComboCardColor);
}

// Switches all frames and labels off and then one kind on, so nothing remains of the card shown
// before. It reads _cardData without a test, so callers must make sure it is set. Common cards
// have a frame but no label.
void CardChoiceUI::ApplyKindFrameAndLabel() {
    for (auto* visual : {&_normalCardVisual, &_chainCardVisual, &_combineCardVisual, &_upgradeCardVisual})
        SetActive(*visual, false);
    for (auto* label : {&_chainCardLabel, &_combineCardLabel, &_upgradeCardLabel}) SetActive(*label, false);
    ECardType type = _cardData->cardType;
    switch (engine::IsDefined(type) ? CardLook::FrameKind(type) : ECardType::Common) {
        case ECardType::Chain:
            SetActive(_chainCardVisual, true);
            SetActive(_chainCardLabel, !_isBossSelection);
            break;
        case ECardType::Promotion:
            SetActive(_upgradeCardVisual, true);
            SetActive(_upgradeCardLabel, !_isBossSelection);
            break;
        case ECardType::Combo:
            SetActive(_combineCardVisual, true);
            SetActive(_combineCardLabel, !_isBossSelection);
            break;
        default:
            SetActive(_normalCardVisual, true);
            break;
    }
}

// A missing picture leaves the image empty and clear rather than showing the previous card's.
void CardChoiceUI::SetIcon(const engine::Ref<engine::UiImage>& image, const std::string& spritePath) {
    if (!image) return;
    std::optional<Sprite> sprite = ResourceUtility::LoadSprite(spritePath);
    image->SetSprite(sprite ? sprite->path : std::string());
    image->color = sprite ? engine::Color::White() : kClear;
}

// Counts the cards that name this one as a parent, looking among the cards of the same unit.
// Without a card or a manager the result is 0.
int CardChoiceUI::GetChildCardCount(const CardDataSO* mainCard) const {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!mainCard || !cards) return 0;
    int count = 0;
    for (const CardDataSO* card : cards->GetUnitCards(mainCard->targetUnit))
        for (int32_t parent : card->parentCardIDs)
            if (parent == mainCard->cardID) {
                ++count;
                // One match is enough: a card whose parent list is {7, 7} counts once for card 7.
                break;
            }
    return count;
}

// ---- Face down

void CardChoiceUI::SetupFlipAnimation(int cardIndex) {
    _cardIndex = cardIndex;
    _autoFlip = true;
    ResetCardVisual(true, true);
    ShowCardBack(true);
}

// The common part of laying a card down, also used by the lucky widget. _cardData is emptied so
// that nothing reads the card as shown while it is still hidden.
void CardChoiceUI::LayFaceDown(int cardIndex, const CardDataSO* card, bool autoFlip) {
    _cardData = nullptr;
    _hiddenCardData = card;
    _cardIndex = cardIndex;
    _isFlipped = true;
    _isRevealed = false;
    _autoFlip = autoFlip;
    // _isFlipped must be set by now, because ShowCardBack reads it to keep the name and hint
    // visible over the back.
    ShowCardBack(true);
    HideAdButton();
}

void CardChoiceUI::SetupAsFlippedCard(int cardIndex, const CardDataSO* card, bool autoFlip) {
    if (!card) return;
    LayFaceDown(cardIndex, card, autoFlip);
    ClearFaceForBack(autoFlip ? "card_reveal_soon" : "click_to_reveal");
    ResetCardVisual(true, true);
}

// Unlike SetupAsFlippedCard this accepts a null card, which RevealCardAsync then draws when the
// player has chosen. _cardData is not cleared and may still hold the card shown earlier.
void CardChoiceUI::SetFlippedState(const CardDataSO* hiddenCard, int cardIndex) {
    _isFlipped = true;
    _isRevealed = false;
    _hiddenCardData = hiddenCard;
    _cardIndex = cardIndex;
    _autoFlip = false;
    ResetCardVisual(true, true);
    ClearFaceForBack("card_reveal_on_select");
    ShowCardBack(true);
    HideAdButton();
    StartShakeAnimation();
}

void CardChoiceUI::ClearFaceForBack(const std::string& hintKey) {
    SetText(_cardNameText, {});
    SetText(_cardDescriptionText,
            LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, hintKey));
    if (_cardIcon) _cardIcon->SetSprite({});
}

// A face-down card keeps its name and hint over the back; a face-up card under its back shows
// nothing of itself until it turns.
void CardChoiceUI::ShowCardBack(bool shown) {
    SetActive(_flippedOverlay, shown);
    SetActive(_cardContent, !shown);
    // The texts are hidden in one case: the back is shown while _isFlipped is false.
    bool textsShown = !shown || _isFlipped;
    SetActive(_cardNameText, textsShown);
    SetActive(_cardDescriptionText, textsShown);
}

// Makes the hidden card the shown one. _hiddenCardData is kept, because RevealCardAsync returns it
// afterwards, and _isRevealed makes CanCardBeClicked refuse further taps.
void CardChoiceUI::RevealContent() {
    if (!_hiddenCardData) return;
    _isFlipped = false;
    _isRevealed = true;
    StopShakeAnimation();
    ShowCardBack(false);
    // RedrawCard works from _cardData and does nothing without it, so the assignment has to come
    // first.
    _cardData = _hiddenCardData;
    RedrawCard();
    if (_cardData->cardType == ECardType::Promotion) ShowPromotionEffect();
}

// Turns a face-down card and returns it, or null if the card is not face down, has no index or no
// card can be drawn. A draw happens when none was stored beforehand; if it fails the card stays
// face down.
engine::Task<const CardDataSO*> CardChoiceUI::RevealCardAsync() {
    if (!_isFlipped || _cardIndex < 0) co_return nullptr;
    if (!_hiddenCardData) {
        engine::Ref<CardManager> cards = CardManager::Find();
        _hiddenCardData = cards ? cards->SelectEliteCardAtSelection(_cardIndex) : nullptr;
        if (!_hiddenCardData) co_return nullptr;
    }
    co_await PlayFlipAsync(true);
    RevealContent();
    co_return _hiddenCardData;
}

engine::Task<> CardChoiceUI::ExecuteAutoFlipAnimation() {
    if (!_autoFlip) co_return;
    // Cards turn one after another: index 0 waits 100 ms, index 1 150 ms and index 3 250 ms. The
    // token ends the wait if the widget is destroyed meanwhile.
    co_await engine::RealDelayMs(_cardIndex * 50 + 100, DestroyToken());
    co_await PlayFlipAsync(true);
    // Cleared once the flip is done, so a later call returns at once until the card is prepared
    // again.
    _autoFlip = false;
}

// ---- Taps

bool CardChoiceUI::CanCardBeClicked() const {
    if (auto* screen = GetNode()->GetComponentInParent<CardSelectionUI>(true)) {
        if (screen->IsTouchBlocked()) return false;
        // Once a normal card is picked, the other face-up cards are locked; face-down ones can
        // still be tapped.
        if (!_isFlipped && screen->IsNormalCardSelected()) return false;
    }
    if (auto* lucky = GetNode()->GetComponentInParent<CardSelectionLuckyDungeonUI>(true))
        if (lucky->IsTouchBlocked()) return false;
    if (_isAdButtonActive) return false;
    return !_isRevealed;
}

void CardChoiceUI::OnCardButtonClicked() {
    if (!CanCardBeClicked()) return;
    // In horde mode a tap on a face-up card toggles its mark and reports the change. _isRevealed
    // stays false, so a second tap can take the mark back.
    if (_isHordeMode && !_isFlipped) {
        SetSelected(!_isSelected);
        OnCardSelectionChanged.Emit(this);
        return;
    }
    // Set before the signal goes out, so a second tap on the same face-up card is refused. A
    // face-down card gets the flag in RevealContent instead.
    if (!_isFlipped) _isRevealed = true;
    PlaySelectAnimation();
    OnCardSelected.Emit(false);
    // A face-down card shows its glow when it turns over, not for the card it showed last time.
    if (!_isFlipped && _cardData && _cardData->cardType == ECardType::Promotion) ShowPromotionEffect();
}

// ---- Multi-pick, marks, dim

void CardChoiceUI::SetSelected(bool selected) {
    // Setting the same state again is ignored, which keeps the select animation from replaying.
    if (selected == _isSelected) return;
    _isSelected = selected;
    SetActive(_selectionIndicator, selected);
    if (_selectionBorder) _selectionBorder->color = selected ? kSelectedBorderColor : kClear;
    if (selected) PlaySelectAnimation();
}

void CardChoiceUI::SetHordeMode(bool isHordeMode) {
    _isHordeMode = isHordeMode;
    // Leaving horde mode removes the mark without emitting OnCardSelectionChanged, so a listener
    // that keeps its own list must clear it itself.
    if (!isHordeMode && _isSelected) {
        _isSelected = false;
        SetActive(_selectionIndicator, false);
        if (_selectionBorder) _selectionBorder->color = kClear;
    }
}

void CardChoiceUI::ShowRecommendedIndicator() { SetActive(_recommendedIndicator, true); }
void CardChoiceUI::HideRecommendedIndicator() { SetActive(_recommendedIndicator, false); }

// Dims the card and makes it ignore input, or undoes both. Undoing on a card that was not dimmed
// returns early, so an alpha set by other code is not overwritten with 1.
void CardChoiceUI::SetTutorialDimmed(bool dimmed) {
    if (!dimmed && !_isTutorialDimmed) return;
    if (!_canvasGroup) {
        if (!dimmed) return;
        // The group is added the first time a card without one is dimmed, and it stays afterwards.
        _canvasGroup = GetNode()->AddComponent<engine::UiGroup>();
    }
    _canvasGroup->alpha = dimmed ? TUTORIAL_DIMMED_ALPHA : 1;
    _canvasGroup->blocksRaycasts = !dimmed;
    if (_cardButton) _cardButton->interactable = !dimmed;
    _isTutorialDimmed = dimmed;
}

// The entrance fades every card to full alpha; a dimmed one goes back to its dim in the same frame.
void CardChoiceUI::LateUpdate() {
    if (!_isTutorialDimmed || !_canvasGroup) return;
    // Compared with a small tolerance, so the alpha is not rewritten over a rounding difference.
    if (std::abs(_canvasGroup->alpha - TUTORIAL_DIMMED_ALPHA) > 1e-6f)
        _canvasGroup->alpha = TUTORIAL_DIMMED_ALPHA;
    if (_canvasGroup->blocksRaycasts) _canvasGroup->blocksRaycasts = false;
}

// ---- Promotion glow

void CardChoiceUI::ShowPromotionEffect() {
    // An empty template name or a scale of (0, 0) turns the effect off for this layout.
    if (_promotionCardEffectTemplate.empty() || _promotionCardEffectScale == engine::Vec2{0, 0}) return;
    if (!_promotionCardEffectInstance) {
        engine::Node* made =
            engine::TemplateLibrary::Main().Instantiate(_promotionCardEffectTemplate, GetNode());
        if (!made) return;
        // The scale is applied at creation; later shows reuse the instance as it is, so changing
        // the field afterwards has no effect on it.
        made->SetLocalScale(_promotionCardEffectScale);
        _promotionCardEffectInstance = made;
    }
    _promotionCardEffectInstance->SetActive(true);
}

// Does nothing before the first show, as the instance does not exist yet; afterwards it is hidden
// and kept for reuse.
void CardChoiceUI::HidePromotionEffect() { SetActive(_promotionCardEffectInstance, false); }

bool CardChoiceUI::IsPromotionEffectShown() const {
    return _promotionCardEffectInstance && _promotionCardEffectInstance->ActiveSelf();
}

}  // namespace cb
