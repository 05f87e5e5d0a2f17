/*
 * Keeps one list-writing function per draw source in a map: registration objects fill it, and a
 * caller fetches a function by source to write out that draw's chances.
 */
#include "events/event_shop/event_probability_sources.h"

#include <map>

#include "core/text/localization_manager.h"

namespace cb {

namespace {

// Filled by static initialisers, so built on first use.
std::map<EventRewardProbabilitySource, AddProbabilities>& Registry() {
    static std::map<EventRewardProbabilitySource, AddProbabilities> registry;
    return registry;
}

}  // namespace

EventProbabilityRegistration::EventProbabilityRegistration(EventRewardProbabilitySource source,
                                                           AddProbabilities add) {
    // A later registration of the same source replaces the earlier one.
    Registry()[source] = add;
}

AddProbabilities EventProbabilities::Of(EventRewardProbabilitySource source) {
    auto found = Registry().find(source);
    return found == Registry().end() ? nullptr : found->second;
}

std::string ProbabilityList::TextOr(const std::string& key, const std::string& fallback) {
    std::string text = LocalizationManager::GetLocalizedText(key);
    // A lookup that hands back the key itself counts as no text.
    return text.empty() || text == key ? fallback : text;
}

}  // namespace cb
