#include "engine/app/frame_phase.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct StepEntry {
    int id;
    int order;
    std::string name;
    PhaseStep step;
    bool removed = false;
};

// One list per phase plus one for the fixed step; sorted on insertion, never during a frame.
constexpr std::size_t kFixedList = static_cast<std::size_t>(Phase::Count);

struct PhaseTable {
    // Entries on the heap: a step that registers another must not move the one running.
    std::array<std::vector<std::unique_ptr<StepEntry>>, kFixedList + 1> lists;
    int nextId = 1;
};

PhaseTable& Table() {
    static PhaseTable table;
    return table;
}

int Insert(std::size_t list, std::string_view name, PhaseStep step, int order) {
    PhaseTable& t = Table();
    auto& entries = t.lists[list];
    int id = t.nextId++;
    auto at = std::upper_bound(entries.begin(), entries.end(), order,
                               [](int o, const auto& e) { return o < e->order; });
    entries.insert(at, std::make_unique<StepEntry>(StepEntry{id, order, std::string(name), std::move(step)}));
    return id;
}

void RunList(std::size_t list) {
    auto& entries = Table().lists[list];
    // Index walk: a step may register or remove steps (a module starting up).
    for (std::size_t i = 0; i < entries.size(); ++i) {
        StepEntry* entry = entries[i].get();
        if (!entry->removed) entry->step();
    }
}

}  // namespace

std::string_view PhaseName(Phase phase) {
    static constexpr std::array<std::string_view, kFixedList> kNames = {
        "input",  "network",     "start",  "fixed",        "update",      "tasks", "animation",
        "tweens", "late update", "layout", "end of frame", "destruction", "draw"};
    auto index = static_cast<std::size_t>(phase);
    return index < kNames.size() ? kNames[index] : "unknown";
}

int FramePhases::Add(Phase phase, std::string_view name, PhaseStep step, int order) {
    return Insert(static_cast<std::size_t>(phase), name, std::move(step), order);
}

int FramePhases::AddFixedStep(std::string_view name, PhaseStep step, int order) {
    return Insert(kFixedList, name, std::move(step), order);
}

void FramePhases::Remove(int id) {
    for (auto& entries : Table().lists) {
        for (auto& entry : entries) {
            // Marked, not erased: a step may remove itself while it runs. Steps are few.
            if (entry->id == id) entry->removed = true;
        }
    }
}

void FramePhases::Run(Phase phase) { RunList(static_cast<std::size_t>(phase)); }

void FramePhases::RunFixedStep() { RunList(kFixedList); }

std::string FramePhases::Describe() {
    std::string text;
    for (std::size_t p = 0; p <= kFixedList; ++p) {
        text += p == kFixedList ? std::string("fixed step") : std::string(PhaseName(static_cast<Phase>(p)));
        text += ':';
        for (const auto& entry : Table().lists[p])
            if (!entry->removed) text += ' ' + entry->name;
        text += '\n';
    }
    return text;
}

}  // namespace engine
