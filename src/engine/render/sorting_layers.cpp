/*
 * Keeps one process-wide list of layer names in which a name's index is its rank; Define refills
 * the list and moves the version on, and the lookups scan it.
 */
#include "engine/render/sorting_layers.h"

#include "engine/log/log.h"

namespace engine {

namespace {
std::vector<std::string>& Layers() {
    // Holds the default from the first use, so Rank has its fallback even before any Define.
    static std::vector<std::string> layers{std::string(SortingLayers::kDefault)};
    return layers;
}
}  // namespace

void SortingLayers::Define(std::initializer_list<std::string_view> names) {
    auto& layers = Layers();
    layers.clear();
    bool hasDefault = false;
    for (auto name : names) {
        hasDefault |= name == kDefault;
        layers.emplace_back(name);
    }
    // Define({"Back", "UI"}) thus ranks Default 0, Back 1 and UI 2.
    if (!hasDefault) layers.insert(layers.begin(), std::string(kDefault));
    ++version_;
}

[[gnu::noinline]] uint32_t SortingLayers::VersionCalled() { return version_; }

std::optional<int16_t> SortingLayers::Find(std::string_view name) {
    const auto& layers = Layers();
    // A name listed twice gets the rank of its first place.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int16_t>(i);
    return std::nullopt;
}

int16_t SortingLayers::Rank(std::string_view name) {
    if (name.empty()) name = kDefault;
    if (auto rank = Find(name)) return *rank;
    Log::Error("Unknown sorting layer \"{}\": add it to SortingLayers::Define; drawing it on \"Default\"",
               name);
    return *Find(kDefault);
}

std::string_view SortingLayers::Name(int16_t rank) {
    const auto& layers = Layers();
    if (rank < 0 || static_cast<size_t>(rank) >= layers.size()) return {};
    // The view points into the list, so it must not be kept past the next Define.
    return layers[static_cast<size_t>(rank)];
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

}  // namespace engine
