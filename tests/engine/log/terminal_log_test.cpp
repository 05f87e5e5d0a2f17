#include "engine/log/terminal_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, read);
    return text;
}

// A player's terminal shows what went wrong and nothing of the game's chatter: the debug and info
// lines stay in the log file.
TEST(TerminalLogTest, ShowsWarningsAndErrorsOnly) {
    Log::SetMinimumLevel(LogLevel::Debug);
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    {
        TerminalLog log(terminal);
        Log::Debug("[unit.spawn] placed in slot {}", 2);
        Log::Info("Title: waiting for the tap");
        Log::Warn("the notice list came back empty");
        Log::Error("the rewards could not be saved");
    }
    Log::Warn("written once the terminal's sink is gone");
    Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_EQ(ReadAll(terminal),
              "[warning] the notice list came back empty\n"
              "[error] the rewards could not be saved\n");
    std::fclose(terminal);
}

}  // namespace
}  // namespace engine
