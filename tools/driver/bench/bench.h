// ./drive --bench: the game's speed and memory, measured on the release build and printed one
// "name value" a line. docs/performance.md says what each figure is and how it is taken.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "driver/driver.h"

namespace driver {

// Runs every measure (or only the one named: battle, raid, duel, screens, launch, memory,
// server, idle) and prints its figures; 0 when all of them ran.
int RunBench(std::string_view only = {});
// One measure that needs a process of its own ("launch", "memory"), run by RunBench as a child
// of itself; prints its figures as RunBench does.
int RunBenchPart(std::string_view part, const std::filesystem::path& dataFolder);

// A figure on standard output, as the benchmark prints them all.
void PrintFigure(std::string_view name, double value);
// A driven run on the data folder, as ./drive would start it.
DriverOptions BenchRunOptions(const std::filesystem::path& dataFolder);
// Runs script lines (one step a line) on a launched driver; throws StepFailed as the step does.
void RunSteps(Driver& driver, std::string_view lines);
// The game started again on its data folder and back in the lobby, the server's changes read.
extern const std::string_view kRelaunchedToTheLobby;
// The process's resident memory now and at its peak, in megabytes (Linux's own accounts).
double ResidentMb();
double PeakResidentMb();

// The measures, each in its own file.
bool MeasureBattle(const std::filesystem::path& dataFolder);
bool MeasureRaid(const std::filesystem::path& dataFolder);
bool MeasureDuel(const std::filesystem::path& dataFolder);
bool MeasureScreens(const std::filesystem::path& dataFolder);
int MeasureLaunchInChild(const std::filesystem::path& dataFolder, std::string_view mark);
int MeasureMemoryInChild(const std::filesystem::path& dataFolder);
bool MeasureServer();
bool MeasureServerStore();
bool MeasureLobbyIdle(const std::filesystem::path& dataFolder);

}  // namespace driver
