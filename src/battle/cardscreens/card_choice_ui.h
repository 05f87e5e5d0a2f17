// One offered card on a card selection screen. It shows a battle card face up (name, description,
// unit icon, rank, the frame, label and colours of its kind, the unit a combine card needs), can lie
// face down and turn over, reports taps to its screen, and carries the extras that screens switch
// on: an advert button that grants a face-down elite card, the multi-pick mark, the recommended
// mark, the tutorial dim, a shake while face down and a promotion glow. It presents and reports;
// it never applies a card. Every tween and wait runs on real time: the battle stands still under it.
//
// The part that flips, shakes and shrinks (`_cardTransform`) is a child of the widget, so that the
// entrance, which finishes every tween on the widget itself, never cuts a running flip short.
//
// The face-down widget of the lucky screen derives from this class and hides most operations under
// the same names. None is virtual: the caller's static type decides which one runs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Sequence;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

// The widget's layout fields, listed once for it and for the face-down widget that extends it.
#define CARD_CHOICE_UI_FIELDS                                                                           \
    _cardButton, _cardNameText, _cardDescriptionText, _cardIcon, _cardRankText, _spawnCardIcon,         \
        _combineInfoPanel, _combineMainUnitIcon, _combineMainRankText, _combineConditionUnitIcon,       \
        _combineConditionRankText, _normalCardVisual, _chainCardVisual, _combineCardVisual,             \
        _upgradeCardVisual, _chainCardLabel, _chainCardButton, _combineCardLabel, _combineCardButton,   \
        _upgradeCardLabel, _upgradeCardButton, _flippedOverlay, _adButton, _adButtonPanel,              \
        _selectionIndicator, _selectionBorder, _promotionCardEffectTemplate, _promotionCardEffectScale, \
        _recommendedIndicator, _cardTransform, _hideDuration, _cardContent
#define CARD_CHOICE_UI_OPTIONAL                                                                            \
    "_spawnCardIcon", "_combineInfoPanel", "_combineMainUnitIcon", "_combineMainRankText",                 \
        "_combineConditionUnitIcon", "_combineConditionRankText", "_chainCardLabel", "_chainCardButton",   \
        "_combineCardLabel", "_combineCardButton", "_upgradeCardLabel", "_upgradeCardButton", "_adButton", \
        "_adButtonPanel", "_selectionIndicator", "_selectionBorder", "_recommendedIndicator",              \
        "_cardRankText", "_cardIcon", "_chainCardVisual", "_combineCardVisual", "_upgradeCardVisual",      \
        "_cardContent"
// Expands the list before FIELDS names it.
#define FIELDS_OF(...) FIELDS(__VA_ARGS__)

namespace cb {

struct CardDataSO;
class RewardedAdManager;

class CardChoiceUI : public engine::Component {
public:
    static constexpr float TUTORIAL_DIMMED_ALPHA = 0.4f;

    // ---- Set in the layout
    engine::Ref<engine::Button>
        _cardButton;  // the card's face; the description's link handler finds it by this name
    engine::Ref<engine::UiText> _cardNameText;
    engine::Ref<engine::UiText> _cardDescriptionText;
    engine::Ref<engine::UiImage> _cardIcon;
    engine::Ref<engine::UiText> _cardRankText;
    engine::Ref<engine::Node> _spawnCardIcon;
    engine::Ref<engine::Node> _combineInfoPanel;
    engine::Ref<engine::UiImage> _combineMainUnitIcon;
    engine::Ref<engine::UiText> _combineMainRankText;
    engine::Ref<engine::UiImage> _combineConditionUnitIcon;
    engine::Ref<engine::UiText> _combineConditionRankText;
    engine::Ref<engine::Node> _normalCardVisual;
    engine::Ref<engine::Node> _chainCardVisual;
    engine::Ref<engine::Node> _combineCardVisual;
    engine::Ref<engine::Node> _upgradeCardVisual;
    engine::Ref<engine::Node> _chainCardLabel;
    engine::Ref<engine::Button> _chainCardButton;
    engine::Ref<engine::Node> _combineCardLabel;
    engine::Ref<engine::Button> _combineCardButton;
    engine::Ref<engine::Node> _upgradeCardLabel;
    engine::Ref<engine::Button> _upgradeCardButton;
    engine::Ref<engine::Node> _flippedOverlay;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::Node> _adButtonPanel;
    engine::Ref<engine::Node> _selectionIndicator;
    engine::Ref<engine::UiImage> _selectionBorder;
    std::string _promotionCardEffectTemplate;      // a template name
    engine::Vec2 _promotionCardEffectScale{1, 1};  // (0, 0) switches the glow off
    engine::Ref<engine::Node> _recommendedIndicator;
    engine::Ref<engine::Node> _cardTransform;
    float _hideDuration = 0.2f;
    // The face's pictures, hidden under the back; the name and description stay over it for the hints.
    engine::Ref<engine::Node> _cardContent;
    FIELDS_OF(CARD_CHOICE_UI_FIELDS)

    // Raised when the card is picked: false for a tap, true for a pick granted through the advert.
    engine::Signal<bool> OnCardSelected;
    // Raised after a multi-pick tap toggled the mark.
    engine::Signal<CardChoiceUI*> OnCardSelectionChanged;

    // ---- Content
    void SetCardData(const CardDataSO* card);
    void SetBossSelectionMode(bool isBossSelection);
    const CardDataSO* GetCardData() const { return _cardData; }

    // ---- Face down and turning over
    void SetupFlipAnimation(int cardIndex);
    void SetupAsFlippedCard(int cardIndex, const CardDataSO* card, bool autoFlip);
    void SetFlippedState(const CardDataSO* hiddenCard, int cardIndex);
    engine::Task<> ExecuteAutoFlipAnimation();
    // The card now shown, or none when it was not face down or no card could be drawn for it.
    engine::Task<const CardDataSO*> RevealCardAsync();

    // ---- Extras
    void SetHordeMode(bool isHordeMode);
    void SetSelected(bool selected);
    void ShowAdButton();
    void HideAdButton();
    void ShowRecommendedIndicator();
    void HideRecommendedIndicator();
    void SetTutorialDimmed(bool dimmed);
    void SetInactiveVisualState();
    void StartShakeAnimation();
    void StopShakeAnimation();
    void PlayUnselectedCardAnimation();
    // Cards of the same unit whose parents name this card.
    int GetChildCardCount(const CardDataSO* mainCard) const;

    // ---- Transform bookkeeping
    // The card's own size as its template gives it, and a new one (a screen that shows fewer cards
    // gives them more room).
    engine::Vec2 CardSize() const;
    void SetCardSize(engine::Vec2 size);
    void UpdateOriginalPosition();
    void RestoreTransformForAnimation();
    void ResetToInitialState();
    void ForceCompleteAnimations();
    void ForceShowImmediate();

    bool IsFlipped() const { return _isFlipped; }
    bool IsRevealed() const { return _isRevealed; }
    bool IsAdButtonActive() const { return _isAdButtonActive; }
    bool IsSelected() const { return _isSelected; }
    bool IsShaking() const { return _isShakeAnimationActive; }
    bool IsHordeMode() const { return _isHordeMode; }
    bool CanBeSelected() const { return _isHordeMode && !_isFlipped && _cardData; }
    bool IsPromotionEffectShown() const;

protected:
    // The steps that the face-down widget reuses.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void CreateInitialLook(bool resetCardVisual, bool hideMarksAndEffect);
    void BindButtons();
    engine::Task<> RecordPositionAfterLayout();
    void RedrawCard();
    void ApplyKindFrameAndLabel();
    void ShowCardBack(bool shown);
    // The card as a face-down one holding `card`, its back shown and no ad button; its face's texts
    // are the caller's.
    void LayFaceDown(int cardIndex, const CardDataSO* card, bool autoFlip);
    void ClearFaceForBack(const std::string& hintKey);
    void ResetCardVisual(bool scale, bool rotation);
    void RestorePosition();
    void ApplyScaleGuard();
    // Between offers: the card's sequences stopped, and its node's tweens, and the node back where it
    // rests, as large and upright as it was made.
    void KillSequences();
    void ReturnToRest();
    void SetCardFlipAngle(float degrees);
    // The turn: edge-on, the content changes, face-on again; `punchAfter` adds the settle and punch.
    engine::Task<> PlayFlipAsync(bool punchAfter);
    // The card turned about its upright axis to `degrees` in a turn's time; edge-on at 90.
    static constexpr float kEdgeOnDegrees = 90;
    engine::Tween* TurnTo(float degrees);
    // A turn begun: a running one ended and the card turned edge-on, where it shows `face` if it is
    // turning face up and its back if not. The caller appends the rest of the turn.
    engine::Sequence* TurnEdgeOn(std::function<void()> face);
    engine::Tween* PunchCard();
    // Plays `turn` as the card's running sequence and waits for it; the card's scale and rotation are
    // set straight however it ends.
    engine::Task<> PlayTurnAsync(engine::Ref<engine::Tween> turn);
    void RevealContent();
    void PlaySelectAnimation();
    void ShowPromotionEffect();
    void HidePromotionEffect();
    bool CanCardBeClicked() const;
    void OnCardButtonClicked();
    void OnAdButtonClicked();
    // Whether an advert's extra pick may start: none under way, in a battle, with picks left (the
    // button goes when none are).
    bool MayWatchPickAdvert();
    // Shows the advert; `watched` runs once it has been seen, if the card still stands.
    void WatchPickAdvert(void (*watched)(CardChoiceUI& card));
    void GrantAdPick();
    void OnChainButtonClicked();
    void OnCombineButtonClicked();
    void OnUpgradeButtonClicked();
    void SetIcon(const engine::Ref<engine::UiImage>& image, const std::string& spritePath);

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vec2 _originalScale{1, 1};
    engine::Vec2 _originalPosition{0, 0};
    engine::Vec2 _cardOriginalScale{1, 1};
    float _cardOriginalRotation = 0;
    float _flipAngle = 0;  // the turn about the card's upright axis, in degrees; 90 is edge-on
    engine::Ref<engine::Tween> _animationSequence;
    engine::Ref<engine::Tween> _shakeSequence;
    engine::Ref<engine::Node> _promotionCardEffectInstance;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<RewardedAdManager> _rewardedAdManager;

    const CardDataSO* _cardData = nullptr;
    const CardDataSO* _hiddenCardData = nullptr;
    int _cardIndex = -1;
    bool _isFlipped = false;
    bool _isRevealed = false;
    bool _isAdButtonActive = false;
    bool _isShakeAnimationActive = false;
    bool _autoFlip = false;
    bool _isBossSelection = false;
    bool _isProcessingAd = false;
    bool _isSelected = false;
    bool _isHordeMode = false;
    bool _isTutorialDimmed = false;
};

// The texts and looks of card kinds, shared with the face-down widget and the race tower's views.
namespace CardLook {
// The frame of each kind is one of the four visuals; any other value shows the normal one.
ECardType FrameKind(ECardType type);
// The unit and rank that a combine condition names ("Dragoon3"); Marine 1 when it names none.
struct UnitRank {
    EUnitType unit = EUnitType::Marine;
    int rank = 1;
};
UnitRank ParseCombineCondition(EUnitRankType condition);
std::string UnitIconPath(EUnitType unit);
std::string ComboFramePath(EUnitType unit);
}  // namespace CardLook

// Where a widget rests: its anchored position when it has a rectangle (layout places those every
// frame), else its local position.
namespace CardPlace {
engine::Vec2 Get(const engine::Node* node);
void Set(engine::Node* node, engine::Vec2 place);
// Moves the widget to a point of its parent's space by shifting its anchored position.
engine::Tween* MoveTo(engine::Node* node, engine::Vec2 parentPoint, float duration);
void Teleport(engine::Node* node, engine::Vec2 parentPoint);
}  // namespace CardPlace

}  // namespace cb
