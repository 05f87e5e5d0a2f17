/*
 * Looks through the Korean text of each key in the string table and adds one fault line for every
 * particle that the core finder reports in it.
 */
#include "driver/korean_particles.h"

#include <fmt/format.h>

#include <optional>

#include "core/text/korean_particles.h"
#include "engine/assets/string_table.h"

namespace driver {

void CheckKoreanParticles(const engine::StringTable& texts, std::vector<std::string>& faults) {
    const std::optional<size_t> korean = engine::TextLanguageIndex("ko");
    // Without Korean among the text languages there is no index to read the texts and their line
    // numbers by.
    if (!korean) return;
    for (const std::string& key : texts.Keys()) {
        const engine::StringTable::Entry* entry = texts.FindEntry(key);
        if (!entry) continue;
        for (const cb::KnownParticle& particle : cb::FindKnownParticles(entry->texts[*korean]))
            faults.push_back(fmt::format("{}:{}: {} (ko) leaves \"{}{}\" where the word takes \"{}\"",
                                         entry->file, entry->textLines[*korean], key, particle.lastLetter,
                                         particle.written, particle.chosen));
    }
}

}  // namespace driver
