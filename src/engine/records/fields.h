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
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The field lists are templates so that only a file that reads them builds their tuples: a tie of
// dozens of references cost a second of constraint checks in every file that saw the record.
#define FIELDS(...)                                              \
    template <typename CbLazy = void>                            \
    auto CbFields() {                                            \
        return ::engine::detail::TieFields<CbLazy>(__VA_ARGS__); \
    }                                                            \
    template <typename CbLazy = void>                            \
    auto CbFields() const {                                      \
        return ::engine::detail::TieFields<CbLazy>(__VA_ARGS__); \
    }                                                            \
    static constexpr std::string_view CbFieldList() { return #__VA_ARGS__; }

#define JSON_NAMES(...) \
    static constexpr std::string_view CbJsonNames() { return #__VA_ARGS__; }

namespace engine {

template <typename T>
concept Record = requires(T& t) {
    t.CbFields();
    T::CbFieldList();
};

namespace detail {
std::vector<std::string_view> SplitFieldNames(std::string_view list);

// std::tie, named with a parameter that the caller's own template supplies, so that the call
// waits for that template's instantiation.
template <typename Lazy, typename... T>
std::tuple<T&...> TieFields(T&... fields) {
    return std::tuple<T&...>(fields...);
}
}  // namespace detail

// The code's names of a record's fields, in declaration order.
template <Record T>
const std::vector<std::string_view>& FieldNames() {
    static const std::vector<std::string_view> names = detail::SplitFieldNames(T::CbFieldList());
    return names;
}

// Visits every field with its name and a reference of its real type, for bindings that are not
// JSON at all (a template binding a node to a field, say).
template <Record T, typename F>
void ForEachField(T& record, F&& visit) {
    auto refs = record.CbFields();
    const auto& names = FieldNames<std::remove_const_t<T>>();
    [&]<size_t... I>(std::index_sequence<I...>) {
        (visit(names[I], std::get<I>(refs)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(refs)>>{});
}

}  // namespace engine
