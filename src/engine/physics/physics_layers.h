// Named collision layers (at most 32) and the matrix of which layers touch each other.
// Queries filter by a LayerMask; triggers fire only between layers that the matrix pairs.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    constexpr bool Has(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr bool IsEmpty() const { return bits == 0; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr int kDefault = 0;  // "Default", always defined

    PhysicsLayers();

    // Defines the name on the next free layer, or returns the layer it already has. Returns
    // nullopt (and logs) when all 32 layers are taken.
    std::optional<int> Define(std::string_view name);
    // The layer of a name, or nullopt for a name never defined.
    std::optional<int> Find(std::string_view name) const;
    // The name of a layer, empty for an undefined one.
    std::string_view Name(int layer) const;
    // Mask of the named layers; unknown names add nothing (and are logged once each call).
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    // Whether triggers between the two layers fire. Every pair does until told otherwise.
    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const;
    // The layers that a collider on this layer meets.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, kMaxLayers> names_;
    std::array<uint32_t, kMaxLayers> matrix_;
};

}  // namespace engine
