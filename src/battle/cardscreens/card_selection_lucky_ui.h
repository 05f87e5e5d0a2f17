// A pick in which the player turns face-down cards over one by one, each drawn as it turns, and
// then claims them; each claimed card is granted only with a chance that falls with the number of
// cards turned. Nothing in the game opens it yet; it is the lucky dungeon screen's twin with the
// frame of the card selection screen, kept when hidden and reused.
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
struct EliteRewardDataSO;
struct UnitEventData;
class CardChoiceLuckyUI;
class CardManager;
class CardSelectionAnimationService;
class CardSelectionCardSetupService;
class CardSelectionGuideService;
class CardSelectionRefreshService;
class CardSelectionToastService;
class CardSelectionUnitSlotService;
class UIManager;
class UnitSlotComponent;

// Turns one face-down card of the lucky screen over and says while a turn is running.
class CardSelectionLuckyService : public engine::Object {
public:
    explicit CardSelectionLuckyService(std::vector<engine::Ref<CardChoiceLuckyUI>> cards,
                                       engine::Ref<CardSelectionUnitSlotService> unitSlots)
        : _cards(std::move(cards)), _unitSlots(std::move(unitSlots)) {}

    void Initialize(const EliteRewardDataSO* settings, bool isBossKill);
    engine::Task<> HandleLuckyCardSelection(int position);
    engine::Task<const CardDataSO*> RevealLuckyCard(int position);
    bool IsProcessingEliteCard() const { return _isProcessingEliteCard; }

private:
    std::vector<engine::Ref<CardChoiceLuckyUI>> _cards;
    engine::Ref<CardSelectionUnitSlotService> _unitSlots;
    const EliteRewardDataSO* _settings = nullptr;
    bool _isBossKill = false;
    bool _isProcessingEliteCard = false;
    int _lastProcessingLuckyCard = -1;
};

class CardSelectionLuckyUI : public UIBase {
public:
    static constexpr float NORMAL_CARD_UNIT_SLOT_Y = 600.0f;
    static constexpr float ELITE_CARD_UNIT_SLOT_Y = 975.0f;
    static constexpr int kLuckyCards = 5;
    static constexpr int kSpawnSlotOrder[] = {2, 0, 4, 1, 3};
    static constexpr int kEliteSettleMs = 200;
    static constexpr int kForceCompletePauseMs = 50;

    // ---- Set in the layout
    engine::Ref<engine::Node> _cardSelectionPanel;
    engine::Ref<engine::UiGroup> _mainCanvasGroup;
    std::vector<engine::Ref<CardChoiceLuckyUI>> _cardChoiceUIs;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _titleContainer;
    float _cardAnimationDelay = 0.1f;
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
    engine::Ref<engine::Button> _membershipButton;
    engine::Ref<engine::Button> _refreshButton;
    engine::Ref<engine::Node> _refreshButtonPanel;
    engine::Ref<engine::Node> _unitSlotsBackground;
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlotComponents;
    FIELDS(_cardSelectionPanel, _mainCanvasGroup, _cardChoiceUIs, _titleText, _titleContainer,
           _cardAnimationDelay, _toastMessagePanel, _toastTitleText, _toastContentText, _toastCanvasGroup,
           _toastTitleBackground, _toastContentBackground, _bonusSelectionTitleSprite,
           _bonusSelectionContentSprite, _allCardsTitleSprite, _allCardsContentSprite, _guideText,
           _claimButton, _claimButtonPanel, _refreshCountText, _membershipButton, _refreshButton,
           _refreshButtonPanel, _unitSlotsBackground, _unitSlotsContainer, _unitSlotComponents)

    ObservableList<CardChoiceLuckyUI*> SelectedCards;

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void ForceHide();

    bool IsTouchBlocked() const;
    bool IsSelectionActive() const { return _isSelectionActive; }
    bool IsAnimationInProgress() const { return _isAnimationInProgress; }
    const CardSelectionLuckyService* LuckyService() const { return _luckyService.Get(); }

    // A test may fix the claim's draws (1 to 100); the game's random source otherwise.
    static int (*drawOverride)();

protected:
    void OnCreate() override;

private:
    void CreateServices();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowCardSelection(std::vector<const CardDataSO*> choices);
    void ShowEliteCardSelection(const CardChoicesEventData& data);
    engine::Task<> ShowAnimationAsync(uint64_t pick);
    engine::Task<> ShowEliteAnimationAsync(uint64_t pick);
    engine::Task<> OnCardChoiceSelected(int position);
    void UpdateLuckySelectionUI();
    void UpdateRefreshCountText();
    void UpdateMembershipButton();
    void OnMembershipButtonClicked();
    void OnRefreshClicked();
    void OnRefreshedChoices();
    void OnClaimButtonClicked();
    engine::Task<> ProcessLuckyCardSelection(uint64_t pick);
    // The steps of a claim: each chosen card's draw against the chance for that many cards (the
    // successes take their unit slots in order), then the draws' animations, then the cards' flights
    // to their slots and their effects.
    struct LuckyGrant {
        engine::Ref<CardChoiceLuckyUI> widget;
        const CardDataSO* card;
        int slot;
        bool spawn;
    };
    struct LuckyDraws {
        std::vector<engine::Ref<CardChoiceLuckyUI>> successes, failures;
        std::vector<LuckyGrant> grants;
    };
    LuckyDraws DrawLuckyCards();
    engine::Task<> PlayLuckyDrawsAsync(LuckyDraws draws);
    engine::Task<> GrantLuckyCardsAsync(std::vector<LuckyGrant> grants, engine::Ref<CardManager> cards);
    engine::Task<> ForceCompleteCurrentSelectionAsync();
    void HideViaUIManager();
    void SetTouchBlocked(bool blocked);
    void ShowClaimPanel(bool shown);
    void OnUnitSpawned(const UnitEventData& data);
    bool IsGameActive() const;
    bool IsCurrent(uint64_t pick) const { return pick == _pickGeneration; }

    engine::Ref<UIManager> _uiManager;
    engine::Ref<CardSelectionToastService> _toastService;
    engine::Ref<CardSelectionRefreshService> _refreshService;
    engine::Ref<CardSelectionUnitSlotService> _unitSlotService;
    engine::Ref<CardSelectionAnimationService> _animationService;
    engine::Ref<CardSelectionCardSetupService> _cardSetupService;
    engine::Ref<CardSelectionGuideService> _guideService;
    engine::Ref<CardSelectionLuckyService> _luckyService;
    engine::Ref<engine::UiGroup> _unitSlotsCanvasGroup;

    bool _isSelectionActive = false;
    bool _isAnimationInProgress = false;
    bool _isForceCompleting = false;
    bool _isEliteSelection = false;
    bool _isBossKill = false;
    bool _hasAdRemoval = false;
    std::vector<const CardDataSO*> _currentChoices;
    uint64_t _pickGeneration = 0;
};

}  // namespace cb
