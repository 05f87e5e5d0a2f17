// The content check's look at the screens as they show: every screen of a player who holds much,
// opened as the tour opens it, in each of the four languages, where a text that runs out of its
// rectangle or over another text or a button is a fault. Each language's tour runs in a process of
// its own, all at once.
#pragma once
#include <filesystem>
#include <string_view>

namespace driver {

// The four tours, each this program started again as `--check-tour LANGUAGE --data FOLDER`: the
// number of languages whose tour failed (or could not start), each named on standard error.
int RunTourChecks();
// One language's tour, in the process that RunTourChecks started: 0 when it found nothing.
int RunTourCheck(std::string_view language, const std::filesystem::path& dataFolder);

}  // namespace driver
