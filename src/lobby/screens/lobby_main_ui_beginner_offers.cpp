// The main screen's two beginner offers, the first-purchase benefit and the newbie packages. From
// the third game on each shows until it is used up; where its manager is missing it shows.
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/profile/player_data_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {
// Binds both offer buttons and shows or hides them by two facts: how many games the player has
// played and whether the offer is used up. Setup binds the presses, then runs each refresh once. A
// refresh asks the managers anew and writes the answer to the button's node, so it can be run
// again at any time. A press opens its screen by name without testing the offer again.
constexpr int32_t kBeginnerOfferFirstGame = 3;

// A count of 2 is still before the offers; 3 is not.
bool IsBeforeBeginnerOffers(const PlayerDataManager& player) {
    return player.TotalGamePlayCount < kBeginnerOfferFirstGame;
}
}  // namespace

void LobbyMainUI::SetupBeginnerOfferButtons() {
    BindButton(_firstPurchaseButton, &LobbyMainUI::OnFirstPurchaseButtonClicked);
    BindButton(_newbieButton, &LobbyMainUI::OnNewbieButtonClicked);
    RefreshFirstPurchaseButtonVisible();
    RefreshNewbieButtonVisible();
}

void LobbyMainUI::RefreshFirstPurchaseButtonVisible() {
    if (!_firstPurchaseButton) return;
    auto rewards = Managers::Find<FreeRewardManager>();
    auto player = Managers::Find<PlayerDataManager>();
    // The null tests must stay in front, since the later terms dereference both managers. With
    // both present, 2 games hide the button even while the benefit is unclaimed.
    const bool shown =
        !rewards || !player ||
        (!IsBeforeBeginnerOffers(*player) && !rewards->IsRewardClaimed(EFreeRewardId::FirstPurchaseBenefit));
    _firstPurchaseButton->GetNode()->SetActive(shown);
}

void LobbyMainUI::RefreshNewbieButtonVisible() {
    if (!_newbieButton) return;
    auto packages = Managers::Find<NewbiePackageManager>();
    auto player = Managers::Find<PlayerDataManager>();
    const bool shown =
        !packages || !player || (!IsBeforeBeginnerOffers(*player) && !packages->IsAllPackagesCompleted());
    _newbieButton->GetNode()->SetActive(shown);
}

void LobbyMainUI::OnFirstPurchaseButtonClicked() { ScreenRegistry::ShowByName("FirstPurchaseBenefitPopup"); }

void LobbyMainUI::OnNewbieButtonClicked() { ScreenRegistry::ShowByName("NewbiePackageUI"); }

}  // namespace cb
