/*
 * Registers the popup of notable draws, its row and the showcase countdown, and gives the
 * countdown its behaviour. The countdown subscribes to the manager's remaining time when it
 * starts, writes the announced values as text and drops the subscription when it is destroyed.
 */
#include "events/half_anniversary/half_anniversary_reward_info.h"

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/time_span.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversaryRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
REGISTER_COMPONENT(HalfAnniversaryRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");
REGISTER_COMPONENT(HalfAnniversaryShowcaseContent);

void HalfAnniversaryShowcaseContent::Start() {
    _manager = Managers::Find<HalfAnniversaryManager>();
    if (!_manager || !_countdownText) return;
    _manager->OnRemainingTimeChanged.Connect(this, &HalfAnniversaryShowcaseContent::ShowRemaining);
    // The signal reports later changes, so the current value is written once here to fill the
    // label until the next one arrives.
    ShowRemaining(_manager->RemainingTime());
}

void HalfAnniversaryShowcaseContent::OnDestroy() {
    // Start may have found no manager, so the reference is tested first.
    if (_manager) _manager->OnRemainingTimeChanged.DisconnectOwner(this);
}

void HalfAnniversaryShowcaseContent::ShowRemaining(engine::TimeSpan remain) {
    if (_countdownText) _countdownText->SetText(TextUtility::FormatCountdown(remain));
}

}  // namespace cb
