// The late account's world at its fullest, which the screens and the memory are measured on: its
// guild at the top level with every seat taken and 1,000 lines of chat, every live event running
// at once, the paid tracks of every pass, and 100 other players on the stage ranking, each with its
// likes, and on the punch king's, the tower's and the horde's boards.
#pragma once
#include <filesystem>

#include "driver/driver.h"

namespace driver {

// Run on the late account's lobby; it leaves the game in the lobby.
void FillTheLateWorld(Driver& driver);
// Makes the late account on the driven game and fills its world; false, said on standard error,
// when it could not.
bool StartOnTheLateWorld(Driver& driver);
// Makes the late account on the data folder, fills its world and leaves the game.
bool MakeTheLateWorld(const std::filesystem::path& dataFolder);

}  // namespace driver
