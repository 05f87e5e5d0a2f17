// Steps that read the game's log: a script that plays a screen may ask that it wrote no warning.
//
//   warnings listen      from now on, every warning of the log is kept
//   warnings none        no warning was written since the script listened; fails naming them
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/log/log.h"

namespace driver {

namespace {

struct HeardWarnings {
    std::mutex lock;
    std::vector<std::string> lines;
    bool listening = false;
};

HeardWarnings& Heard() {
    static HeardWarnings heard;
    return heard;
}

void Warnings(Driver&, const StepArgs& args) {
    HeardWarnings& heard = Heard();
    if (args[0] == "listen") {
        std::lock_guard guard(heard.lock);
        heard.lines.clear();
        if (heard.listening) return;
        heard.listening = true;
        // The sink lives as long as the driver: the log keeps it for the process.
        engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Warning) return;
            HeardWarnings& kept = Heard();
            std::lock_guard held(kept.lock);
            kept.lines.emplace_back(line);
        });
        return;
    }
    if (args[0] != "none") throw StepFailed("usage: warnings listen|none");
    std::lock_guard guard(heard.lock);
    if (!heard.listening) throw StepFailed("warnings none needs warnings listen first");
    if (!heard.lines.empty())
        throw StepFailed(
            fmt::format("{} warnings were written, the first: {}", heard.lines.size(), heard.lines.front()));
}

const StepRegistration kWarnings("warnings", "warnings listen|none (no warning logged since listen)", 1, 1,
                                 &Warnings);

}  // namespace

}  // namespace driver
