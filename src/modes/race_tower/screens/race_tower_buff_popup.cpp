/*
 * Fills a card with one buff's texts and icon and can show how long the race's rank buff still
 * lasts. Opened takes the buff from parameter 0, passes it to the card component and reads the
 * expiry from the manager's buff service. An optional parameter 1 then decides whether the
 * countdown is visible. The popup borrows the buff through a plain pointer, which it drops on
 * hiding, on destruction and at the start of each opening.
 */
#include "modes/race_tower/screens/race_tower_buff_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "player/save/progress_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(RaceTowerBuffPopup);
REGISTER_COMPONENT(RaceTowerBuffInfoComponent);

std::string RaceTowerBuffInfoComponent::DescriptionOf(const RaceTowerBuffDataSO& buff) {
    std::string text = UIText::Get(buff.buffDescription);
    const std::string value = std::to_string(buff.value);
    // The texts write the placeholder with escaped braces; either form reads as the value.
    TextUtility::ReplaceAll(text, "{{value}}", value);
    // The doubled braces have to be replaced before this pass. In the other order a value of 15
    // would turn "{{value}}" into "{15}".
    TextUtility::ReplaceAll(text, "{value}", value);
    return text;
}

void RaceTowerBuffInfoComponent::SetBuffInfo(const RaceTowerBuffDataSO& buff) {
    if (_buffName) _buffName->SetText(UIText::Get(buff.buffName));
    if (_buffDesc) _buffDesc->SetText(DescriptionOf(buff));
    // The icon depends on the buff's race, not on the single buff.
    if (_buffIcon) _buffIcon->SetSprite(RaceTowerUtility::BuffIconPath(buff.targetUnitRace));
}

std::string RaceTowerBuffPopup::RemainingText(engine::TimeSpan left) {
    const int64_t ticks = std::max<int64_t>(0, left.Ticks());
    const engine::TimeSpan span(ticks);
    // Seconds are dropped, not rounded: 2 days, 3 hours, 59 minutes and 59 seconds gives 2, 3 and
    // 59.
    return UIText::Format("shop_countdown_days_hours_minutes",
                          {std::to_string(ticks / engine::TimeSpan::kTicksPerDay),
                           std::to_string(span.Hours()), std::to_string(span.Minutes())});
}

void RaceTowerBuffPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backGroundCloseButton) _backGroundCloseButton->OnClick(this, &RaceTowerBuffPopup::Hide);
}

void RaceTowerBuffPopup::OnDestroy() {
    if (_backGroundCloseButton) _backGroundCloseButton->onClick.DisconnectOwner(this);
    _buffData = nullptr;
}

void RaceTowerBuffPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // State from an earlier opening is cleared first, so an old buff or countdown cannot show
    // through.
    _buffData = nullptr;
    if (_disappearCount) _disappearCount->GetNode()->SetActive(false);
    // Get yields a pointer to the stored pointer, so a missing parameter and a null buff are
    // tested separately.
    const RaceTowerBuffDataSO* const* buff = params.Get<const RaceTowerBuffDataSO*>(0);
    if (buff && *buff) {
        _buffData = *buff;
        auto tower = Managers::Find<RaceTowerManager>();
        if (!tower) return;
        if (_buffCard) _buffCard->SetBuffInfo(*_buffData);
        RaceTowerBuffService& buffs = tower->BuffService();
        // The time comes from the rank buff held for this race, so the text is written only while
        // that one is active.
        if (buffs.IsRankBuffActive(_buffData->targetUnitRace) && _disappearCount) {
            const engine::DateTime expiry =
                UnpackDate(buffs.GetRankBuff(_buffData->targetUnitRace).buffExpireTime);
            _disappearCount->SetText(RemainingText(expiry - race_tower::Now()));
            _disappearCount->GetNode()->SetActive(true);
        }
    }
    // This comes last because it overrides the choice above: false hides even a running countdown.
    // Without the parameter the countdown shows only for an active rank buff.
    if (const bool* withTime = params.Get<bool>(1); withTime && _disappearCount)
        _disappearCount->GetNode()->SetActive(*withTime);
}

void RaceTowerBuffPopup::Hide() {
    _buffData = nullptr;
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

}  // namespace cb
