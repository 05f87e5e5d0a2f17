// The panel that slides up over the unit setup's chip bag to deploy units into the lineup cells
// shown above it, by tap or drag; the same editing rules as the lineup popup, with the unit setup's
// big slots as the drop targets. The unit setup saves the lineup when the panel has slid out.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_deploy_editor.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiText;
struct PointerEvent;
}  // namespace engine

namespace cb {

class IVanguardChipProvider;
class VanguardChipSlot;
class VanguardDeployProvider;
class VanguardExclusiveChipRow;

class VanguardUnitDeployPanel : public engine::Component {
public:
    static constexpr int Columns = 3;

    engine::Ref<engine::Node> _unitGridContent, _dragGhostLayer;
    engine::TemplateRef _unitIconTemplate;
    engine::Ref<engine::UiText> _dragHintText;
    engine::Ref<engine::Button> _closeButton;
    float _slideDuration = 0.25f;
    FIELDS(_unitGridContent, _dragGhostLayer, _unitIconTemplate, _dragHintText, _closeButton, _slideDuration)

    void Initialize(VanguardDeployProvider* deploy, IVanguardChipProvider* chips,
                    std::vector<engine::Ref<VanguardExclusiveChipRow>> targetRows, engine::Node* ghostLayer,
                    std::function<void(bool)> onVisibilityChanged);
    bool IsOpen() const;
    void Open();
    void Close();
    VanguardDeployEditor& Editor() { return _editor; }
    // The mapped big slot under the pointer, looking under the carried copy; -1 for none.
    int FindDropTarget(const engine::PointerEvent& event) const;

private:
    engine::Task<> SlideAsync(bool show);
    void WireSlots(bool wire);
    std::vector<int> CellIndices() const;

    VanguardDeployProvider* _deployProvider = nullptr;
    IVanguardChipProvider* _chipProvider = nullptr;
    std::vector<engine::Ref<VanguardExclusiveChipRow>> _targetRows;
    std::function<void(bool)> _onVisibilityChanged;
    std::map<const VanguardChipSlot*, int> _slotIndex;
    std::vector<engine::Ref<VanguardChipSlot>> _slots;
    engine::RectTransform* _rect = nullptr;
    engine::Vec2 _shownPos;
    bool _slideReady = false;
    bool _bound = false;
    VanguardDeployEditor _editor;
};

}  // namespace cb
