/*
 * Shows one minion model at a time and keeps the ones already built for reuse. ShowPreview hides
 * the current model, then wakes the cached one or instantiates the template named by the registry.
 * ClearPreview merely hides, while ClearAllPreviews destroys the models and empties the cache.
 */
#include "meta/minions/screens/minion_preview.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "meta/minions/screens/minion_utility.h"

namespace cb {

REGISTER_COMPONENT(MinionPreview, "_previewRoot");

engine::Node* MinionPreview::PreviewParent() { return _previewRoot ? _previewRoot.Get() : GetNode(); }

void MinionPreview::ShowPreview(int32_t minionId) {
    if (minionId < 1) {
        ClearPreview();
        return;
    }
    // Loaded on first use and then kept; after a failed load the next call tries again.
    if (!_prefabRegistry)
        if (auto resources = Managers::Find<ResourceManager>())
            _prefabRegistry =
                resources->LoadResource<MinionUIPrefabRegistrySO>(MinionUIPrefabRegistrySO::kPath);
    if (!_prefabRegistry) return;
    // Skips the hide and show when this minion is already visible. After ClearPreview the id is
    // -1, so the cache lookup runs instead.
    if (minionId == _currentMinionId && _currentPreview && _currentPreview->ActiveSelf()) return;
    ClearPreview();
    if (auto cached = _previewCache.find(minionId); cached != _previewCache.end() && cached->second) {
        cached->second->SetActive(true);
        _currentPreview = cached->second;
    } else {
        const std::string prefab = _prefabRegistry->GetPrefab(minionId);
        // The old model is already hidden here, so a minion without a template leaves the display
        // empty.
        if (prefab.empty()) return;
        engine::Node* model = engine::TemplateLibrary::Main().Instantiate(prefab, PreviewParent());
        if (!model) return;
        _previewCache[minionId] = engine::Ref<engine::Node>(model);
        _currentPreview = engine::Ref<engine::Node>(model);
    }
    _currentMinionId = minionId;
}

void MinionPreview::ClearPreview() {
    if (_currentPreview) _currentPreview->SetActive(false);
    _currentMinionId = -1;
}

void MinionPreview::ClearAllPreviews() {
    for (auto& [id, model] : _previewCache)
        if (model) model->Destroy();
    _previewCache.clear();
    _currentPreview = {};
    _currentMinionId = -1;
}

}  // namespace cb
