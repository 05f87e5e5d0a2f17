// How likely each face-down card of a lucky pick is to be granted, by how many cards the player
// turned over: the more cards, the lower the chance for each. The chances are server constants
// (ids 1 to 5 stand for 1 to 5 cards) with built-in defaults; no card is always 100.
#pragma once
#include <map>

namespace cb {

class ChanceUtils {
public:
    // A new table on every read, keys 0 to 5, chances in whole percent. Each count falls back on
    // its default by itself when the server gives it no positive value.
    static std::map<int, int> AcquireChanceByCount();

private:
    static std::map<int, int> GetDefaultChances();
    static int GetDefaultChance(int count);
};

}  // namespace cb
