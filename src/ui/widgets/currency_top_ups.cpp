/*
 * Keeps a list of functions that open a currency's top-up and calls the first one registered for
 * the asked currency; the result says whether there was one.
 */
#include "ui/widgets/currency_top_ups.h"

#include <utility>
#include <vector>

namespace cb {
namespace {

std::vector<std::pair<ECurrencyType, void (*)()>>& TopUps() {
    // Created on first use, so registrations made during static initialization find the list ready
    // in whatever order the source files initialize.
    static std::vector<std::pair<ECurrencyType, void (*)()>> topUps;
    return topUps;
}

}  // namespace

CurrencyTopUpRegistration::CurrencyTopUpRegistration(ECurrencyType currency, void (*open)()) {
    TopUps().emplace_back(currency, open);
}

bool OpenCurrencyTopUp(ECurrencyType currency) {
    for (const auto& [registered, open] : TopUps())
        if (registered == currency) {
            open();
            return true;
        }
    return false;
}

}  // namespace cb
