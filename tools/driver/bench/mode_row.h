// The memory measure's row of battles, going round the game's modes as a player would: a normal
// stage, an elite one, each dungeon, the tower, the punch king, the Ark, a duel and a guild raid.
#pragma once
#include <cstddef>

#include "driver/driver.h"

namespace driver {

// The late account made ready for every mode of the row: a day that runs the duel, a guild to
// raid with, the duel's first entry behind it.
void PrepareTheModeRow(Driver& driver);
// The row's battle of that number (from 0, going round the modes): it starts, runs three seconds
// and the game goes back to the lobby, whose arrival popups are closed.
void PlayRowBattle(Driver& driver, size_t number);
// The battles of one round of the modes.
size_t ModesInTheRow();
// A popup the lobby put up by itself goes, so that nothing stands in front of the next screen.
void CloseStrayPopups(Driver& driver);

}  // namespace driver
