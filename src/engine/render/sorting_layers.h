// The named sorting layers, in drawing order. A renderer names its layer ("Default", "Effect",
// "UI"...); the rank of that name here becomes SortKey::layer.
#pragma once
#include "engine/app/probe_hash.h"
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";

    // Replaces the list; the first name draws first. "Default" is added at the front when absent.
    static void Define(std::initializer_list<std::string_view> names);
    static std::optional<int16_t> Find(std::string_view name);
    // An empty name is "Default"; an unknown one logs an error and falls back to "Default".
    static int16_t Rank(std::string_view name);
    static std::string_view Name(int16_t rank);
    static const std::vector<std::string>& Names();
    // Moves on with every Define, so that a rank kept by name can tell it may have changed. Read
    // inline: each drawable's key asks for it.
    static uint32_t Version() { return probe::g_oldWay ? VersionCalled() : version_; }
    static uint32_t VersionCalled();

private:
    static inline uint32_t version_ = 1;
};

}  // namespace engine
