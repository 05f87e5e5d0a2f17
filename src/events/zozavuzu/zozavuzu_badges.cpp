/*
 * Sets the event's two lobby badges afresh from the manager's answers on every CheckAll, which the
 * event page also calls after a spin, a purchase or a gem claim.
 */
#include "events/zozavuzu/zozavuzu_badges.h"

#include "core/managers/managers.h"
#include "events/schedule/event_type.h"
#include "events/zozavuzu/zozavuzu_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<ZozavuzuBadges> kZozavuzuBadges("Zozavuzu");

constexpr const char* kRoot = "Lobby.Event.Zozavuzu";
constexpr const char* kSpin = "Lobby.Event.Zozavuzu.Spin";
constexpr const char* kDailyGem = "Lobby.Event.Zozavuzu.DailyGem";

}  // namespace

void ZozavuzuBadges::CheckAll() {
    constexpr Node kNodes[] = {
        {kRoot, "가랑비", kEvents},
        {kSpin, "가랑비 뽑기", kRoot},
        {kDailyGem, "가랑비 일일 젬", kRoot},
    };
    AddNodes(kNodes);
    auto event = Managers::Find<ZozavuzuManager>();
    // A missing manager makes this false, so the checks below short-circuit before they
    // dereference event.
    const bool running = event && IsRunning(EEventType::Zozavuzu);
    SetActive(kSpin, running && event->CanSpin());
    SetActive(kDailyGem, running && event->CanClaimDailyGem());
}

}  // namespace cb
