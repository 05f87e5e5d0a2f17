/*
 * Holds one row for each registered feature, its name and the function that builds its badge set,
 * and turns the rows into live sets over a given tree. It also keeps the list of changed
 * currencies that the wallet checks ask about.
 */
#include "ui/badges/feature_badges.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace cb {

namespace {

struct Registered {
    // A view, not a copy: the registered name must outlive the registry, as a string literal does.
    std::string_view feature;
    detail::MakeFeatureBadges make;
};

// Filled by static initialisers, so built on first use.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

}  // namespace

void WalletChanges::Add(ECurrencyType type) {
    // A currency that changes twice is listed once.
    if (!Has(type)) _changed.push_back(type);
}

bool WalletChanges::Has(ECurrencyType type) const {
    return std::find(_changed.begin(), _changed.end(), type) != _changed.end();
}

void detail::RegisterFeatureBadges(const char* feature, MakeFeatureBadges make) {
    Registry().push_back({feature, make});
}

std::vector<std::unique_ptr<FeatureBadges>> detail::MakeRegisteredFeatureBadges(RedDotTree& tree) {
    std::vector<Registered> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Registered& a, const Registered& b) { return a.feature < b.feature; });
    std::vector<std::unique_ptr<FeatureBadges>> made;
    made.reserve(sorted.size());
    for (const Registered& row : sorted) made.push_back(row.make(tree));
    return made;
}

}  // namespace cb
