// The lobby's main screen, the one the player returns to between battles. Its centre is the stage
// panel: the selected stage's name, the best record on it, its lead snake, arrows through the
// ladder, the normal / elite tabs and the start button. The screen only presents: every change of
// stage asks the lobby manager's stage module first and then redraws from it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/events/tutorial_step.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "shop/special_price/special_price_theme.h"
#include "ui/framework/ui_base.h"

namespace engine {
// These types appear here only behind references, pointers and Refs, so their names are enough. A
// source file that calls into one of them needs its full definition and includes that header
// itself.
class Animator;
class Button;
class Node;
class ParticleEmitter;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ContentUnlockManager;
class EnchantPackageManager;
class EquipmentPackageManager;
class EventScheduleManager;
class GemPackageManager;
class LimitedPackageManager;
class RedDotComponent;
class RevivalPackageManager;
class SpecialPriceShopManager;
struct EquipmentPackageData;
struct FreeRewardEventData;
struct RevivalPackageData;
class GuideQuestManager;
struct GuideQuestProgressEventData;
class LobbyUIManager;
class PlayerDataManager;
class StageTreasureBoxSystemComponent;
class StageTypeTapComponent;
class TreasureBoxPreviewPopup;
struct TreasureBoxClickEventData;
struct TreasureBoxStateChangedEventData;
class TutorialManager;
struct ContentsContinueClaimChangedEventData;
struct GameOverEventData;
struct NewbieTrainingMilestoneEventData;
struct PlayerLevelChangedData;
struct StageDataSO;
struct StagePlayRecord;
struct StageEventData;
struct TutorialUIActivationEvent;

// The widgets are public Refs listed in FIELDS, while the logic is private and grouped under
// headings, several of which name the source file holding the group. Those files share the manager
// Refs and state flags at the end of the class, so a change in the meaning of one member has to be
// checked across the files, not only where it is set.
class LobbyMainUI : public UIBase {
public:
    static constexpr float GAME_START_GUIDE_DELAY = 3.0f;
    static constexpr float GAME_START_BUTTON_BLOCK_DURATION = 0.8f;
    // Counted in frames, so the real time follows the frame rate: three frames last about 50 ms at
    // 60 frames per second and about 100 ms at 30.
    static constexpr int32_t kFirstFillDelayFrames = 3;
    static constexpr int32_t kGuideEndStage = 2005;
    // Read this together with the attempt count below: 50 attempts with one 100 ms pause each add
    // up to 5,000 ms, or 5 seconds. Changing either number moves that total.
    static constexpr int32_t kSaveWaitMs = 100;
    static constexpr int32_t kSaveWaitAttempts = 50;
    // Has to stay below the timeout. With 3 against 10, a slow check leaves 7 seconds between the
    // two; a delay equal to or above the timeout would leave none.
    static constexpr float kSessionLoadingDelaySeconds = 3;
    static constexpr float kSessionTimeoutSeconds = 10;
    static constexpr float kStartFailedToastSeconds = 2;
    static constexpr std::string_view kButtonClickSound = "ButtonClick";
    static constexpr std::string_view kGameStartSound = "GameStart";
    // The offer column slides in while any offer icon shows.
    static constexpr float kOfferColumnShownX = 26;
    // The column travels 521 units between its two places, from -495 up to 26. A wider column
    // needs a lower value here, or part of it stays in view while hidden.
    static constexpr float kOfferColumnHiddenX = -495;
    static constexpr float kOfferRefreshSeconds = 1;

    // A start tapped and still on its way to the battle (the session check, the wait for saving):
    // the lobby shows, and will be left.
    bool IsGameStarting() const { return _isGameStarting; }

    // One picture of the special-price shop button per shop theme.
    struct SpecialPriceShopThemeIcon {
        // An entry that never sets its theme reads as Minion, not as "no theme", so a forgotten
        // value looks like a second picture for Minion.
        ESpecialPriceTheme theme = ESpecialPriceTheme::Minion;
        std::string icon;
        // A member added to this struct must be named here too, or the record layer does not know
        // about it.
        FIELDS(theme, icon)
    };

    // ---- Stage panel
    engine::Ref<engine::UiText> _stageNameText, _stageNameShadowText;
    // Made to show a line such as BestRecordText returns, which is empty for a stage that has not
    // been played. An empty text here is therefore a normal state.
    engine::Ref<engine::UiText> _bestDefenseRecordText;
    engine::Ref<engine::UiImage> snakeHead;
    // The number of body segments comes from the layout and not from a constant, so code that
    // fills them has to go by the vector's size and cope with an empty one.
    std::vector<engine::Ref<engine::UiImage>> snakeBodies;
    engine::Ref<engine::Button> _previousStageButton, _nextStageButton;
    std::string _nomalStageNaviButtonSprite, _eliteStageNaviButtonSprite;
    // Together with the pair above this makes four sprite names: normal and elite, with a separate
    // set for the arrow that leads back. Restyling one stage type means changing a name in both
    // pairs.
    std::string _nomalStageNaviButtonSpriteForPrev, _eliteStageNaviButtonSpriteForPrev;
    engine::Ref<engine::ParticleEmitter> _stageChangeParticle1, _stageChangeParticle2;
    engine::Ref<engine::Button> _stageInfoButton;
    engine::Ref<engine::Button> _clearListArrowButton, _clearListUnitBoxButton;
    engine::Ref<engine::Button> _gameStartButton;
    engine::Ref<engine::UiText> _gameStartText;
    engine::Ref<StageTypeTapComponent> _stageTypeTapComponent;
    engine::Ref<engine::UiText> _normalStageText, _eliteStageText;
    engine::Ref<engine::Animator> _animator;
    // The default holds unless the layout supplies another name. It has to match a parameter that
    // the animator really has, since the link between the two is only this text.
    std::string _animatorParameterName = "IsNormal";
    engine::Ref<engine::Button> _deleteDataButton;
    // ---- Content entry buttons
    engine::Ref<engine::Button> _patrolButton, _minionButton;
    engine::Ref<engine::UiImage> _patrolButtonImage, _minionButtonImage;
    // Patrol and minion each have two icon nodes, with and without animation, beside their lock
    // image. Dungeon has a button and a lock image but no icon pair and no label here, so code
    // written for the other two does not carry over unchanged.
    engine::Ref<engine::Node> _patrolButtonIcon, _patrolButtonIconNoAnimation, _minionButtonIcon,
        _minionButtonIconNoAnimation;
    engine::Ref<engine::UiImage> _patrolButtonLockIcon, _minionButtonLockIcon;
    engine::Ref<engine::UiImage> _dungeonButtonLockIcon;
    engine::Ref<engine::UiText> _patrolButtonText, _minionButtonText;
    engine::Ref<engine::Button> _dungeonButton, _dailyQuestButton, _rankingBoardButton, _settingsButton,
        _battlePassButton, _membershipButton;
    engine::Ref<engine::Button> _newbieTrainingButton, _contentsContinueButton;
    engine::Ref<engine::Button> _relicGachaButton;
    engine::Ref<engine::Button> _arkLobbyButton, _vanguardLobbyButton, _revoruzeDazerLobbyButton,
        _returnEventButton, _halfAnniversaryButton, _eventButton;
    // Badges of the entry buttons; the screen finds or adds them when the layout leaves them empty.
    engine::Ref<RedDotComponent> _arkLobbyButtonRedDot, _vanguardLobbyButtonRedDot,
        _revoruzeDazerLobbyButtonRedDot, _relicGachaRedDot, _newbieTrainingRedDot, _returnEventRedDot,
        _halfAnniversaryRedDot;
    // Debug builds only: release layouts leave them out.
    engine::Ref<engine::Button> _testAddKitButton, _testEquipButton, _testBattlePassButton,
        _testBattlePassButton2;
    // ---- Offer icons
    engine::Ref<engine::Node> _equipmentPackageIconRoot, _revivalPackageIconRoot, _limitedPackageIconRoot,
        _GemPackageIconRoot;
    // Six offer buttons stand against four icon roots: enchant and the special-price shop have no
    // root of their own. That is why the SetXxxIconVisible methods further down exist for
    // equipment, revival, limited and gem only.
    engine::Ref<engine::Button> _equipmentPackageButton, _revivalPackageButton, _limitedPackageButton,
        _enchantPackageButton, _GemPackageButton, _specialPriceShopButton;
    engine::Ref<engine::UiImage> _specialPriceShopIcon;
    std::vector<SpecialPriceShopThemeIcon> _specialPriceShopThemeIcons;
    engine::Ref<engine::Button> _firstPurchaseButton, _newbieButton;
    engine::Ref<engine::RectTransform> _packageButtonLayoutRect;
    // ---- Treasure boxes of the selected stage
    engine::Ref<StageTreasureBoxSystemComponent> stageTreasureBoxSystem;
    engine::Ref<TreasureBoxPreviewPopup> _treasureBoxPreviewPopup;
    engine::Ref<engine::Button> _rewardShortcutButton, _treasureBoxListButton;
    // ---- Guide quest strip
    engine::Ref<engine::Node> _guideQuestPanel;
    engine::Ref<engine::UiText> _guideQuestTitleText, _guideQuestProgressText;
    engine::Ref<engine::Button> _guideQuestClaimButton;
    engine::Ref<engine::UiText> _guideQuestClaimText;
    // ---- Game start
    engine::Ref<engine::Node> _gameStartGuideObject;
    // The public widget members above are all repeated here, and a new one has to be added in both
    // places. The private Refs and flags at the end of the class are left out on purpose of their
    // role: they are run-time state, not layout data.
    FIELDS(_stageNameText, _stageNameShadowText, _bestDefenseRecordText, snakeHead, snakeBodies,
           _previousStageButton, _nextStageButton, _nomalStageNaviButtonSprite, _eliteStageNaviButtonSprite,
           _nomalStageNaviButtonSpriteForPrev, _eliteStageNaviButtonSpriteForPrev, _stageChangeParticle1,
           _stageChangeParticle2, _stageInfoButton, _clearListArrowButton, _clearListUnitBoxButton,
           _gameStartButton, _gameStartText, _stageTypeTapComponent, _normalStageText, _eliteStageText,
           _animator, _animatorParameterName, _deleteDataButton, _patrolButton, _minionButton,
           _patrolButtonImage, _minionButtonImage, _patrolButtonIcon, _patrolButtonIconNoAnimation,
           _minionButtonIcon, _minionButtonIconNoAnimation, _patrolButtonLockIcon, _minionButtonLockIcon,
           _patrolButtonText, _minionButtonText, _dungeonButton, _dungeonButtonLockIcon, _dailyQuestButton,
           _rankingBoardButton, _settingsButton, _battlePassButton, _membershipButton, _newbieTrainingButton,
           _contentsContinueButton, _relicGachaButton, _arkLobbyButton, _vanguardLobbyButton,
           _revoruzeDazerLobbyButton, _returnEventButton, _halfAnniversaryButton, _eventButton,
           _arkLobbyButtonRedDot, _vanguardLobbyButtonRedDot, _revoruzeDazerLobbyButtonRedDot,
           _relicGachaRedDot, _newbieTrainingRedDot, _returnEventRedDot, _halfAnniversaryRedDot,
           _testAddKitButton, _testEquipButton, _testBattlePassButton, _testBattlePassButton2,
           _equipmentPackageIconRoot, _revivalPackageIconRoot, _limitedPackageIconRoot, _GemPackageIconRoot,
           _equipmentPackageButton, _revivalPackageButton, _limitedPackageButton, _enchantPackageButton,
           _GemPackageButton, _specialPriceShopButton, _specialPriceShopIcon, _specialPriceShopThemeIcons,
           _firstPurchaseButton, _newbieButton, _packageButtonLayoutRect, stageTreasureBoxSystem,
           _treasureBoxPreviewPopup, _rewardShortcutButton, _treasureBoxListButton, _guideQuestPanel,
           _guideQuestTitleText, _guideQuestProgressText, _guideQuestClaimButton, _guideQuestClaimText,
           _gameStartGuideObject)

    bool IsInitialized() const { return _isInitialized; }
    void UpdateUnlockedStages(const std::vector<int32_t>& unlockedStages);
    void SetSelectedStage(int32_t stageID);
    void SwitchStageType(EStageType stageType);
    void InvokeEliteStageButton();
    void UpdateGuideQuestUI();

    // These three hand out borrowed raw pointers. The caller does not own the transform and should
    // fetch it again when needed instead of keeping it beyond the life of the screen.
    engine::RectTransform* GetGameStartButtonTransform() const;
    engine::RectTransform* GetPatrolButtonTransform() const;
    engine::RectTransform* GetDungeonButtonTransform() const;

    // What the panel shows, for scripts and tests.
    int32_t SelectedStageID() const { return _selectedStageID; }
    EStageType CurrentStageType() const { return _currentStageType; }
    // Static and fed only with the id, so it reads no widget or selection and can be called
    // without a screen.
    static std::string SnakeFolderOf(int32_t stageID);
    // The best record line of a stage: empty before its first play.
    static std::string BestRecordText(const std::vector<StagePlayRecord>& records, int32_t stageID);

    // The Ark result panel calls this after a claim, so that the button follows the season.
    void UpdateArkLobbyButtonVisibility();
    // Whole hours (26 hours print as 26), minutes and seconds; a negative span counts as zero.
    static std::string FormatTime(engine::TimeSpan span);

    // Returns void and takes nothing because BindButton accepts only that signature. The part that
    // has to wait is a separate task, OnGameStartClickedAsync, as a press handler cannot be
    // awaited by the button.
    void OnGameStartClicked();
    void OnPreviousStageClicked();
    void OnNextStageClicked();
    engine::Task<> StartGameStartButtonBlockAsync();

private:
    // Test code reaches the private members through this class, so renaming or retyping one can
    // break the tests even when the public interface stays the same.
    friend class LobbyMainUITestAccess;

    // The three overrides are private, yet they still run through virtual calls on UIBase. Code
    // holding a LobbyMainUI cannot call them directly, which leaves their timing to the framework.
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Set-up and tear-down
    // Binds a press of a button that the layout has; an absent one is skipped.
    void BindButton(engine::Ref<engine::Button>& button, void (LobbyMainUI::*handler)());
    // The screen's press sound: "ButtonClick", whatever the game speed, not waited for.
    static void PlayClick();
    void SetupScreen();
    void BindButtons();
    // Subscribes to the events this listens to, or leaves them.
    void WireEvents(bool subscribe);
    void MarkLobbyTab();

    // ---- Stage panel
    engine::Task<> InitializeStageDataAsync();
    void RefreshLocalStageData();
    void UpdateStageSelection();
    void UpdateCurrentStageInfo();
    engine::Task<std::string> GetSnakeIDsAsync(int32_t stageID) const;
    // The stage id is passed by value instead of being read from _selectedStageID, so the task
    // keeps its own id if the player steps to another stage while it waits. After a wait the two
    // can differ: a task begun for one stage may resume when the panel already shows the next.
    engine::Task<> UpdateLobbySnakeIcons(int32_t stageID);
    void UpdateStageNavigationButtons();
    void ReplayStageChangeParticles();
    // Takes the outcome of a step as a flag, so that a step that changed the stage and one that
    // did not can be finished in one place.
    void AfterStep(bool moved);
    void OnStageTypeChangedFromTap(EStageType stageType);
    void UpdateAnimatorParameter(EStageType stageType);
    void ShowStageInfoPopup();
    void ShowClearList();
    void ShowAccountDeletePopup();

    // ---- Treasure boxes and the reward shortcut (lobby_main_ui_treasure.cpp)
    void InitializeTreasureBoxSystem();
    void InitializeTreasureBoxPreviewPopup();
    // Has to be matched by UnsubscribeTreasureBoxes. A subscription made twice would deliver one
    // click twice, and one left behind would outlive the screen it points to.
    void SubscribeTreasureBoxes();
    void UnsubscribeTreasureBoxes();
    void UpdateTreasureBoxes();
    void UpdateRewardShortcutButton();
    void OnTreasureBoxClicked(const TreasureBoxClickEventData& data);
    void OnTreasureBoxStateChanged(const TreasureBoxStateChangedEventData& data);
    void ShowRewardClaimPopup(int32_t stageID);
    void CloseTreasureBoxPreviewPopup();
    void OnRewardShortcutClicked();
    void OnTreasureBoxListClicked();
    // The waiting half of OnTreasureBoxListClicked, split off because a bound press handler must
    // return void.
    engine::Task<> ShowTreasureBoxListUIAsync();

    // ---- Game start and its guide
    engine::Task<> OnGameStartClickedAsync();
    // This task and WaitForSavingAsync are static, so neither touches a member and both can finish
    // even if the screen goes away meanwhile. OnGameStartClickedAsync is a member, so it does
    // depend on the screen still being there when it resumes.
    static engine::Task<bool> CheckSessionAsync();
    static engine::Task<> WaitForSavingAsync();
    engine::Task<> StartGameStartGuideCheckAsync();
    // Const, so asking leaves the guide's timer and flags as they are; showing or hiding is left
    // to SetGuideVisible.
    bool CheckGameStartGuideConditions() const;
    void SetGuideVisible(bool visible);
    // The starting flag covers only the way to the battle. Once the start request arrives as an
    // event, IsGameStarting answers false again, and the event's data is not needed for that.
    void OnGameStartRequested(const StageEventData&) { _isGameStarting = false; }
    // Clears the same flag a second time at the end of a battle, so the lobby does not come back
    // still counting as starting. Clearing a flag that is already false changes nothing.
    void OnGameOver(const GameOverEventData&) { _isGameStarting = false; }
    void OnTutorialUIActivationChanged(const TutorialUIActivationEvent& data);
    // Only drops the event data. HandlePlayerLevelChanged takes no argument, so the same refresh
    // can also be run when no level event has occurred.
    void OnPlayerLevelChanged(const PlayerLevelChangedData&) { HandlePlayerLevelChanged(); }

    // ---- Guide quest strip (lobby_main_ui_guide_quest.cpp)
    void OnGuideQuestClaimClicked();
    void OnGuideQuestProgressUpdated(const GuideQuestProgressEventData&) { UpdateGuideQuestUI(); }
    // Has its own body, unlike the progress handler above, which just redraws the strip.
    void OnGuideQuestCompleted(const GuideQuestProgressEventData&);

    // ---- Content entry buttons (lobby_main_ui_contents.cpp)
    void SetupContentButtons();
    void TearDownContentButtons();
    void UpdateLocalizationText();
    void HandlePlayerLevelChanged();
    void UpdatePatrolButtonLockState();
    void UpdateMinionButtonLockState();
    void UpdateDungeonButtonLockState();
    // The content id is a parameter, so one method serves several buttons. The button is the
    // member Ref itself, not a copy.
    void UpdateGatedVisibility(engine::Ref<engine::Button>& button, int32_t content);
    // The content gate, looked up again while missing.
    ContentUnlockManager* FindContentGate();
    // Cannot be const: FindContentGate, which renews the stored gate, is not const either. The
    // same reason keeps callers of this method from being const.
    bool IsContentOpen(int32_t content);
    void OnPatrolClicked();
    void OnMinionClicked();
    void OnDungeonClicked();
    void OnDailyQuestClicked();
    void OnRankingBoardClicked();
    void OnSettingsClicked();
    void OnBattlePassClicked();
    void OnMembershipClicked();

    // ---- Beginner training and contents-continue buttons (lobby_main_ui_quests.cpp)
    void SetupQuestEntryButtons();
    void UnsubscribeQuestEntryButtons();
    void UpdateNewbieTrainingButton();
    void RefreshContentsContinueButtonVisible();
    // This signal does not say which of the two entries changed, so both are refreshed. The two
    // handlers below know their source and refresh one button each.
    void OnQuestEntryStateChanged() {
        UpdateNewbieTrainingButton();
        RefreshContentsContinueButtonVisible();
    }
    void OnNewbieTrainingMilestoneClaimed(const NewbieTrainingMilestoneEventData&) {
        UpdateNewbieTrainingButton();
    }
    void OnContentsContinueClaimChanged(const ContentsContinueClaimChangedEventData&) {
        RefreshContentsContinueButtonVisible();
    }
    void OnNewbieTrainingClicked();
    void OnContentsContinueClicked();
    // ---- Relic gacha (lobby_main_ui_relic_gacha.cpp)
    void SetupRelicGachaButton();
    bool IsRelicGachaButtonShown() const;
    void OnRelicGachaClicked();

    // ---- Seasonal modes (lobby_main_ui_modes.cpp)
    void SetupModeButtons();
    void UpdateVanguardLobbyButtonVisibility();
    void OnArkLobbyButtonClicked();
    void OnVanguardLobbyButtonClicked();
    // ---- Live events (lobby_main_ui_event_buttons.cpp)
    void SetupEventButtons();
    void UnsubscribeEventButtons();
    void UpdateRevoruzeDazerLobbyButtonVisibility();
    void OnRevoruzeDazerLobbyButtonClicked();
    void UpdateReturnEvent();
    void UpdateReturnEventButtonVisibility();
    void UpdateReturnEventRedDot();
    void OnReturnEventButtonClicked();
    engine::Task<> RefreshHalfAnniversaryButtonAsync();
    void UpdateHalfAnniversaryButtonVisibility();
    void OnHalfAnniversaryProgressChanged();
    void OnHalfAnniversaryButtonClicked();
    EventScheduleManager* FindEventCalendar();
    void OnEventButtonClicked();
    // ---- Entry badges and the guild's badge preload (lobby_main_ui_entry_badges.cpp)
    void SetupEntryRedDots();
    void InitializeArkLobbyButtonRedDot();
    void InitializeVanguardLobbyButtonRedDot();
    void InitializeRevoruzeDazerLobbyButtonRedDot();
    void InitializeNewbieTrainingRedDot();
    void InitializeHalfAnniversaryRedDot();
    // Both Refs are taken by non-const reference, so a badge that is found or added can be written
    // back into the screen's member. Passing false for registerNow leaves registration to a later
    // step. The node id is only a view and owns no text, so pass a literal or a string that
    // outlives its use.
    void InitializeEntryRedDot(engine::Ref<engine::Button>& button, engine::Ref<RedDotComponent>& widget,
                               std::string_view nodeId, bool registerNow = true);
    void InitializeRelicGachaRedDot();
    engine::Task<> PreloadGuildMainRedDotAsync();
    // ---- Debug-only buttons (lobby_main_ui_debug_buttons.cpp)
    void SetupDebugButtons();
    void OnTestAddKitClicked();
    void OnTestBattlePassClicked();
    void OnTestLevelBattlePassClicked();
    void OnTestEquipClicked();

    // ---- Offer icons (lobby_main_ui_offers.cpp)
    void SetupOfferIcons();
    // Belongs with TearDownOfferIcons. The offer loops are tasks of this object, so one still
    // running after the screen is destroyed would work on dead members.
    void TearDownOfferIcons();
    void InitializeEquipmentPackageIcon();
    void InitializeLimitedPackageIcon();
    void InitializeRevivalPackageIcon();
    void InitializeEnchantPackageIcon();
    void InitializeGemPackageIcon();
    void InitializeSpecialPriceShopButton();
    void InitializeSpecialPriceShopRedDot();
    void UpdateEquipmentPackageIcon();
    void UpdateRevivalPackageIcon();
    void UpdateLimitedPackageIcon();
    void UpdateEnchantPackageIcon();
    void UpdateGemPackageIcon();
    void UpdateSpecialPriceShopButtonVisibility();
    void ApplySpecialPriceShopThemeIcon(SpecialPriceShopManager& shop);
    void SetEquipmentPackageIconVisible(bool isVisible);
    void SetRevivalPackageIconVisible(bool isVisible);
    void SetLimitedPackageIconVisible(bool isVisible);
    void SetGemPackageIconVisible(bool isVisible);
    // The position depends on which icons show, so this has to follow a visibility change and not
    // precede it. If the last visible icon hides, the column belongs at -495; if one of them shows
    // again, at 26.
    void UpdatePackageLayoutPosition();
    // The Start methods return at once and the Run methods below are the tasks themselves.
    // Starting through these keeps each loop tied to its own cancel source.
    void StartEquipmentPackageIconLoop();
    void StartRevivalPackageIconLoop();
    void StartLimitedPackageIconLoop();
    void StartEnchantPackageIconLoop();
    void StartGemPackageIconLoop();
    void StartSpecialPriceShopButtonLoop();
    // The token comes by value, so the task holds its own copy. A restart that replaces the stored
    // source does not change the token that the earlier run is watching.
    engine::Task<> RunEquipmentPackageIconLoop(engine::CancelToken token);
    engine::Task<> RunRevivalPackageIconLoop(engine::CancelToken token);
    engine::Task<> RunLimitedPackageIconLoop(engine::CancelToken token);
    engine::Task<> RunEnchantPackageIconLoop(engine::CancelToken token);
    engine::Task<> RunGemPackageIconLoop();
    engine::Task<> RunSpecialPriceShopButtonLoop(engine::CancelToken token);
    // The refresh comes in as a member pointer, so one loop body can serve several icons. A method
    // fits if it returns void and takes no argument, as UpdateRevivalPackageIcon does; those that
    // take a visibility flag do not.
    engine::Task<> RunUpdateFirstLoop(engine::CancelToken token, void (LobbyMainUI::*update)());
    // The pointer is unnamed and never read, so a null one does no harm here. The event only says
    // that something changed; the icon is then redrawn by the ordinary update. The revival handler
    // below works the same way.
    void OnEquipmentPackageChanged(const EquipmentPackageData*) { UpdateEquipmentPackageIcon(); }
    void OnRevivalPackageChanged(const RevivalPackageData*) { UpdateRevivalPackageIcon(); }
    void OnLimitedPackageStateChanged() { UpdateLimitedPackageIcon(); }
    void OnEquipmentPackageIconClicked();
    void OnRevivalPackageIconClicked();
    void OnLimitedPackageIconClicked();
    void OnEnchantPackageButtonClicked();
    void OnGemPackageIconClicked();
    void OnSpecialPriceShopButtonClicked();

    // ---- Beginner offer buttons (lobby_main_ui_beginner_offers.cpp)
    void SetupBeginnerOfferButtons();
    void RefreshFirstPurchaseButtonVisible();
    void RefreshNewbieButtonVisible();
    void OnFreeRewardClaimed(const FreeRewardEventData&) { RefreshFirstPurchaseButtonVisible(); }
    // A reward that becomes available refreshes both beginner buttons, whereas a claim, above,
    // refreshes only the first-purchase button.
    void OnFreeRewardAvailable(const FreeRewardEventData&) {
        RefreshFirstPurchaseButtonVisible();
        RefreshNewbieButtonVisible();
    }
    void OnFirstPurchaseButtonClicked();
    void OnNewbieButtonClicked();

    // These manager Refs are not in FIELDS, so the layout does not fill them and the screen has to
    // obtain them at run time. Code must allow for one that has not been found yet.
    engine::Ref<LobbyUIManager> _lobbyUIManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<TutorialManager> _tutorialManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    engine::Ref<GuideQuestManager> _guideQuestManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<EquipmentPackageManager> _equipmentPackageManager;
    engine::Ref<RevivalPackageManager> _revivalPackageManager;
    engine::Ref<LimitedPackageManager> _limitedPackageManager;
    engine::Ref<EnchantPackageManager> _enchantPackageManager;
    engine::Ref<GemPackageManager> _gemPackageManager;
    engine::Ref<SpecialPriceShopManager> _specialPriceShopManager;
    // Unlike the badges of the entry buttons, this one is private and absent from FIELDS, so it
    // cannot be wired in the layout.
    engine::Ref<RedDotComponent> _specialPriceShopRedDot;
    // One per offer loop, so that restarting one never stops another.
    using LoopSource = engine::Fresh<std::optional<engine::CancelSource>>;
    // Each optional starts empty, meaning that the loop has no cancel source yet. Check that it
    // holds one before cancelling, since reading an empty optional is undefined behaviour.
    LoopSource _equipmentPackageCts, _revivalPackageCts, _enchantPackageCts, _limitedPackageCts,
        _gemPackageCts, _specialPriceShopCts;
    EStageType _currentStageType = EStageType::Normal;
    // Type, index and id describe one selection and have to change together. If only the id moves,
    // the arrows and the tabs can work from a different stage than the one the panel names.
    int32_t _currentStageIndex = 0;
    int32_t _selectedStageID = 0;
    // Of these two flags only this one is visible outside, through IsInitialized. _isSetUp is for
    // the screen's own use, so the two must not be swapped for each other.
    bool _isInitialized = false;
    bool _isSetUp = false;

    bool _isTutorialActive = false;
    // None together with the false flag above is the resting state, so the screen starts out as if
    // no tutorial were active.
    ETutorialStep _currentTutorialStep = ETutorialStep::None;
    bool _isGameStarting = false;
    // Kept apart from _isGameStarting: a short block of the button can end while a start is still
    // waiting for the session check or for saving, and the reverse is possible too.
    bool _isGameStartButtonBlocked = false;
    bool _isCheckingGameStartGuide = false;
    // Goes with GAME_START_GUIDE_DELAY, which is 3, so a value of 2.5 is still short of the guide.
    // It has to return to zero before a new wait, or the next one would be cut short by the time
    // already counted.
    float _gameStartGuideTimer = 0;
};

}  // namespace cb
