// The card offers a battle puts to the player: one for each level it rises (by kills or a chest
// body) and one for each elite or boss kill. The autoplay steps count them for the balance report.
#pragma once
#include <cstdint>

namespace driver::OfferTally {

// Counts from zero, from now on.
void Start();
int32_t Count();

}  // namespace driver::OfferTally
