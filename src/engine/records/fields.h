// A record names its fields once, and that list serves JSON and templates alike:
//
//     struct WaveDataSO {
//         int waveID = 0;
//         std::vector<int> enemyIDs;
//         float spawnDelays = 0;
//         FIELDS(waveID, enemyIDs, spawnDelays)
//     };
//
// JSON_NAMES(luckyDungeonEntrance = luckyEntrance) gives a field another name in documents.
// This header is all that a record's own header needs; reading and writing live in
// record_json.h, which only the files that convert include.
#pragma once
#include <string_view>
#include <tuple>

#define FIELDS(...)                                         \
    auto CbFields() { return std::tie(__VA_ARGS__); }       \
    auto CbFields() const { return std::tie(__VA_ARGS__); } \
    static constexpr std::string_view CbFieldList() { return #__VA_ARGS__; }

#define JSON_NAMES(...) \
    static constexpr std::string_view CbJsonNames() { return #__VA_ARGS__; }

namespace engine {

template <typename T>
concept Record = requires(T& t) {
    t.CbFields();
    T::CbFieldList();
};

}  // namespace engine
