// Builds an effect under a UI element only when the element is first shown, at its designed place
// among the element's children, so that heavy effects are not built with every screen.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace cb {

class UIVfxLazySpawner : public engine::Component {
public:
    static constexpr int32_t KEEP_LAST_SIBLING = -1;
    static constexpr int32_t NOT_A_CLONE = -2;

    std::string _vfxPrefab;  // a template name
    engine::Vec2 _scale{1, 1};
    int32_t _siblingIndex = KEEP_LAST_SIBLING;
    std::string _instanceName;
    FIELDS(_vfxPrefab, _scale, _siblingIndex, _instanceName)

    engine::Node* Instance() const { return _instance.Get(); }

private:
    void OnEnable() override;
    size_t InsertIndex() const;
    // The designed index of a child when a spawner of this element made it, else NOT_A_CLONE.
    int64_t SpawnedIndexOf(const engine::Node* child) const;

    engine::Ref<engine::Node> _instance;
};

}  // namespace cb
