// The Ark lobby's main panel: the next stage to play with its countdown, the Ark wallet and attack
// power, the five unit slots of the Ark team and the list of units to put in them, the owned
// modules, and the buttons that start the stage or open the Ark's other screens. Everything it
// shows and changes goes through the Ark manager.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
// Declarations are enough here, since the members hold these types through Ref; the .cpp includes
// the full headers.
class Button;
class Node;
class RectTransform;
class ScrollView;
class Sequence;
class Slider;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class ArkUnitSlotUI;
class RedDotComponent;
class TopCurrencyBoxComponent;
// Used in this header only by pointer or reference.
struct ArkStageRewardDataSO;
struct CurrencyChangedEventData;

// The panel holds three kinds of state: references and tuning values listed in FIELDS, the tweens
// now running, and the player's selection in the unit list. The manager reference stays empty
// until the first OpenPanel, and methods that need it test it, so a call made too early leaves the
// display as it was or clears it instead of crashing.
class ArkLobbyPanel : public engine::Component {
public:
    // Slot indices run from 0 to 4.
    static constexpr int32_t kSlotCount = 5;
    // The middle one of the five, counted from 0.
    static constexpr int32_t kHeroSlot = 2;
    // Serves both as the test and as the number in the refusal toast of the ranking button, so the
    // two cannot drift apart.
    static constexpr int32_t kRankingStage = 30;

    engine::Ref<engine::RectTransform> _topRectTransform, _bottomRectTransform;
    // Several of the names in this block also stand as strings in the REGISTER_COMPONENT call of
    // the .cpp, so a rename has to be made there and in FIELDS too.
    engine::Ref<engine::UiGroup> _topCanvasGroup, _bottomCanvasGroup;
    engine::Ref<engine::Node> _backgroundImage;
    engine::Ref<engine::UiImage> _arkImage;
    engine::Ref<engine::RectTransform> _arkCloseUpRectTransform;
    engine::Ref<engine::UiGroup> _arkCloseUpCanvasGroup;
    engine::Ref<engine::Node> _stageNameBox, _enemyBox, _stageInfoBox;
    engine::Ref<engine::UiGroup> _stageInfoBoxCanvasGroup, _enemyListCanvasGroup;
    engine::Ref<engine::RectTransform> _rewardListButtonRectTransform, _rightButtonBox, _leftButtonBox;
    engine::Ref<engine::UiGroup> _rewardListButtonCanvasGroup, _attackBoxCanvasGroup, _buttonBoxCanvasGroup;
    engine::Ref<engine::UiText> _stageNameText;
    engine::Ref<engine::UiImage> snakeHead;
    std::vector<engine::Ref<engine::UiImage>> snakeBodies;
    engine::Ref<engine::Slider> _subStageGaugeSlider;
    engine::Ref<engine::RectTransform> _mainStageGaugeImage;
    engine::Ref<engine::UiImage> _subRewardImage;
    engine::Ref<engine::UiText> _subRewardCountText;
    engine::Ref<engine::Button> _subRewardButton;
    engine::Ref<engine::Node> _buttonBox;
    engine::Ref<engine::Button> _attackPowerBox;
    engine::Ref<engine::UiText> _attackPowerText;
    // UpdateBadges only gives this dot its node id and never adds a missing one, unlike the
    // patrol, unit and shop dots below.
    engine::Ref<RedDotComponent> _attackPowerRedDot;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Node> _moduleIconContainer;
    // The name of the template from which UpdateModuleIcons makes one icon for each owned module.
    // If it is empty, that method returns before it touches the row.
    std::string _moduleIconTemplate = "ArkModuleIconSlot";
    // Shown only while the player owns no module.
    engine::Ref<engine::UiText> _moduleEmptyText;
    engine::Ref<engine::Button> _moduleListButton;
    engine::Ref<engine::UiText> _countdownText;
    engine::Ref<engine::Node> _slotBox, _equippedSlotContainer, _unitListBox, _unitListContainer;
    engine::Ref<engine::ScrollView> _unitListScrollRect;
    std::string _unitSlotTemplate = "ArkUnitSlotUI";
    // The position in this list is the slot index given to OnSlotEditButtonClicked, so the order
    // must match the order of the slots.
    std::vector<engine::Ref<engine::Button>> _slotEditButtons;
    // Two pairs, each bound to one action: either overlay scrolls the unit list up, and either
    // scroll-down button takes it back.
    engine::Ref<engine::Button> _slotEditOverlayButton, _slotEditOverlayButton2, _unitListScrollDownButton,
        _unitListScrollDownButton2;
    engine::Ref<engine::Node> _unitSelectionBox;
    engine::Ref<engine::Button> _unitSelectButton, _unitEditButton, _unitDeselectButton;
    engine::Ref<RedDotComponent> _unitEditButtonRedDot;
    // The start button is the only one of these that the refresh makes pressable or not; it
    // follows whether the current stage has a table row.
    engine::Ref<engine::Button> _startButton, _patrolButton, _unitButton, _shopButton, _arkInfoButton,
        _rankingButton, _stageInfoButton, _rewardListButton;
    // May be left empty: UpdateBadges then finds or adds the dot on the matching button and keeps
    // it here.
    engine::Ref<RedDotComponent> _patrolButtonRedDot, _unitButtonRedDot, _shopButtonRedDot;
    engine::Ref<engine::Button> _arkVvipPackageButton;
    engine::Ref<engine::Node> _arkVvipPackageIcon;
    // Default times, distances and scales for the panel's moves. They are listed in FIELDS with
    // the references, so a new one has to be added there as well.
    float _openFadeTime = 0.25f;
    float _openMoveYPosition = 120;
    float _boxfadeTime = 0.2f;
    float _scrollUpTime = 0.3f;
    float _arkfadeTime = 0.3f;
    float _arkScaleUpTime = 0.4f;
    float _unitListScrollDuration = 0.3f;
    float _stageNameMoveYPosition = 202;
    float _slotBoxMoveYPosition = 334;
    float _arkMoveYPosition = 74;
    float _arkCloseUpMoveYPosition = 265;
    float _arkImageCloseUpScale = 1.5f;
    float _arkCloseUpImageWideScale = 0.65f;
    FIELDS(_topRectTransform, _bottomRectTransform, _topCanvasGroup, _bottomCanvasGroup, _backgroundImage,
           _arkImage, _arkCloseUpRectTransform, _arkCloseUpCanvasGroup, _stageInfoBox,
           _stageInfoBoxCanvasGroup, _enemyListCanvasGroup, _rewardListButtonRectTransform, _rightButtonBox,
           _leftButtonBox, _rewardListButtonCanvasGroup, _attackBoxCanvasGroup, _buttonBoxCanvasGroup,
           _slotEditOverlayButton2, _unitListScrollDownButton2, _arkfadeTime, _arkScaleUpTime,
           _stageNameMoveYPosition, _arkMoveYPosition, _arkCloseUpMoveYPosition, _arkImageCloseUpScale,
           _arkCloseUpImageWideScale, _stageNameBox, _enemyBox, _stageNameText, snakeHead, snakeBodies,
           _subStageGaugeSlider, _mainStageGaugeImage, _subRewardImage, _subRewardCountText, _subRewardButton,
           _buttonBox, _attackPowerBox, _attackPowerText, _attackPowerRedDot, _topCurrencyBox,
           _moduleIconContainer, _moduleIconTemplate, _moduleEmptyText, _moduleListButton, _countdownText,
           _slotBox, _equippedSlotContainer, _unitListBox, _unitListContainer, _unitListScrollRect,
           _unitSlotTemplate, _slotEditButtons, _slotEditOverlayButton, _unitListScrollDownButton,
           _unitSelectionBox, _unitSelectButton, _unitEditButton, _unitDeselectButton, _unitEditButtonRedDot,
           _startButton, _patrolButton, _unitButton, _shopButton, _arkInfoButton, _rankingButton,
           _stageInfoButton, _rewardListButton, _patrolButtonRedDot, _unitButtonRedDot, _shopButtonRedDot,
           _arkVvipPackageButton, _arkVvipPackageIcon, _openFadeTime, _openMoveYPosition, _boxfadeTime,
           _scrollUpTime, _unitListScrollDuration, _slotBoxMoveYPosition)

    static constexpr const char* kVvipPopupDateKey = "ArkVvipPopupLastDate";

    // The entry point, which may be called again for each opening. With skipAnimation the panel
    // takes its open layout at once; otherwise it starts from the start layout and is animated.
    void OpenPanel(bool skipAnimation);
    // The VVIP package (ark_lobby_panel_vvip.cpp): its button shows while adverts are not removed,
    // and the offer opens by itself once a server day.
    void UpdateVvipIcon();
    void CheckAndShowArkVvipPackagePopup();
    // Narrower than Refresh: it redraws the stage, team, slot dots and start button without
    // replaying the opening or raising a popup.
    void RefreshAfterSkipPackage();
    void PlayPanelClose(std::function<void()> callback);
    // Stops the opening and view-switch sequences but not the unit list's own scroll, which
    // OnDisable stops.
    void CleanUp();
    void OpenUnitEditPopup();

    // ---- unit slots and the unit list ----
    void UpdateEquippedSlots();
    void UpdateUnitList();
    void RefreshUnlockableSlotRedDots();
    void RefreshAllSlots();
    void PlayUnitListScrollUp();
    void PlayUnitListScrollDown();
    // The index is the button's place in _slotEditButtons, counted from 0.
    void OnSlotEditButtonClicked(int32_t slotIndex);
    void OnUnitSelectClicked();
    void OnUnitDeselectClicked();
    void OnUnitEditClicked();
    void OnEquippedSlotClicked(ArkUnitSlotUI* slot);
    void OnUnitListSlotClicked(ArkUnitSlotUI* slot);
    // OnDisable sets this and the scroll flag back to false, so neither state outlives a closing
    // of the panel.
    bool IsUnitListOpen() const { return _isUnitListOpen; }
    bool IsScrollAnimating() const { return _isScrollAnimating; }
    // Before any selection this is -1, which is no valid slot; test it before using it as an
    // index.
    int32_t SelectedSlotIndex() const { return _selectedSlotIndex; }
    // The unit type as a plain integer, the form in which OpenUnitEditPopup passes it on.
    int32_t SelectedUnitType() const { return _selectedUnitType; }

private:
    // Does nothing but refresh the countdown.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // Private, since it relies on the manager that OpenPanel has looked up.
    void Refresh();
    void RefreshStageAndTeam();
    void SetupButtons();
    void UpdateCurrencyBox();
    void UpdateAttackPower();
    void UpdateStageName();
    void UpdateEnemyPreview();
    // The stage id is taken by value, so it stays valid while the task is suspended.
    engine::Task<> UpdateLobbySnakeIcons(int32_t stageId);
    engine::Task<std::string> GetSnakeIDsAsync(int32_t stageId);
    void UpdateStageRewardUI();
    void UpdateNextRewardDisplay(const ArkStageRewardDataSO* milestone);
    void OpenNextRewardDetailPopup();
    const ArkStageRewardDataSO* NextMilestone() const;
    void UpdateModuleIcons();
    void UpdateBadges();
    void UpdateStartButtonState();
    // Called from both Refresh and Update, so the text is right at once on opening and does not
    // wait for the next frame.
    void UpdateCountdown();
    // ---- the opening and closing moves and the view switch (ark_lobby_panel_moves.cpp) ----
    void CacheRestPositions();
    void ApplyStartLayout();
    void ApplyOpenLayout();
    void PlayOpenAnimation();
    void ShowUnitListParts(bool shown);
    void OnStartButtonClicked();
    void OnRankingButtonClicked();
    void CheckAndShowPatrolRewards();
    // Acts on ArkGold alone; the data is only read during the call and not kept.
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    // Redraws the module row and the attack power together.
    void OnModuleStatusChanged();
    // Takes no argument, so it can serve activation and expiry alike and has to look up the
    // present state itself.
    void OnMembershipStatusChanged();
    void OnStatUpgraded();
    // For screens that need no parameters; those that do, such as the stage info popup, go to
    // ScreenRegistry directly.
    void OpenScreen(const char* name);

    void EnsureEquippedSlotEntries();
    int32_t GetEquippedCardCount(int32_t unitType) const;
    void TryUnlockSlot(int32_t slotIndex);
    void ShowUnitSelectionBox(engine::Node* anchor, bool showSelect, bool showEdit, bool showDetach);
    void ResetUnitSelectionBoxParent();
    void ClearSelectionState();
    void AdjustUnitListScrollPosition(engine::Node* entry);
    // Both numbers are copied into the task, so a later change of the selection does not alter
    // what it was started with.
    engine::Task<> ApplySelectionBoxToSlotAsync(int32_t slotIndex, int32_t unitType);
    void SetSlotEditOverlayActive(bool active);
    void RefreshOpenUnitEditPopup();
    ArkUnitSlotUI* SlotWidget(int32_t slotIndex) const;

    // Empty until the first OpenPanel, then reused by later openings.
    engine::Ref<ArkManager> _arkManager;
    // Kept so that CleanUp can stop them; both are empty until a move has been played.
    engine::Ref<engine::Sequence> _openSequence, _scrollUpSequence;
    // Held apart from the sequences because OnDisable, not CleanUp, stops it.
    engine::Ref<engine::Tween> _unitListScrollTweener;
    engine::Ref<engine::Node> _unitSelectionBoxRoot;
    bool _isCachePosition = false;
    float _stageNameDefaultYPosition = 0, _stageInfoBoxDefaultYPosition = 0,
          _rewardListButtonDefaultYPosition = 0;
    float _rightButtonDefaultXPosition = 0, _leftButtonDefaultXPosition = 0;
    float _slotBoxDefaultYPosition = 0, _arkDefaultYPosition = 0, _arkCloseUpDefaultYPosition = 0;
    bool _isUnitListOpen = false;
    bool _isScrollAnimating = false;
    // Starts at -1 because 0 is a real slot.
    int32_t _selectedSlotIndex = -1;
    // Held as a number, so this header does not need the enum's definition.
    int32_t _selectedUnitType = 0;
    bool _isSelectUnit = false;
    // Uses the same -1 for no slot.
    int32_t _pendingDetachSlotIndex = -1;
};

}  // namespace cb
