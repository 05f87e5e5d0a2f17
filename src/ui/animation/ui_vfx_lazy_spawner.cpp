#include "ui/animation/ui_vfx_lazy_spawner.h"

#include <limits>
#include <set>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"

namespace cb {

REGISTER_COMPONENT(UIVfxLazySpawner);

namespace {
constexpr float kZeroScale = 1e-10f;
constexpr int64_t kLast = std::numeric_limits<int32_t>::max();

bool IsZero(engine::Vec2 v) { return v.x * v.x + v.y * v.y < kZeroScale; }
}  // namespace

void UIVfxLazySpawner::OnEnable() {
    if (_vfxPrefab.empty()) return;
    engine::Node* host = GetNode();
    // Several spawners on one element leave their effects as the templates made them.
    const bool alone = host->GetComponents<UIVfxLazySpawner>().size() == 1;
    if (_instance) {
        if (alone) _instance->SetActive(true);
        return;
    }
    if (IsZero(_scale) || IsZero(host->LocalScale())) return;
    engine::Node* made = engine::TemplateLibrary::Main().Instantiate(_vfxPrefab, host);
    if (!made) return;
    _instance = engine::Ref<engine::Node>(made);
    // Animations find the effect by this name: the animator looks its targets up at every sample.
    if (!_instanceName.empty()) made->SetName(_instanceName);
    if (alone) made->SetActive(true);
    if (_siblingIndex >= 0) made->SetSiblingIndex(static_cast<int>(InsertIndex()));
    if (_scale != engine::Vec2{1, 1}) {
        engine::Vec2 s = made->LocalScale();
        made->SetLocalScale({s.x * _scale.x, s.y * _scale.y});
    }
}

int64_t UIVfxLazySpawner::SpawnedIndexOf(const engine::Node* child) const {
    for (UIVfxLazySpawner* spawner : GetNode()->GetComponents<UIVfxLazySpawner>())
        if (spawner->_instance.Get() == child)
            return spawner->_siblingIndex >= 0 ? spawner->_siblingIndex : kLast;
    return NOT_A_CLONE;
}

// Authored children and spawned effects end in the order the designer laid out, whichever
// spawners have built their effects already.
size_t UIVfxLazySpawner::InsertIndex() const {
    std::set<int64_t> claimed;
    for (UIVfxLazySpawner* spawner : GetNode()->GetComponents<UIVfxLazySpawner>())
        if (spawner->_siblingIndex >= 0) claimed.insert(spawner->_siblingIndex);
    size_t below = 0;
    int64_t nextAuthored = 0;
    for (const engine::Node* child : GetNode()->Children()) {
        if (child == _instance.Get()) continue;
        int64_t designed = SpawnedIndexOf(child);
        if (designed == NOT_A_CLONE) {
            while (claimed.count(nextAuthored)) ++nextAuthored;
            designed = nextAuthored++;
        }
        if (designed < _siblingIndex) ++below;
    }
    return below;
}

}  // namespace cb
