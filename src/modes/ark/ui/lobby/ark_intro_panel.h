// The first panel of the Ark for a player not yet in this season's lobby, outside the season, or
// just back from the last season's claim: the countdown to the season's start or end, what its
// stage milestones pay in all, and the units and modules banned this season, with the rules and
// the milestone list one tap away. Whether the player may enter is the lobby screen's to decide.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class ItemDisplayComponent;
struct ArkStageRewardDataSO;

class ArkIntroPanel : public engine::Component {
public:
    engine::Ref<engine::Button> _arkInfoButton, _rewardListButton;
    engine::Ref<engine::UiText> _countdownText;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplayComponent;
    engine::Ref<engine::Node> _bannedUnitsContainer, _bannedModulesContainer;
    engine::Ref<engine::UiGroup> _bannedUnitsCanvasGroup, _bannedModulesCanvasGroup;
    engine::Ref<engine::Node> _noBannedUnitsNote, _noBannedModulesNote;
    int32_t _openUIActiveDelay = 0;
    FIELDS(_arkInfoButton, _rewardListButton, _countdownText, _itemDisplayComponent, _bannedUnitsContainer,
           _bannedModulesContainer, _bannedUnitsCanvasGroup, _bannedModulesCanvasGroup, _noBannedUnitsNote,
           _noBannedModulesNote, _openUIActiveDelay)

    void OpenPanel(const std::vector<std::string>& bannedUnits, const std::vector<int32_t>& bannedModuleIds);
    void OpenPanel() { OpenPanel({}, {}); }

    // Every milestone's amount summed by currency, in the order each currency first comes, without
    // the refining currency and the season token.
    static std::vector<std::pair<ECurrencyType, int32_t>> SumMilestoneRewards(
        const std::vector<const ArkStageRewardDataSO*>& milestones);

private:
    void Update() override;
    void SetupButtons();
    void SetupRewardDisplay();
    void SetupBannedUnits();
    void SetupBannedModules();
    engine::Task<> ShowAfterDelayAsync();
    void OpenRulePopup();
    void OpenRewardListPopup();

    engine::Ref<ArkManager> _arkManager;
    std::vector<std::string> _currentBannedUnits;
    std::vector<int32_t> _currentBannedModuleIds;
    int64_t _lastCountdownSeconds = -1;
};

}  // namespace cb
