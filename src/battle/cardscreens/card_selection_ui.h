// The in-battle popup on which the player picks upgrade cards. The card logic (and the initial
// rounds of the punch king, race tower and guild raid modes) opens it with one parameter; it stops
// the battle, animates the offer in, lets the player pick, hands the pick to the card logic through
// its services, and closes itself, and every close reports the selection as complete.
//
// One screen serves three offers, each on its own widgets: a normal level-up (0 to 2, one pick),
// an elite or boss kill (3 to 7, face-down cards) and the multi-pick of hordes and initial rounds
// (8 to 11, two marks and a claim). The screen is kept when hidden and reused for the next offer.
//
// No flow can be cancelled from outside: entrances, picks, flights and advert results run on after
// a forced hide. Each offer therefore has a number, and every flow that waited checks that its
// offer is still the one on screen before it touches anything.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
struct CardChoicesEventData;
struct EliteRewardDataSO;
struct UnitEventData;
class CardChoiceUI;
class CardManager;
class CardSelectionAnimationService;
class CardSelectionCardSetupService;
class CardSelectionEliteService;
class CardSelectionGuideService;
class CardSelectionNormalService;
class CardSelectionRefreshService;
class CardSelectionToastService;
class CardSelectionUnitSlotService;
class RewardedAdManager;
class UIManager;
class UnitSlotComponent;

class CardSelectionUI : public UIBase {
public:
    static constexpr int NORMAL_CARD_START_INDEX = 0;
    static constexpr int NORMAL_CARD_END_INDEX = 2;
    static constexpr int ELITE_CARD_START_INDEX = 3;
    static constexpr int ELITE_CARD_END_INDEX = 7;
    static constexpr int HORDE_CARD_START_INDEX = 8;
    static constexpr int HORDE_CARD_END_INDEX = 11;
    static constexpr float NORMAL_CARD_UNIT_SLOT_Y = 600.0f;
    static constexpr float ELITE_CARD_UNIT_SLOT_Y = 733.0f;
    static constexpr int HORDE_REQUIRED_SELECTIONS = 2;
    static constexpr int kForceCompletePauseMs = 50;
    static constexpr int kEliteSettleMs = 200;
    static constexpr int kHordeClosePauseMs = 500;
    static constexpr int kMembershipStageId = 2002;
    // The line that explains the cards' marks: between the level-up cards and the refresh, and on
    // a bonus sheet, whose cards fill the room down to the slot row, under that row.
    static constexpr float kMarksNoteLevelUpY = -205.0f;
    static constexpr float kMarksNoteBonusY = -830.0f;

    // ---- Set in the layout
    engine::Ref<engine::Node> _cardSelectionPanel;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _titleContainer;
    engine::Ref<engine::UiGroup> _mainCanvasGroup;
    std::vector<engine::Ref<CardChoiceUI>> _cardChoiceUIs;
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
    engine::Ref<engine::UiText> _hordeGuideText;
    engine::Ref<engine::UiText> _marksNoteText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimButtonPanel;
    engine::Ref<engine::Button> _membershipButton;
    engine::Ref<engine::Button> _membershipButton2;
    engine::Ref<engine::Button> _refreshButton;
    engine::Ref<engine::Node> _refreshButtonPanel;
    engine::Ref<engine::UiText> _refreshCountText;
    engine::Ref<engine::Node> _unitSlotsBackground;
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlotComponents;
    FIELDS(_cardSelectionPanel, _titleText, _titleContainer, _mainCanvasGroup, _cardChoiceUIs,
           _cardAnimationDelay, _toastMessagePanel, _toastTitleText, _toastContentText, _toastCanvasGroup,
           _toastTitleBackground, _toastContentBackground, _bonusSelectionTitleSprite,
           _bonusSelectionContentSprite, _allCardsTitleSprite, _allCardsContentSprite, _guideText,
           _hordeGuideText, _marksNoteText, _claimButton, _claimButtonPanel, _membershipButton,
           _membershipButton2, _refreshButton, _refreshButtonPanel, _refreshCountText, _unitSlotsBackground,
           _unitSlotsContainer, _unitSlotComponents)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;

    void ShowCardSelection(std::vector<const CardDataSO*> choices);
    void ShowEliteCardSelection(const CardChoicesEventData& data);
    void ForceHide();
    void HideCardSelection() { ForceHide(); }

    bool IsTouchBlocked() const;
    void SetTouchBlocked(bool blocked);
    bool IsSelectionActive() const { return _isSelectionActive; }
    bool IsAnimationInProgress() const { return _isAnimationInProgress; }
    bool IsNormalCardSelected() const { return _isNormalCardSelected; }
    bool IsEliteSelection() const { return _isEliteSelection; }
    bool IsHordeMode() const { return _isHordeMode; }
    const std::vector<int>& SelectedHordeCardIndices() const { return _selectedHordeCardIndices; }
    const std::vector<const CardDataSO*>& CurrentChoices() const { return _currentChoices; }
    uint64_t OfferGeneration() const { return _offerGeneration; }

    // True while no screen that ends or stops the battle is open and the stage runs.
    static bool IsGameActiveForUI();

protected:
    void OnCreate() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- Opening and routing (card_selection_ui.cpp)
    void CreateServices();
    bool DispatchOffer(const UIParams& params);
    engine::Task<> HideNextFrameAsync();
    void ApplyInitialState();
    engine::Task<> ForceCompleteCurrentSelectionAsync();
    void RestoreGameSpeed();
    void ClearOffer();
    void ReportSelectionComplete(bool punchKing, bool raceTower, bool guildRaid);
    void HideViaUIManager();
    void HideIfStillPicking();
    std::string InitialRoundTitle() const;

    // ---- Entrances and picks (card_selection_ui_flow.cpp)
    engine::Task<> ShowAnimationAsync(uint64_t offer);
    engine::Task<> ShowEliteAnimationAsync(uint64_t offer);
    engine::Task<> OnCardChoiceSelected(int widgetIndex, bool isAd);
    void OnRefreshedChoices(const std::vector<const CardDataSO*>& choices);
    void StartAutoPick();
    bool IsCurrent(uint64_t offer) const { return offer == _offerGeneration && _isSelectionActive; }

    // ---- Buttons, texts, slot row (card_selection_ui_controls.cpp)
    void OnClaimButtonClicked();
    void OnMembershipButtonClicked();
    void UpdateMembershipButtons();
    void UpdateRefreshCountText();
    void OnUnitSlotClicked(int slotIndex);
    void OnSelectedCardsInfoClicked(int slotIndex);
    void OnUnitSpawned(const UnitEventData& data);
    void AdjustUnitSlotPosition(float y);
    void PlaceMarksNote(float y);
    void ShowClaimPanel(bool shown);
    void SetGuideShown(const engine::Ref<engine::UiText>& text, bool shown);

    // ---- Multi-pick, auto-pick, tutorial (card_selection_ui_multi.cpp)
    void SetupHordeCards(const std::vector<const CardDataSO*>& choices);
    int GetSelectableHordeCardCount() const;
    int GetEffectiveRequiredSelections() const;
    void OnCardSelectionChanged(CardChoiceUI* card);
    void UpdateHordeSelectionUI();
    void UpdateHordeGuideText(int marks);
    void OnHordeClaimButtonClicked();
    engine::Task<> ProcessHordeCardSelection(uint64_t offer);
    void StartHordeClaims(CardManager& cards, std::vector<engine::Task<>>& flights,
                          std::vector<engine::Task<>>& grants);
    static int GetNextAvailableSlotIndex();
    static int GetNextSlotAfter(int slot);
    void StartRaceTowerAutoSelectTimer();
    void StartArkAutoSelectTimer();
    void CancelRaceTowerAutoSelectTimer();
    void CancelArkAutoSelectTimer();
    struct AutoSelectTimer {
        std::shared_ptr<engine::CancelSource> cts;
        std::optional<std::string> originalTitle;
    };
    void StartAutoSelectTimer(AutoSelectTimer& timer, bool isRaceTower);
    void CancelAutoSelectTimer(AutoSelectTimer& timer);
    engine::Task<> RunAutoSelectTimerAsync(bool isRaceTower, engine::CancelToken token, uint64_t offer);
    engine::Task<> ExecuteAutoSelectAsync(uint64_t offer);
    void UpdateRecommendedCardIndicator();
    void HideAllRecommendedIndicators();
    engine::Task<> ShowFirstCardSelectionTutorialIfNeededAsync();
    void ApplyFirstCardTutorialDim();
    void ClearTutorialDim();

    engine::Ref<RewardedAdManager> _rewardedAdManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<CardSelectionToastService> _toastService;
    engine::Ref<CardSelectionRefreshService> _refreshService;
    engine::Ref<CardSelectionUnitSlotService> _unitSlotService;
    engine::Ref<CardSelectionAnimationService> _animationService;
    engine::Ref<CardSelectionEliteService> _eliteService;
    engine::Ref<CardSelectionNormalService> _normalService;
    engine::Ref<CardSelectionCardSetupService> _cardSetupService;
    engine::Ref<CardSelectionGuideService> _guideService;

    bool _isSelectionActive = false;
    bool _isAnimationInProgress = false;
    bool _isForceCompleting = false;
    bool _isNormalCardSelected = false;
    std::vector<const CardDataSO*> _currentChoices;  // a copy: the card logic's offer is cleared mid-pick
    bool _isEliteSelection = false;
    const EliteRewardDataSO* _currentEliteSettings = nullptr;
    bool _isBossKill = false;
    bool _isHordeMode = false;
    std::vector<int> _selectedHordeCardIndices;
    bool _isPunchKingInitialMode = false;
    int _punchKingCurrentRound = 0;
    int _punchKingTotalRounds = 0;
    bool _isRaceTowerInitialMode = false;
    int _raceTowerInitialCurrentRound = 0;
    int _raceTowerInitialTotalRounds = 0;
    bool _isGuildRaidInitialMode = false;
    int _guildRaidInitialCurrentRound = 0;
    int _guildRaidInitialTotalRounds = 0;
    bool _hasAdRemoval = false;
    AutoSelectTimer _raceTowerAutoSelect;
    AutoSelectTimer _arkAutoSelect;
    uint64_t _offerGeneration = 0;
    uint64_t _pickingOffer = 0;  // the offer of the pick under way
    bool _closedReported = true;
};

}  // namespace cb
