/*
 * Fills the small views around the board from the manager's tables and switches their lights. The
 * slot and the wins popup each look the manager up and keep the reference, while the three lights
 * of a slot share one helper that creates a light on demand and reuses it afterwards.
 */
#include "events/dozedove/dozedove_popups.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(EventDozedoveRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
REGISTER_SCREEN(EventDozedoveTutorialPopup);
REGISTER_COMPONENT(DozedoveEventRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");
REGISTER_COMPONENT(DozedoveRewardItemSlot, "_cover", "_receiveCover", "_neonEffectTemplate",
                   "_selectEffectTemplate", "_finalSelectEffectTemplate");

void dozedove::ToggleEffect(engine::Node* owner, engine::Ref<engine::Node>& effect,
                            const engine::TemplateRef& effectTemplate, const char* sound, bool isActive) {
    // The first call makes the node even when it is a call to switch off, so the new light is then
    // set inactive rather than left as its template has it.
    if (!effect) {
        if (effectTemplate.Empty() || !owner) return;
        effect = engine::Ref<engine::Node>(effectTemplate.Instantiate(owner));
        if (!effect) return;
    }
    // The sound plays for each call that switches on, also when the light is already lit.
    if (isActive) AudioUtils::PlaySFX(sound, 1).Forget();
    effect->SetActive(isActive);
}

// ---------------------------------------------------------------- the notable wins

void EventDozedoveRewardInfoListPopup::Opened(const UIParams& params) {
    // The lookup must come before the base call, because HasManager and List read this reference.
    if (!_manager) _manager = Managers::Find<EventDozedoveManager>();
    NotableWinsPopup::Opened(params);
}

// Needs _manager to be set, since it is read without a check here. The rows are copied, so a later
// fetch that replaces the manager's list leaves these untouched.
std::vector<DrawRecordListItem> EventDozedoveRewardInfoListPopup::List() const {
    const auto& list = _manager->RareRewardInfoList;
    return {list.begin(), list.end()};
}

// ---------------------------------------------------------------- a rare slot

void DozedoveRewardItemSlot::OnEnable() {
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
}

void DozedoveRewardItemSlot::SetSlot(int32_t rewardIndex, bool canReward) {
    _canReward = canReward;
    // Repeated here so that a slot can be filled before OnEnable has found the manager.
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
    // A position outside the rare rows gives currency type None and a count of 0 instead of
    // reading past the list.
    if (_itemDisplay && _eventDozedoveManager)
        _itemDisplay->SetupItem(_eventDozedoveManager->GetRareRewardCurrencyType(rewardIndex),
                                _eventDozedoveManager->GetDozedoveEventRareRweardCount(rewardIndex));
    if (_cover) _cover->SetActive(canReward);
    if (_receiveCover) _receiveCover->SetActive(!canReward);
}

void DozedoveRewardItemSlot::SetNeonEffectActive(bool isActive) {
    dozedove::ToggleEffect(GetNode(), _neonEffect, _neonEffectTemplate, kSelectSound, isActive);
}
void DozedoveRewardItemSlot::SetSelectEffectActive(bool isActive) {
    dozedove::ToggleEffect(GetNode(), _selectEffect, _selectEffectTemplate, kSelectSound, isActive);
}
void DozedoveRewardItemSlot::SetFinalSelectEffectActive(bool isActive) {
    dozedove::ToggleEffect(GetNode(), _finalSelectEffect, _finalSelectEffectTemplate, kFinalSelectSound,
                           isActive);
}

}  // namespace cb
