// What the battle measures share: a battle's slots filled and every card taken, everything on the
// field made to outlast the units' fire, and its frames timed on one core.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/shared_enums.h"
#include "driver/bench/machine_state.h"
#include "driver/driver.h"

namespace driver {

// Health that the units cannot take in the time measured.
inline constexpr float kSturdyHealth = 1e12f;
// The frames timed in each stretch.
inline constexpr int kTimedFrames = 400;

// Every slot holds a unit: the loadout's, then fillers of kinds not yet on the field; the kinds on
// the field.
std::vector<cb::EUnitType> FillTheSlots(Driver& driver);
// Every card of each unit, drawn from the game's own offers so that each comes when its road
// allows it (a promotion when one is due), and taken as a picked card is taken.
void TakeEveryCard(Driver& driver, const std::vector<cb::EUnitType>& units);
// Every enemy, and the bunker, outlives what the battle throws at it while it is timed.
void MakeEverythingSturdy();
// The update and the draw lists share one core, as on a phone whose other cores draw.
void StayOnThisCore();

struct FrameTimes {
    double meanMs = 0;
    double p99Ms = 0;
    // The frames' own: the update and the draw lists on this thread. The process's other threads
    // (the local server answering the battle's saves, the worker, sound) are counted apart.
    double allocationsPerFrame = 0;
    uint64_t otherThreadsAllocations = 0;
    std::string threadUse;  // whether the frames had their core to themselves
};

// Under callgrind started with its counting off (docs/performance.md), each call's frames are
// counted and written out as a dump of their own; elsewhere the requests do nothing.
FrameTimes TimeFrames(Driver& driver, int count);
// The battle at the bench's speed, its frames listed for drawing but not drawn, on this core: 30
// frames settle, then kTimedFrames are timed and what the machine did meanwhile is said on standard error
// under `what`. The renderer is left not drawing.
FrameTimes TimeTheBattle(Driver& driver, std::string_view what);
// The game's work in the timed frames is the same from run to run; their time is not when the
// machine was busy or slow meanwhile (docs/performance.md).
void SayWhatTheMachineDid(std::string_view frames, const FrameTimes& times, const MachineSpeed& before,
                          const MachineSpeed& after);

}  // namespace driver
