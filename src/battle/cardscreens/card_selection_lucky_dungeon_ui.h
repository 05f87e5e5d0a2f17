// The card pick of lucky-dungeon battles. A level-up draws a random number of cards, from one to
// five, lays them face down, turns them over and selects them all by itself; the player only
// chooses when to claim, and every card is granted. A banner comments on how many came. A new
// screen serves each pick and is destroyed when it hides.
#pragma once
#include <string>
#include <vector>

#include "battle/cardscreens/observable_list.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
struct CardChoicesEventData;
struct UnitEventData;
class CardChoiceUI;
class CardManager;
class CardSelectionCardSetupService;
class CardSelectionGuideService;
class CardSelectionRefreshService;
class CardSelectionToastService;
class CardSelectionUnitSlotService;
class UIManager;
class UnitSlotComponent;

class CardSelectionLuckyDungeonUI : public UIBase {
public:
    static constexpr float NORMAL_CARD_UNIT_SLOT_Y = 600.0f;
    static constexpr float ELITE_CARD_UNIT_SLOT_Y = 975.0f;
    static constexpr int kMaxCards = 5;
    static constexpr int kSpawnSlotOrder[] = {2, 0, 4, 1, 3};
    static constexpr int kRevealDelayMs = 300;
    static constexpr int kAutoSelectDelayMs = 300;
    static constexpr int kClaimPauseMs = 500;
    static constexpr int kForceCompletePauseMs = 50;
    static constexpr float kBannerDelaySeconds = 1.0f;
    static constexpr float kBannerPopSeconds = 0.2f;

    // ---- Set in the layout
    engine::Ref<engine::Node> _cardSelectionPanel;
    engine::Ref<engine::UiGroup> _mainCanvasGroup;
    std::vector<engine::Ref<CardChoiceUI>> _cardChoiceUI;
    engine::Ref<engine::Node> _toastMessagePanel;
    engine::Ref<engine::UiText> _toastTitleText;
    engine::Ref<engine::UiText> _toastContentText;
    engine::Ref<engine::UiGroup> _toastCanvasGroup;
    engine::Ref<engine::UiImage> _toastTitleBackground;
    engine::Ref<engine::UiImage> _toastContentBackground;
    std::string _bonusSelectionTitleSprite;
    std::string _bonusSelectionContentSprite;
    std::string _allCardsTitleSprite;
    std::string _allCardsContentSprite;
    engine::Ref<engine::UiText> _guideText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimButtonPanel;
    engine::Ref<engine::UiText> _refreshCountText;
    engine::Ref<engine::Node> _uiTextPanel;
    engine::Ref<engine::UiText> _uiText;
    std::vector<engine::Ref<engine::Node>> _uiParticles;
    engine::Ref<engine::Node> _unitSlotsBackground;
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlotComponents;
    FIELDS(_cardSelectionPanel, _mainCanvasGroup, _cardChoiceUI, _toastMessagePanel, _toastTitleText,
           _toastContentText, _toastCanvasGroup, _toastTitleBackground, _toastContentBackground,
           _bonusSelectionTitleSprite, _bonusSelectionContentSprite, _allCardsTitleSprite,
           _allCardsContentSprite, _guideText, _claimButton, _claimButtonPanel, _refreshCountText,
           _uiTextPanel, _uiText, _uiParticles, _unitSlotsBackground, _unitSlotsContainer,
           _unitSlotComponents)

    ObservableList<CardChoiceUI*> SelectedCards;

    void Opened(const UIParams& params) override;
    // The card logic force-hides an open screen and shows the next pick: a show while open starts it.
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void ForceHide();

    bool IsTouchBlocked() const;
    bool IsSelectionActive() const { return _isSelectionActive; }
    bool IsAnimationInProgress() const { return _isAnimationInProgress; }
    const std::vector<const CardDataSO*>& CurrentChoices() const { return _currentChoices; }

    // How many cards a pick draws, from a roll of 0 to 100.
    static int CardCountForRoll(float roll);
    // A test may fix the roll; the game's random source otherwise.
    static float (*rollOverride)();

protected:
    void OnCreate() override;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StartPick(const UIParams& params);
    void ShowEliteCardSelection(const CardChoicesEventData& data);
    static std::vector<const CardDataSO*> DrawCards(CardManager& cards, int count);
    void OpenPick(std::vector<const CardDataSO*> drawn, int drawnCount);
    void SetupFlippedCards();
    void UpdateCardCountText(int count);
    void StopAllCardCountEffects();
    engine::Task<> ShowEliteAnimationAsync(uint64_t pick);
    engine::Task<> PlaySequentialCardFlipAnimationAsync();
    engine::Task<> AutoSelectLuckyCardsAsync(uint64_t pick);
    void UpdateLuckySelectionUI();
    void UpdateRefreshCountText();
    void OnClaimButtonClicked();
    engine::Task<> ProcessLuckyCardSelection(uint64_t pick);
    struct Grant {
        engine::Ref<CardChoiceUI> widget;
        const CardDataSO* card;
        int slot;
        bool spawn;
    };
    std::vector<Grant> QueueGrants();
    engine::Task<> ForceCompleteCurrentSelectionAsync();
    void HideEliteCardSelection();
    void HideViaUIManager();
    void SetTouchBlocked(bool blocked);
    void OnUnitSpawned(const UnitEventData& data);
    void ShowClaimPanel(bool shown);
    bool IsCurrent(uint64_t pick) const { return pick == _pickGeneration; }

    engine::Ref<UIManager> _uiManager;
    engine::Ref<CardSelectionToastService> _toastService;
    engine::Ref<CardSelectionRefreshService> _refreshService;
    engine::Ref<CardSelectionUnitSlotService> _unitSlotService;
    engine::Ref<CardSelectionGuideService> _guideService;
    engine::Ref<CardSelectionCardSetupService> _cardRow;  // centres the drawn cards
    engine::Ref<engine::Tween> _showSequence;

    bool _isSelectionActive = false;
    bool _isAnimationInProgress = false;
    bool _isForceCompleting = false;
    bool _isCardFlipComplete = false;
    bool _isEliteSelection = false;
    bool _isBossKill = false;
    std::vector<const CardDataSO*> _currentChoices;  // may end in empty entries
    uint64_t _pickGeneration = 0;
    bool _reported = false;
};

}  // namespace cb
