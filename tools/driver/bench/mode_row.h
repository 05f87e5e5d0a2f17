// The memory measure's row of battles, going round the game's modes as a player would: a normal
// stage, an elite one, each dungeon, the tower, the punch king, the Ark, a duel and a guild raid.
#pragma once
#include <cstddef>
#include <string_view>

#include "driver/driver.h"

namespace driver {

// Steps: the duel lobby entered for the first time (its intro skipped) and a match started, until
// its first round runs.
extern const std::string_view kFirstDuelMatch;
// Steps: the guild's lobby opened; then its raid lobby opened from it.
extern const std::string_view kGuildLobby;
extern const std::string_view kRaidLobby;

// The server's clock moves to a Tuesday, a day the duel runs, and the game starts again on it; the
// lobby's arrival popups are closed.
void MoveToADuelDay(Driver& driver);
// The late account, in a guild, made ready for every mode of the row: a day that runs the duel,
// the duel's first entry behind it.
void PrepareTheModeRow(Driver& driver);
// The row's battle of that number (from 0, going round the modes): it starts, runs three seconds
// and the game goes back to the lobby, whose arrival popups are closed.
void PlayRowBattle(Driver& driver, size_t number);
// The battles of one round of the modes.
size_t ModesInTheRow();
// A popup the lobby put up by itself goes, so that nothing stands in front of the next screen.
void CloseStrayPopups(Driver& driver);

}  // namespace driver
