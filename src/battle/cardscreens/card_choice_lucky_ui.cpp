/*
 * Runs a card that is dealt face down, turned over after a tap, and then counts its percentage
 * toward the chance for the number of cards selected so far. A tap plays the select animation and
 * emits OnCardSelected; the turn itself runs when RevealCardAsync is called, which uses the stored
 * hidden card or draws one, and returns it. Cards added to the screen's SelectedCards reach
 * ChangeProbability, which starts the count. The hidden card, the index and the face-down flag are
 * shared with the base class, whose methods read and write the same fields.
 */
#include "battle/cardscreens/card_choice_lucky_ui.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_lucky_ui.h"
#include "battle/cardscreens/chance_utils.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The four fields named here may be left unset in a layout, so the code tests them for null before
// use.
REGISTER_COMPONENT(CardChoiceLuckyUI, CARD_CHOICE_UI_OPTIONAL, "_chainCardPanel", "_comboCardPanel",
                   "_promotionCardPanel", "_mainFrame");

namespace {
// Fixed texts of the face-down lucky cards.
constexpr const char* kHiddenName = "???";
// These three are localization keys and go through GetLocalizedText, whereas kHiddenName is shown
// as it stands in every language.
constexpr const char* kRevealOnSelectKey = "card_reveal_on_select";
constexpr const char* kRevealSoonKey = "card_reveal_soon";
constexpr const char* kClickToRevealKey = "click_to_reveal";
}  // namespace

// ---- Creation

void CardChoiceLuckyUI::Awake() {
    // The base Awake is not called: its setup is repeated here so that the card, advert and
    // upgrade buttons are bound to the lucky handlers and not to the base ones as well.
    _rectTransform = GetNode()->GetComponent<engine::RectTransform>();
    _originalScale = GetNode()->LocalScale();
    if (!_cardTransform) _cardTransform = GetNode();
    _cardOriginalScale = _cardTransform->LocalScale();
    _cardOriginalRotation = _cardTransform->LocalRotation();
    // With both flags false the card's pose, the recommended mark and the promotion effect are
    // left as they are.
    CreateInitialLook(false, false);
    if (_chainCardButton) _chainCardButton->OnClick(this, &CardChoiceLuckyUI::OnChainButtonClicked);
    if (_combineCardButton) _combineCardButton->OnClick(this, &CardChoiceLuckyUI::OnCombineButtonClicked);
    if (_upgradeCardButton)
        _upgradeCardButton->OnClick(this, &CardChoiceLuckyUI::OnLuckyUpgradeButtonClicked);
    if (_cardButton) _cardButton->OnClick(this, &CardChoiceLuckyUI::OnLuckyCardButtonClicked);
    if (_adButton) _adButton->OnClick(this, &CardChoiceLuckyUI::OnLuckyAdButtonClicked);
}

void CardChoiceLuckyUI::Start() {
    // Not awaited: the resting position is recorded some frames later, while the rest of Start
    // goes on at once.
    RecordPositionAfterLayout().Forget();
    if (engine::Ref<UIManager> ui = UIManager::Find())
        if (CardSelectionLuckyUI* screen = ui->IsOpened<CardSelectionLuckyUI>())
            screen->SelectedCards.onAdded.Connect(this, [this, screen](CardChoiceLuckyUI*) {
                // The added card is ignored and the whole selection is passed, because the chance
                // depends on the count and each connected card has to check whether it is in the
                // list itself.
                ChangeProbability(screen->SelectedCards.Items());
            });
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
}

void CardChoiceLuckyUI::OnDestroy() {
    // The base kills the tweens; the percentage count is a task, not a tween, and has to be
    // cancelled separately.
    CardChoiceUI::OnDestroy();
    if (_animCts) _animCts->Cancel();
    _animCts.reset();
}

// ---- Face down

void CardChoiceLuckyUI::SetFlippedState(const CardDataSO* hiddenCard, int cardIndex) {
    if (_probabilityText) {
        _probabilityText->SetText("100%");
        _probabilityText->color = engine::Color::White();
    }
    if (_probabilityPanel) _probabilityPanel->SetActive(false);
    // The base call blanks the name and writes its own hint, so the texts below must be set after
    // it or they would be lost.
    CardChoiceUI::SetFlippedState(hiddenCard, cardIndex);
    if (_cardNameText) _cardNameText->SetText(kHiddenName);
    if (_cardDescriptionText)
        _cardDescriptionText->SetText(LocalizationManager::GetLocalizedText(kRevealOnSelectKey));
}

void CardChoiceLuckyUI::SetupAsFlippedCard(int cardIndex, const CardDataSO* card, bool autoFlip) {
    // A null card leaves the widget exactly as it was.
    if (!card) return;
    LayFaceDown(cardIndex, card, autoFlip);
    if (_cardNameText) _cardNameText->SetText(kHiddenName);
    if (_cardDescriptionText)
        _cardDescriptionText->SetText(
            LocalizationManager::GetLocalizedText(autoFlip ? kRevealSoonKey : kClickToRevealKey));
    if (_cardIcon) _cardIcon->SetSprite({});
}

// Runs twice in a normal reveal, once when the card is edge-on and once after the flip. The second
// run matters for a card without a transform, whose flip returns at once without drawing anything.
void CardChoiceLuckyUI::RedrawLuckyCard() {
    if (_probabilityPanel) _probabilityPanel->SetActive(true);
    RevealContent();
}

engine::Task<const CardDataSO*> CardChoiceLuckyUI::RevealCardAsync() {
    // An index below zero means the card has not been dealt, as after ResetToInitialState, so
    // there is nothing to reveal.
    if (!_isFlipped || _cardIndex < 0) co_return nullptr;
    if (!_hiddenCardData) {
        engine::Ref<CardManager> cards = CardManager::Find();
        // The draw happens at the moment of the reveal and is kept in _hiddenCardData. If there is
        // no manager or no card comes back, the widget stays face down and the caller gets null.
        _hiddenCardData = cards ? cards->SelectLuckyCardAtSelection(_cardIndex) : nullptr;
        if (!_hiddenCardData) co_return nullptr;
    }
    co_await PlayLuckyFlipAsync();
    RedrawLuckyCard();
    co_return _hiddenCardData;
}

// The whole turn is waited for here: edge-on, the content, face-on with a punch.
engine::Task<> CardChoiceLuckyUI::PlayLuckyFlipAsync() {
    if (!_cardTransform) co_return;
    engine::Sequence* turn = TurnEdgeOn([this] { RedrawLuckyCard(); });
    turn->Append(TurnTo(0)->SetEase(engine::Ease::OutQuad));
    turn->Join(PunchCard());
    co_await PlayTurnAsync(engine::Ref<engine::Tween>(turn));
}

// ---- Chance display

void CardChoiceLuckyUI::WriteChance(int percent) {
    if (_probabilityText) _probabilityText->SetText(std::to_string(percent) + "%");
}

// Shows the chance for the new count. If the table gave 80 for two cards and 60 for three, the
// third card writes 80% and then counts down to 60. A count missing from the table changes
// nothing, but a count that is present needs the entry one below it too, since at() throws on a
// missing key.
void CardChoiceLuckyUI::ChangeProbability(std::vector<CardChoiceLuckyUI*> selected) {
    std::map<int, int> chances = ChanceUtils::AcquireChanceByCount();
    int count = static_cast<int>(selected.size());
    if (!chances.contains(count)) return;
    int target = chances.at(count);
    if (count >= 1) WriteChance(chances.at(count - 1));
    if (std::find(selected.begin(), selected.end(), this) != selected.end()) {
        // A count still running from the previous card must stop first, otherwise two tasks would
        // step _currentGainValue at once.
        if (_animCts) _animCts->Cancel();
        _animCts = std::make_shared<engine::CancelSource>();
        ChangeProbabilityTextAsync(target, _animCts->Token(), kCountStepMs).Forget();
    } else {
        // Cards outside the selection take the value without animating. When one joins later, its
        // count therefore starts from the chance of the count before it.
        _currentGainValue = target;
    }
}

engine::Task<> CardChoiceLuckyUI::ChangeProbabilityTextAsync(int target, engine::CancelToken token,
                                                             int stepMs) {
    // Steps by one in either direction, so 100 to 80 takes 20 steps, about 400 ms at 20 ms each.
    // When the value already equals the target, the loop is skipped and the text and colour stay.
    int direction = _currentGainValue < target ? 1 : -1;
    try {
        while (_currentGainValue != target) {
            _currentGainValue += direction;
            WriteChance(_currentGainValue);
            if (_probabilityText) {
                // The percentage is the blend itself: 100 gives _highColor, 0 gives _lowColor and
                // 50 lies halfway.
                float share = std::clamp(_currentGainValue / 100.0f, 0.0f, 1.0f);
                _probabilityText->color = engine::Color::Lerp(_lowColor, _highColor, share);
            }
            co_await engine::RealDelayMs(stepMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

// ---- Taps and adverts

void CardChoiceLuckyUI::OnLuckyCardButtonClicked() {
    // The lucky check of the same name is used here, so a face-up card ignores the tap.
    if (!CanCardBeClicked()) return;
    PlaySelectAnimation();
    OnCardSelected.Emit();
}

void CardChoiceLuckyUI::OnLuckyAdButtonClicked() {
    if (!MayWatchPickAdvert()) return;
    // Without an advert manager there is nothing to play, and the pick is granted straight away.
    if (!_rewardedAdManager) {
        GrantLuckyAdPick();
        return;
    }
    // The cast holds as long as the card passed back is of this class.
    WatchPickAdvert([](CardChoiceUI& card) { static_cast<CardChoiceLuckyUI&>(card).GrantLuckyAdPick(); });
}

void CardChoiceLuckyUI::GrantLuckyAdPick() {
    // Cleared before the signal, so listeners already see the advert as finished.
    _isProcessingAd = false;
    OnAdButtonClickedCallback.Emit(_cardIndex);
}

void CardChoiceLuckyUI::OnLuckyUpgradeButtonClicked() {
    if (!_cardData) return;
    ScreenRegistry::ShowByName("NormalCardDetailPanel", {_cardData, ECardType::Promotion});
}

// ---- The claim's outcome

void CardChoiceLuckyUI::ShowEffect(engine::Ref<engine::Node>& instance, const std::string& templateName) {
    // The effect is created once under this card and kept for later plays. With an empty template
    // name or a failed creation nothing is shown, and the callers still wait their full time.
    if (!instance && !templateName.empty())
        if (engine::Node* made = engine::TemplateLibrary::Main().Instantiate(templateName, GetNode()))
            instance = made;
    if (!instance) return;
    // Switched off and on again so that an instance left active by an earlier play is activated
    // anew.
    instance->SetActive(false);
    instance->SetActive(true);
}

engine::Task<> CardChoiceLuckyUI::PlaySuccessAnimation(engine::CancelToken token) {
    ShowEffect(_uiSuccessInstance, _uiSuccessTemplate);
    co_await engine::RealDelayMs(kSuccessHoldMs, token);
}

engine::Task<> CardChoiceLuckyUI::PlayFailAnimation(engine::CancelToken token) {
    ShowEffect(_uiFailInstance, _uiFailTemplate);
    // The frame disappears 1800 ms into the effect and the task ends 2000 ms later, 3800 ms in
    // all.
    co_await engine::RealDelayMs(kFailFrameMs, token);
    // Without a frame of its own the whole card goes.
    engine::Node* frame = _mainFrame ? _mainFrame.Get() : _cardTransform.Get();
    if (frame) frame->SetActive(false);
    co_await engine::RealDelayMs(kFailHoldMs, token);
}

// ---- Between offers

void CardChoiceLuckyUI::ResetToInitialState() {
    // An exception is logged and goes no further, so the caller can carry on; steps after the
    // failing one are not done.
    try {
        engine::Node* node = GetNode();
        // Motion is stopped before the card is put back, or a running tween could move it away
        // again.
        KillSequences();
        StopShakeAnimation();
        ReturnToRest();
        ResetCardVisual(true, true);
        _isFlipped = _isRevealed = _isAdButtonActive = _isShakeAnimationActive = _autoFlip = _isSelected =
            false;
        _hiddenCardData = nullptr;
        _cardIndex = -1;
        ShowCardBack(false);
        HideAdButton();
        if (_selectionIndicator) _selectionIndicator->SetActive(false);
        if (_selectionBorder) _selectionBorder->color = {0, 0, 0, 0};
        CreateInitialLook(false, false);
        for (auto* panel : {&_chainCardPanel, &_comboCardPanel, &_promotionCardPanel})
            if (*panel) (*panel)->SetActive(false);
        if (_probabilityText) _probabilityText->color = engine::Color::White();
        if (auto* group = node->GetComponent<engine::UiGroup>()) {
            group->alpha = 1;
            group->blocksRaycasts = true;
        }
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky card reset: {}", e.what());
    }
}

// Stops motion and puts the card at rest; as in the reset, the sequences are killed before the
// pose is restored.
void CardChoiceLuckyUI::ForceCompleteAnimations() {
    KillSequences();
    ReturnToRest();
    _isShakeAnimationActive = false;
    ResetCardVisual(true, true);
}

void CardChoiceLuckyUI::ForceShowImmediate() {
    if (!_cardTransform) return;
    engine::Node* card = _cardTransform.Get();
    if (_animationSequence) _animationSequence->Kill();
    engine::Tweens::Kill(card);
    ApplyScaleGuard();
    card->SetLocalScale(_originalScale);
    engine::Vec2 recorded = _originalPosition;
    // A recorded position of exactly (0, 0) is not applied, and the card stays where it is.
    if (recorded.x != 0 || recorded.y != 0) CardPlace::Set(card, recorded);
    ResetCardVisual(true, true);
}

}  // namespace cb
