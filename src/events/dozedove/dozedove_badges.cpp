/*
 * Keeps the free-pick badge in step with the manager while the event runs, and otherwise clears
 * that badge and the event's root.
 */
#include "events/dozedove/dozedove_badges.h"

#include "core/managers/managers.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<DozedoveBadges> kDozedoveBadges("Dozedove");

constexpr const char* kRoot = "Lobby.Event.Dozedove";
constexpr const char* kFreeDraw = "Lobby.Event.Dozedove.FreeDraw";

}  // namespace

void DozedoveBadges::CheckAll() {
    auto dozedove = Managers::Find<EventDozedoveManager>();
    if (dozedove && IsRunning(EEventType::FindGoldenDozedove)) {
        SetActive(kFreeDraw, dozedove->CheckFreeDozedoveSelectable());
        return;
    }
    // A missing manager is treated like an event that is not running, so no stale badge stays lit.
    SetActive(kFreeDraw, false);
    SetActive(kRoot, false);
}

}  // namespace cb
