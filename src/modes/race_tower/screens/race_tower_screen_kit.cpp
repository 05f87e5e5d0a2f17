/*
 * Small helpers for the race tower's screens that put up with absent pieces: a missing button,
 * node, image or UI manager makes a call skip that part instead of failing. The tab helpers pair
 * the tab at index i with entry i of RaceTowerUtility::AllRaceTypes, so a layout has to list its
 * tabs in that order.
 */
#include "modes/race_tower/screens/race_tower_screen_kit.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "modes/race_tower/race_tower_utility.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb::race_tower_screens {

void Close(UIBase* screen) {
    if (auto screens = UIManager::Find()) screens->Hide(screen);
}

void Unhook(std::initializer_list<engine::Button*> buttons, const engine::Object* owner) {
    for (engine::Button* button : buttons)
        if (button) button->onClick.DisconnectOwner(owner);
}

void Unhook(const std::vector<engine::Ref<engine::Button>>& buttons, const engine::Object* owner) {
    for (const auto& button : buttons)
        if (button) button->onClick.DisconnectOwner(owner);
}

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

void PaintRaceTabs(const std::vector<engine::Ref<engine::UiImage>>& images, EUnitRaceType current,
                   std::string_view selectedSprite, std::string_view unselectedSprite) {
    // The shorter of the two lists ends the loop, so surplus images keep their sprite and surplus
    // races are ignored.
    const auto& races = RaceTowerUtility::AllRaceTypes;
    for (size_t i = 0; i < images.size() && i < races.size(); ++i)
        if (images[i]) images[i]->SetSprite(races[i] == current ? selectedSprite : unselectedSprite);
}

void BindRaceTabBadges(const std::vector<engine::Ref<engine::Button>>& buttons, std::string_view prefix) {
    const auto& races = RaceTowerUtility::AllRaceTypes;
    for (size_t i = 0; i < buttons.size() && i < races.size(); ++i) {
        if (!buttons[i]) continue;
        // The badge component is added on demand, so a tab button needs none in its layout.
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(buttons[i]->GetNode()))
            badge->SetNodeID(std::string(prefix) + std::string(engine::EnumName(races[i])));
    }
}

void ShowGranted(const RaceTowerRewardMap& granted, std::string title, std::string description) {
    // Tested before the popup is asked for, so that an empty grant never opens a blank popup.
    if (granted.empty()) return;
    auto screens = UIManager::Find();
    if (!screens) return;
    auto* popup = screens->Show<RewardClaimPopupUI>();
    if (!popup) return;
    RewardClaimPopupUI::Rewards rewards;
    // Copied entry by entry into the popup's own reward type.
    for (const auto& [type, amount] : granted) rewards[type] = amount;
    popup->ShowAlreadyClaimedRewards(rewards, std::move(title), std::move(description), {});
}

}  // namespace cb::race_tower_screens
