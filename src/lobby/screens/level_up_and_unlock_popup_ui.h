// The popup that greets the player back in the lobby after level-ups and unit unlocks: a level-up
// page (old and new level, the rewards of the levels gained), then one page per unlocked unit.
// Each confirmation turns the page; the last one closes the popup. The tab bar is locked while
// it is open.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "player/profile/player_save_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class LevelUpAndUnlockPopupUI : public UIBase {
public:
    // The mode chooses which container is shown and how a confirmation is read: only UnitUnlock
    // steps through several units before the page ends.
    enum class PopupMode { LevelUp = 0, UnitUnlock = 1 };
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    using Action = std::function<void()>;

    // Real time in milliseconds between closing and the guide check: half a second.
    static constexpr int32_t kTutorialCheckDelayMs = 500;
    // The lowest player level that passes the check; level 5 itself is enough.
    static constexpr int32_t kPatrolGuideLevel = 5;
    static constexpr int32_t kPatrolGuideBlock = 4;

    // One waiting page. Only the data of its own mode is filled by the two makers; the rest stays
    // empty.
    struct PopupData {
        PopupMode mode = PopupMode::LevelUp;
        std::optional<LevelUpRecord> levelUpRecord;
        Rewards rewards;
        std::vector<EUnitType> unlockedUnits;
        // Becomes the popup's callback when the page is shown, replacing the one before; it may be
        // empty.
        Action onClose;
        // Decides whether closing after this page runs the guide check.
        bool isLast = false;
        static PopupData CreateLevelUp(LevelUpRecord record, Rewards rewards, Action onClose, bool isLast);
        static PopupData CreateUnitUnlock(std::vector<EUnitType> units, Action onClose, bool isLast);
    };

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _popupCanvasGroup, _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton, _confirmButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _levelUpContainer;
    engine::Ref<engine::UiText> _previousLevelText, _currentLevelText;
    engine::Ref<engine::Node> _rewardsContainer;
    // Cloned once per reward and never shown itself.
    engine::Ref<engine::Node> _rewardItemTemplate;
    engine::Ref<engine::Node> _unitUnlockContainer;
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiText> _unitNameText;
    // In seconds, as are the hide duration and the tweens they feed; both are listed in FIELDS, so
    // stored data may replace the defaults.
    float _showDuration = 0.3f;
    float _hideDuration = 0.2f;
    FIELDS(_popupContainer, _popupCanvasGroup, _backgroundCanvasGroup, _backgroundButton, _confirmButton,
           _titleText, _levelUpContainer, _previousLevelText, _currentLevelText, _rewardsContainer,
           _rewardItemTemplate, _unitUnlockContainer, _unitIcon, _unitNameText, _showDuration, _hideDuration)

    void ShowLevelUp(LevelUpRecord levelUpRecord, Rewards rewards, Action onClose,
                     bool hasFollowUpUnlockPopup);
    // Shows the units without the queue; the callback runs once, after the last unit is confirmed
    // and the popup hidden.
    void ShowUnitUnlock(std::vector<EUnitType> unlockedUnits, Action onClose);
    void ShowContinuousPopups(std::optional<LevelUpRecord> levelUpRecord, Rewards rewards,
                              std::vector<EUnitType> unlockedUnits, Action onAllClose);
    void OnConfirmButtonClicked();
    // Does nothing outside UnitUnlock mode or with no units.
    void ShowNextUnitUnlock();
    void ProcessNextPopup();
    void ClosePopup();
    void CheckAndStartTutorialOnClose();
    void ProcessOpenParameters(const UIParams&) {}
    // The raw name from the unit's data, not yet translated; ShownUnitName is the one to display.
    static std::string GetUnitNameFromData(EUnitType unit);
    static std::string ShownUnitName(EUnitType unit);
    static std::string GetDefaultUnitName(EUnitType unit);

    PopupMode CurrentMode() const { return _currentMode; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Switches touch for the panel's group only.
    void SetBodyInput(bool on);
    void PlayShowAnimation();
    void UpdateUnitUnlockUI();
    void UpdateLevelUpUI();
    void ClearRewardCells();
    engine::Task<> DelayedTutorialCheckAsync();
    void KillAnimation();

    PopupMode _currentMode = PopupMode::LevelUp;
    // Empty until a level-up page is shown; the level texts are then left alone.
    std::optional<LevelUpRecord> _levelUpRecord;
    Rewards _levelUpRewards;
    std::vector<EUnitType> _unlockedUnits;
    // Position in _unlockedUnits; set to 0 whenever a new list is taken over.
    size_t _currentUnlockIndex = 0;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplayComponents;
    // The show or hide animation in progress, one at a time.
    engine::Ref<engine::Sequence> _animationSequence;
    // Emptied before it is called, so it runs at most once per closing.
    Action _onCloseCallback;
    bool _shouldCheckTutorialOnClose = true;
    std::deque<PopupData> _popupQueue;
    // True while pages come from _popupQueue; a confirmation then asks the queue before closing.
    bool _isProcessingQueue = false;
};

}  // namespace cb
