// The race tower's goals: one tab a race, each listing that tower's floor goals and the goals of
// all five towers at once, the claimable first. A goal is claimed one at a time or all together.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/race_tower/race_tower_services.h"
#include "modes/race_tower/race_tower_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class RaceTowerAchieveService;
class RaceTowerManager;

// One goal's row. It displays what Setup gives it and reports a click through the callback; it
// does not claim anything itself, so the popup decides what a click leads to.
class RaceTowerAchieveItemUI : public engine::Component {
public:
    using ClaimAction = std::function<void(const RaceTowerAchieveDataSO&)>;

    // Setup tests each of these references before use, so a template may leave some of them out.
    engine::Ref<engine::UiText> _conditionText, _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _rewardItem;
    engine::Ref<engine::Node> _claimedOverlay, _checkMark;
    engine::Ref<engine::Button> _claimButton;
    FIELDS(_conditionText, _progressText, _progressSlider, _rewardItem, _claimedOverlay, _checkMark,
           _claimButton)

    void Setup(const RaceTowerAchieveDataSO& row, int32_t currentStageId, bool claimed, ClaimAction onClaim);
    void OnClickClaim();
    // Holds a default row until Setup has run.
    const RaceTowerAchieveDataSO& Data() const { return _data; }

private:
    void Awake() override;
    void OnDestroy() override;

    RaceTowerAchieveDataSO _data;
    // An empty callback is allowed; the click then only makes its sound.
    ClaimAction _onClaim;
};

// The popup owns the list of rows and the choice of race. It builds rows on opening, on a tab
// change and after a claim, and destroys them on closing.
class RaceTowerAchievePopup : public UIBase {
public:
    static constexpr const char* KEY_ACHIEVE_TITLE = "race_tower_achieve_title";
    static constexpr const char* KEY_ACHIEVE_REWARD_TITLE = "race_tower_achieve_reward_title";
    // The template from which BuildList makes each row.
    static constexpr const char* kItemTemplate = "RaceTowerAchieveItemUI";

    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _claimAllButton;
    // The order matters: the button at index i selects race i of RaceTowerUtility::AllRaceTypes.
    // Null entries are skipped, and buttons past the end of the races get no handler.
    std::vector<engine::Ref<engine::Button>> _raceTabButtons;
    std::vector<engine::Ref<engine::UiImage>> _raceTabImages;
    // Sprites that RefreshTabs passes on for painting the chosen tab and the others.
    std::string _selectedSprite, _unselectedSprite;
    FIELDS(_contentRoot, _scrollRect, _titleText, _closeButton, _claimAllButton, _raceTabButtons,
           _raceTabImages, _selectedSprite, _unselectedSprite)

    // Claimable first, then not yet reached, then claimed.
    static int32_t GetSortPriority(const RaceTowerAchieveDataSO& row, const RaceTowerAchieveService& service);

    void OnRaceTabClicked(EUnitRaceType race);
    void OnItemClaim(const RaceTowerAchieveDataSO& row);
    void OnClickClaimAll();
    void OnClickClose();
    EUnitRaceType CurrentRaceType() const { return _currentRaceType; }
    // The content changes with each rebuild, so do not hold on to the rows across a tab change, a
    // claim or closing.
    const std::vector<engine::Ref<RaceTowerAchieveItemUI>>& Items() const { return _itemInstances; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void RefreshTabs();
    void BuildList();
    void ClearItems();
    // Both claim tasks are started and forgotten, so they check for themselves that the popup
    // still exists after waiting.
    engine::Task<> ClaimOneAsync(RaceTowerAchieveDataSO row);
    engine::Task<> ClaimAllAsync();
    void AfterClaim(const RaceTowerRewardMap& granted);

    engine::Ref<RaceTowerManager> _manager;
    // Just a starting value: Opened sets the race anew each time.
    EUnitRaceType _currentRaceType = EUnitRaceType::Human;
    std::vector<engine::Ref<RaceTowerAchieveItemUI>> _itemInstances;
};

}  // namespace cb
