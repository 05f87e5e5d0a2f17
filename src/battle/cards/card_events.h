// What the card service queues and what it hands out: one pending selection, the offer that the
// card selection screens open with, and the two payloads it publishes on the event bus. The service
// keeps one instance of each payload and overwrites it on the next use: a screen or listener that
// needs a value after the call copies it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"
#include "boot/scenes/game_mode_type.h"
#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"

namespace cb {

struct CardDataSO;
struct EliteRewardDataSO;
class UnitController;

// One pending card selection of the queue.
struct CardSelectionRequest {
    int32_t PlayerLevel = 0;
    bool IsBossLevelUp = false;  // normal requests: the offer's boss flag
    bool IsEliteRequest = false;
    bool IsBossKill = false;  // elite requests: it came from a boss kill
    GameModeType GameMode = GameModeType::Standard;
    engine::DateTime RequestTime;
    int32_t ForceCardCount = 0;  // lucky offers: cards to force, 0 for none

    CardSelectionRequest(int32_t playerLevel, bool isBossLevelUp);
    CardSelectionRequest(int32_t playerLevel, bool isBossLevelUp, bool isEliteRequest, bool isBossKill,
                         int32_t forceCardCount);
};

// The single open parameter of the card selection screens. A normal offer carries its cards; an
// elite or lucky offer carries none and the setting that says how many face-down cards to show.
struct CardChoicesEventData : Stamped {
    std::vector<const CardDataSO*> Choices;
    int32_t ChoiceCount = 0;
    bool IsEliteSelection = false;
    const EliteRewardDataSO* EliteSettings = nullptr;
    bool IsBossKill = false;
    int32_t ForceCardCount = 0;
};

// CardSelected (43): a card was acquired.
struct CardSelectedEventData : Stamped {
    const CardDataSO* SelectedCard = nullptr;
    int32_t ChoiceIndex = -1;
    EUnitType TargetUnit = EUnitType::Marine;
    int32_t TargetSlotIndex = -1;
};

// CardEffectApplied (44): a card's effects were handed to its unit, or its unit was placed.
struct CardEffectEventData : Stamped {
    int32_t CardID = 0;
    ECardType CardType = ECardType::Spawn;
    ECardEffectType EffectType = ECardEffectType::CommonIncreaseDamage;
    engine::Ref<cb::UnitController> TargetUnit;
    bool EffectApplied = false;
    std::string EffectDescription;
};

}  // namespace cb
