// A minion's screen model, placed under a parent and kept per minion: the equip slots and the
// upgrade screen show their minion with it. The models are the templates that the preview
// registry names.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

struct MinionUIPrefabRegistrySO;

class MinionPreview : public engine::Component {
public:
    engine::Ref<engine::Node> _previewRoot;  // the component's own node when unset
    FIELDS(_previewRoot)

    void ShowPreview(int32_t minionId);
    void ClearPreview();
    void ClearAllPreviews();
    int32_t CurrentMinionId() const { return _currentMinionId; }
    engine::Node* PreviewParent();

private:
    void OnDestroy() override { ClearAllPreviews(); }

    std::shared_ptr<MinionUIPrefabRegistrySO> _prefabRegistry;
    engine::Ref<engine::Node> _currentPreview;
    int32_t _currentMinionId = -1;
    std::unordered_map<int32_t, engine::Ref<engine::Node>> _previewCache;
};

}  // namespace cb
