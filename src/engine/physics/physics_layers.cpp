/*
 * Keeps layer names in a table of slots, where an empty string marks a free one. Collisions are
 * one 32-bit row per layer, addressed by index alone. Define and Mask look names up through Find.
 */
#include "engine/physics/physics_layers.h"

#include "engine/log/log.h"

namespace engine {

namespace {
bool IsLayer(int layer) { return layer >= 0 && layer < PhysicsLayers::kMaxLayers; }
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
    // Rows of unnamed layers are filled too, so Define need not touch the matrix.
    matrix_.fill(~0u);
}

std::optional<int> PhysicsLayers::Define(std::string_view name) {
    if (auto known = Find(name)) return known;
    if (name.empty()) {
        Log::Error("A physics layer needs a name");
        return std::nullopt;
    }
    for (int layer = 0; layer < kMaxLayers; ++layer) {
        if (!names_[layer].empty()) continue;
        names_[layer] = std::string(name);
        return layer;
    }
    Log::Error("No free physics layer for \"{}\": all {} are defined", name, kMaxLayers);
    return std::nullopt;
}

std::optional<int> PhysicsLayers::Find(std::string_view name) const {
    // Free slots hold empty names, so without this an empty name would match the first of them.
    if (name.empty()) return std::nullopt;
    for (int layer = 0; layer < kMaxLayers; ++layer)
        if (names_[layer] == name) return layer;
    return std::nullopt;
}

std::string_view PhysicsLayers::Name(int layer) const {
    if (!IsLayer(layer)) return {};
    return names_[layer];
}

LayerMask PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        if (auto layer = Find(name))
            mask = mask | LayerMask::Of(*layer);
        else
            Log::Warn("Physics layer \"{}\" is not defined; the mask leaves it out", name);
    }
    return mask;
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    if (!IsLayer(a) || !IsLayer(b)) return;
    // Both rows change, keeping the matrix symmetric: unpairing 1 and 3 clears bit 3 of row 1 and
    // bit 1 of row 3.
    if (collides) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsLayers::Collides(int a, int b) const {
    // The range checks come first, since shifting by a negative count or by 32 is undefined.
    return IsLayer(a) && IsLayer(b) && (matrix_[a] & (1u << b)) != 0;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const { return {IsLayer(layer) ? matrix_[layer] : 0u}; }

}  // namespace engine
