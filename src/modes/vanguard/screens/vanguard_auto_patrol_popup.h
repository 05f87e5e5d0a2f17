// The duel mode's idle rewards: the patrol time and what it has piled up (claimed here), the
// hourly rates of the player's tier, and the fast patrols that pay at once after an advert.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class InputDismissTooltip;
class VanguardManager;

class VanguardAutoPatrolPopup : public VanguardPopupBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _claimButton, _fastPatrolButton, _plusButton;
    engine::Ref<engine::UiText> _accumulatedTimeText, _claimLabel, _rateText1, _rateText2, _maxTimeText,
        _fastChargeText, _fastPatrolLabel, _tierNameText, _medalText;
    engine::Ref<engine::Node> _rewardContainer, _noRewardBox, _lockPanel;
    engine::TemplateRef _rewardTemplate;
    engine::Ref<InputDismissTooltip> _tooltip;
    engine::Ref<engine::UiImage> _tierBadge;
    // Each hourly rate's currency, beside its figure.
    engine::Ref<engine::UiImage> _rateIcon1, _rateIcon2;
    FIELDS(_closeButton, _backgroundButton, _claimButton, _fastPatrolButton, _plusButton,
           _accumulatedTimeText, _claimLabel, _rateText1, _rateText2, _maxTimeText, _fastChargeText,
           _fastPatrolLabel, _tierNameText, _medalText, _rewardContainer, _noRewardBox, _lockPanel,
           _rewardTemplate, _tooltip, _tierBadge, _rateIcon1, _rateIcon2)

    void Refresh();
    void OnClickClaim();
    void OnClickFastPatrol();
    void ShowChargeTooltip();
    // Whole total hours, then minutes and seconds: 25 hours read "25:00:00".
    static std::string Clock(int64_t ticks);

private:
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Update() override;
    void ClearRewards();
    std::string ChargeMessage();
    engine::Task<> FastPatrolAsync();
    engine::Task<bool> WatchAdAsync();

    engine::Ref<VanguardManager> _manager;
    std::vector<engine::Ref<engine::Node>> _rewardItems;
    bool _bound = false;
    bool _isExecutingFastPatrol = false;
};

}  // namespace cb
