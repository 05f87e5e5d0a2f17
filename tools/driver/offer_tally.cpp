/*
 * Keeps one running count for the whole process, raised by two handlers that listen to the game's
 * events. Start has to come before the battle to be counted, since Count only reads the number.
 */
#include "driver/offer_tally.h"

#include "battle/flow/level/level_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"

namespace driver::OfferTally {

namespace {

int32_t offers = 0;

void OnLevelUp(const cb::LevelUpEventData&) { ++offers; }
void OnCardSelectionRequired(const cb::CardSelectionEventData&) { ++offers; }

}  // namespace

void Start() {
    // Taken off first, so that a second Start does not subscribe a handler on top of itself.
    cb::EventManager::Unsubscribe<cb::LevelUpEventData>(cb::GameEventType::LevelUp, &OnLevelUp);
    cb::EventManager::Unsubscribe<cb::CardSelectionEventData>(cb::GameEventType::CardSelectionRequired,
                                                              &OnCardSelectionRequired);
    cb::EventManager::Subscribe<cb::LevelUpEventData>(cb::GameEventType::LevelUp, &OnLevelUp);
    cb::EventManager::Subscribe<cb::CardSelectionEventData>(cb::GameEventType::CardSelectionRequired,
                                                            &OnCardSelectionRequired);
    offers = 0;
}

int32_t Count() { return offers; }

}  // namespace driver::OfferTally
