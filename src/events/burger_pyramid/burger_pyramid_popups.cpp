/*
 * Registers the event's popups and their parts, gives the shared package, quest and pass popups
 * their settings, and runs the season's showcase. Each Settings method builds a function-local
 * static on its first call and returns the same object from then on. The showcase turns its
 * closing into something a coroutine can await: Opened makes a fresh completion source,
 * PlayAndWaitForCloseAsync awaits it, and Finish completes it from either Closed or OnDestroy.
 */
#include "events/burger_pyramid/burger_pyramid_popups.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(BurgerPyramidPackagePopup);
REGISTER_COMPONENT(BurgerPyramidPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);
REGISTER_SCREEN(BurgerPyramidQuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_COMPONENT(BurgerPyramidQuestItemUI, "_claimedBadge", "_rewardXPDisplay");
REGISTER_SCREEN(BurgerPyramidRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
REGISTER_COMPONENT(BurgerPyramidRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");
REGISTER_SCREEN(EventBurgerPyramidTutorialPopup);
REGISTER_SCREEN(BurgerPyramidPassPopup, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_COMPONENT(BurgerPyramidPassItemUI, EVENT_PASS_ITEM_OPTIONAL_PARTS);
REGISTER_COMPONENT(BurgerPyramidPassRewardItemUI, EVENT_PASS_REWARD_OPTIONAL_PARTS);

// The title shows as looked up, the slots fall back to English words, and only the tickets' change
// refreshes the strip.
const TicketPackagePopupSettings& BurgerPyramidPackagePopup::Settings() const {
    // The lambda runs once, on the first call, so the shared defaults can be adjusted and still
    // end up const. The reference returned stays valid for the rest of the program.
    static const TicketPackagePopupSettings settings = [] {
        TicketPackagePopupSettings s = TicketPackagePopupSettings::WithFallbacks(
            "burger_pyramid_package_name", ECurrencyType::BurgerPyramidCurrency,
            ECurrencyType::BurgerPyramidReward, "bp_package_shop_{0}", "Lobby.Event.BurgerPyramid.Shop");
        s.titleFallback.clear();
        s.slotTitleFallback = "Ticket Package";
        s.stripCurrencies = {ECurrencyType::BurgerPyramidCurrency};
        return s;
    }();
    return settings;
}

bool BurgerPyramidQuestPopup::FindManager() {
    // The base lookup has to come first: EventOwner() is dereferenced only once that has
    // succeeded. Outside the event's run this gives false even though the manager exists.
    return EventQuestPopupOf::FindManager() && EventOwner()->IsEventActive();
}

const EventQuestPopupSettings& BurgerPyramidQuestPopup::Settings() const {
    // Designated initialisers must follow the order in which the struct declares its fields.
    // nodeFormat is parentNode with one more segment, so the two paths have to change together.
    static const EventQuestPopupSettings settings{.titleKey = "burger_pyramid_quest_tab",
                                                  .titleFallback = "이벤트 퀘스트",
                                                  .claimedKey = "accepted",
                                                  .nodeFormat = "Lobby.Event.BurgerPyramid.Missions.{0}",
                                                  .parentNode = "Lobby.Event.BurgerPyramid.Missions",
                                                  .nodeName = "BurgerPyramidQuestClaimButton",
                                                  .rewardDescriptionKey = "bp_quest_reward",
                                                  .rewardDescriptionFallback = "BurgerPyramid 이벤트",
                                                  .requiresAtLeastOne = false};
    return settings;
}
// ---- the pass

// As the LuckyMinion pass's, but an empty pass reads its XP over 0.
const EventPassPopupSettings& BurgerPyramidPassPopup::Settings() const {
    static const EventPassPopupSettings settings{.levelLabelShowsXP = true,
                                                 .skipEmptyLevelZero = true,
                                                 .freeButtonShowsDetails = true,
                                                 .claimAllNode = "Lobby.Event.BurgerPyramid.Pass",
                                                 .emptyPassReadsZeroOverZero = false};
    return settings;
}

// ---- the showcase

REGISTER_SCREEN(BurgerPyramidShowcasePopup, "_backgroundCloseButton", "_nameText", "_descriptionText",
                "_floorInfoText");

void BurgerPyramidShowcasePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // All three buttons share one handler, and a layout may lack some of them. They are connected
    // with this popup as owner, which is what OnDestroy disconnects by.
    for (auto& button : {_closeButton, _backgroundCloseButton, _confirmButton})
        if (button) button->OnClick(this, &BurgerPyramidShowcasePopup::OnClickClose);
}

void BurgerPyramidShowcasePopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton, _confirmButton})
        if (button) button->onClick.DisconnectOwner(this);
    // A popup destroyed without passing through Closed would otherwise leave its waiter suspended
    // for good.
    Finish();
}

// The floor line names the top floor and the spins of the global guarantee, as fixed numbers.
void BurgerPyramidShowcasePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_nameText)
        _nameText->SetText(LocalizationManager::GetLocalizedText("skin_select_box_unit_transcend_name"));
    if (_descriptionText)
        _descriptionText->SetText(LocalizationManager::GetLocalizedText("burger_pyramid_showcase_desc"));
    if (_floorInfoText)
        _floorInfoText->SetText(LocalizationManager::GetLocalizedTextFormat(
            "burger_pyramid_showcase_floor_info", kTopFloor, kGlobalGuaranteeSpins));
    // Each opening needs a new source: one completed by an earlier closing would let the next wait
    // return at once.
    _closed.emplace();
}

void BurgerPyramidShowcasePopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Finish();
}

void BurgerPyramidShowcasePopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1.0f);
    // The click only asks for the popup to be hidden; completing the wait is left to Closed and
    // OnDestroy.
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void BurgerPyramidShowcasePopup::Finish() {
    // May run twice for one opening, from Closed and again from OnDestroy, hence TrySetResult,
    // which lets the second call pass. Before the first opening there is no source and nothing
    // happens.
    if (_closed) _closed->TrySetResult();
}

engine::Task<> BurgerPyramidShowcasePopup::PlayAndWaitForCloseAsync() {
    // Meant to be called after Opened, whose source it then shares. The source stays in place
    // after closing, already completed, so a late call returns without waiting.
    if (!_closed) _closed.emplace();
    co_await _closed->GetTask();
}

}  // namespace cb
