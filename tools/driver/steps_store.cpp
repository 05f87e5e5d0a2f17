// Steps that steer the desktop store and read what the memberships grant: the store's answer to
// the next purchase, holding back what it tells the game (to kill the game between payment, grant
// and confirmation), settling a deferred payment, and checks of the orders and memberships. Also
// the chip boxes' rates and a drawn chip's popup, which no built screen opens yet, the looks of a
// pass reward cell, and a check that shares add up.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/shown_screen.h"
#include "driver/step_registry.h"
#include "engine/device/outside_world.h"
#include "engine/device/store_client.h"
#include "engine/scene/node.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_manager.h"
#include "meta/passes/reward_item_component.h"
#include "shop/gacha/screens/chip_detail_for_gacha_popup.h"
#include "shop/gacha/screens/gacha_probability_popup.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/built_on_demand.h"

namespace driver {

namespace {

using Decision = engine::DesktopStoreClient::Decision;

engine::DesktopStoreClient& DesktopStore() {
    auto* store = dynamic_cast<engine::DesktopStoreClient*>(&engine::OutsideWorld::Store());
    if (!store) throw StepFailed("the store is not the desktop store");
    return *store;
}

Decision ParseDecision(const std::string& word) {
    if (word == "succeed") return Decision::Succeed;
    if (word == "cancel") return Decision::Cancel;
    if (word == "fail") return Decision::Fail;
    if (word == "defer") return Decision::Defer;
    throw StepFailed("a store answer is succeed, cancel, fail or defer");
}

bool ParseYesNo(const std::string& word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    throw StepFailed("expected yes or no");
}

// store answer ANSWER: the next purchase is answered so, without the sheet.
// store decide ANSWER: answers the sheet that is open.
// store hold deliveries|confirmations|nothing: what the store keeps from the game from now on.
// store settle paid|refused: settles the oldest deferred payment.
// store pending N: the store holds N paid orders that the game has not confirmed.
void Store(Driver&, const StepArgs& args) {
    engine::DesktopStoreClient& store = DesktopStore();
    const std::string& verb = args[0];
    if (args.size() != 2) throw StepFailed("usage: store answer|decide|hold|settle|pending VALUE");
    if (verb == "answer") return store.AnswerNextPurchase(ParseDecision(args[1]));
    if (verb == "decide") {
        if (store.AwaitingProduct().empty()) throw StepFailed("no purchase waits on the sheet");
        return store.Decide(ParseDecision(args[1]));
    }
    if (verb == "hold") {
        store.HoldDeliveries(args[1] == "deliveries");
        store.HoldConfirmations(args[1] == "confirmations");
        if (args[1] != "deliveries" && args[1] != "confirmations" && args[1] != "nothing")
            throw StepFailed("store hold deliveries|confirmations|nothing");
        return;
    }
    if (verb == "settle") {
        if (!store.SettleDeferred(args[1] == "paid")) throw StepFailed("no deferred payment to settle");
        return;
    }
    if (verb == "pending") {
        const size_t wanted = static_cast<size_t>(ParseNumber(args[1]));
        if (store.PendingOrderCount() != wanted)
            throw StepFailed(fmt::format("the store holds {} unconfirmed orders, not {}",
                                         store.PendingOrderCount(), wanted));
        return;
    }
    throw StepFailed("usage: store answer|decide|hold|settle|pending VALUE");
}

cb::MembershipManager& Memberships() { return RunningService<cb::MembershipManager>("membership service"); }

int DaysLeft(cb::MembershipManager& membership, const std::string& productId) {
    auto clock = cb::Managers::Find<cb::ServerTimeManager>();
    if (!clock || !membership.IsMembershipActive(productId)) return 0;
    for (const auto& entry : membership.ActiveMemberships)
        if (entry.ProductId == productId)
            return static_cast<int>(std::ceil((entry.ExpirationTime - clock->NowUnscaled()).TotalDays()));
    return 0;
}

// membership days PRODUCT N (whole days left, rounded up); membership active PRODUCT yes|no; membership
// claimable PRODUCT yes|no; membership passtype N; membership speed yes|no (the faster battle speeds are
// unlocked); membership noads yes|no; membership purchases N (the purchase history holds N orders).
void Membership(Driver&, const StepArgs& args) {
    cb::MembershipManager& membership = Memberships();
    const std::string& what = args[0];
    if (what == "active" && args.size() == 3) {
        if (membership.IsMembershipActive(args[1]) != ParseYesNo(args[2]))
            throw StepFailed(
                fmt::format("{} is {}active", args[1], membership.IsMembershipActive(args[1]) ? "" : "not "));
        return;
    }
    if (what == "days" && args.size() == 3) {
        const int wanted = static_cast<int>(ParseNumber(args[2]));
        if (DaysLeft(membership, args[1]) != wanted)
            throw StepFailed(
                fmt::format("{} has {} days left, not {}", args[1], DaysLeft(membership, args[1]), wanted));
        return;
    }
    if (what == "claimable" && args.size() == 3) {
        if (membership.CanClaimDailyReward(args[1]) != ParseYesNo(args[2]))
            throw StepFailed(fmt::format("the reward of {} is {}claimable", args[1],
                                         membership.CanClaimDailyReward(args[1]) ? "" : "not "));
        return;
    }
    if (what == "passtype" && args.size() == 2) {
        const int32_t wanted = static_cast<int32_t>(ParseNumber(args[1]));
        if (membership.GetAppliedPassType() != wanted)
            throw StepFailed(
                fmt::format("the pass type is {}, not {}", membership.GetAppliedPassType(), wanted));
        return;
    }
    if (what == "speed" && args.size() == 2) {
        if (membership.HasSpeedUnlock() != ParseYesNo(args[1]))
            throw StepFailed("the battle speeds are not so");
        return;
    }
    if (what == "noads" && args.size() == 2) {
        if (membership.HasAdRemoval() != ParseYesNo(args[1]))
            throw StepFailed("the advert removal is not so");
        return;
    }
    if (what == "purchases" && args.size() == 2) {
        auto store = cb::Managers::Find<cb::IAPManager>();
        const int32_t count = store ? store->GetTotalPurchaseCount() : 0;
        if (count != static_cast<int32_t>(ParseNumber(args[1])))
            throw StepFailed(fmt::format("the purchase history holds {} orders", count));
        return;
    }
    throw StepFailed(
        "usage: membership days PRODUCT N | active|claimable PRODUCT yes|no | passtype N | speed|noads "
        "yes|no | purchases N");
}

// clear SCREEN/NAME: empties a text field, as a player who selects its text and deletes it.
void Clear(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    auto* field = node ? node->GetComponent<engine::TextInput>() : nullptr;
    if (!field) throw StepFailed(fmt::format("{} is no text field", args[0]));
    field->SetText("");
    driver.Frames(1);
}

// gacha rates rare|epic: the rates button of a chip box, as the gacha screen offers it.
// gacha chip ROW: a chip of that effect row shown on its own, as a drawn chip is.
void Gacha(Driver&, const StepArgs& args) {
    if (args[0] == "rates" && (args[1] == "rare" || args[1] == "epic"))
        return cb::GachaProbabilityPopup::ShowProbabilityPopup(args[1] == "rare" ? cb::EGachaType::Rare
                                                                                 : cb::EGachaType::Epic);
    if (args[0] == "chip") {
        auto chips = cb::Managers::Find<cb::ChipManager>();
        cb::ChipPtr chip =
            chips ? chips->CreateChipByID(static_cast<int32_t>(ParseNumber(args[1])), 1) : nullptr;
        if (!chip) throw StepFailed(fmt::format("no chip row {}", args[1]));
        auto ui = cb::UIManager::Find();
        if (!ui || !ui->Show<cb::ChipDetailForGachaPopup>({chip}))
            throw StepFailed("the chip popup did not open");
        return;
    }
    throw StepFailed("usage: gacha rates rare|epic | chip ROW");
}

// pass-cell SCREEN/NAME reached|locked claimed|open: a pass reward cell shows that state, as the
// owners without a pass record set it.
void PassCell(Driver& driver, const StepArgs& args) {
    auto* cell = driver.FindTarget(args[0])->GetComponentInChildren<cb::RewardItemComponent>(true);
    if (!cell) throw StepFailed(fmt::format("{} holds no pass reward cell", args[0]));
    if ((args[1] != "reached" && args[1] != "locked") || (args[2] != "claimed" && args[2] != "open"))
        throw StepFailed("usage: pass-cell SCREEN/NAME reached|locked claimed|open");
    cell->SetSingleTrackStatus(args[1] == "reached", args[2] == "claimed");
    driver.Frames(1);
}

// percent-total SCREEN/NAME TOTAL: the labels below the node that end in "%" (shown or folded
// away, built for the count when they wait) add up to TOTAL, give or take the rounding of each one
// to the decimals it shows.
void PercentTotal(Driver& driver, const StepArgs& args) {
    std::vector<engine::UiText*> labels;
    engine::Node* list = driver.FindTarget(args[0]);
    cb::BuiltOnDemand::BuildAllBelow(*list);
    list->GetComponentsInChildren<engine::UiText>(labels, true);
    double total = 0, slack = 0;
    int count = 0;
    for (const engine::UiText* label : labels) {
        std::string text = label->literal ? label->text : PlainText(label->text);
        if (text.size() < 2 || text.back() != '%') continue;
        double value = 0;
        const char* end = text.data() + text.size() - 1;
        if (std::from_chars(text.data(), end, value).ptr != end) continue;
        const size_t dot = text.find('.');
        const size_t decimals = dot == std::string::npos ? 0 : text.size() - 2 - dot;
        total += value;
        slack += 0.5 * std::pow(10.0, -static_cast<double>(decimals));
        ++count;
    }
    const double wanted = ParseNumber(args[1]);
    if (count == 0) throw StepFailed(fmt::format("{} shows no share", args[0]));
    if (std::fabs(total - wanted) > slack + 1e-9)
        throw StepFailed(
            fmt::format("the {} shares of {} add up to {:.4f}, not {}", count, args[0], total, wanted));
}

const StepRegistration kClear("clear", "clear SCREEN/NAME (a text field)", 1, 1, &Clear);
const StepRegistration kStore("store",
                              "store answer|decide succeed|cancel|fail|defer | hold "
                              "deliveries|confirmations|nothing | settle paid|refused | pending N",
                              2, 2, &Store);
const StepRegistration kGacha("gacha", "gacha rates rare|epic | chip ROW", 2, 2, &Gacha);
const StepRegistration kPassCell("pass-cell", "pass-cell SCREEN/NAME reached|locked claimed|open", 3, 3,
                                 &PassCell);
const StepRegistration kPercentTotal("percent-total", "percent-total SCREEN/NAME TOTAL", 2, 2, &PercentTotal);
const StepRegistration kMembership("membership",
                                   "membership days PRODUCT N | active|claimable PRODUCT yes|no | passtype N "
                                   "| speed|noads yes|no | purchases N",
                                   2, 3, &Membership);

}  // namespace

}  // namespace driver
