// The editing rules that the lineup popup and the unit setup's deploy panel share over the one deploy
// source: the grid of deployable units (hidden while deployed), a tap that fills the lowest open
// empty cell, and drags that fill, swap or empty cells, with a copy of the unit under the finger.
// Each host finds its own drop targets and redraws its own cells.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/templates/template_ref.h"

namespace engine {
class Component;
class Node;
struct PointerEvent;
}  // namespace engine

namespace cb {

class IVanguardChipProvider;
class VanguardDeployProvider;
enum class EUnitType : int32_t;

class VanguardDeployEditor {
public:
    static constexpr float WobbleStagger = 0.12f;

    struct Host {
        engine::Component* owner = nullptr;  // the handlers end with it
        engine::TemplateRef iconTemplate;
        engine::Node* gridContent = nullptr;
        engine::Node* ghostLayer = nullptr;
        // The cells that exist, by grid index; a tap considers indices 0 to cellCount - 1.
        std::function<std::vector<int>()> cells;
        int cellCount = 0;
        // The cell under the pointer, looking under the carried copy; -1 for none.
        std::function<int(const engine::PointerEvent&)> findDropTarget;
        std::function<void()> afterAssign, afterSwap, afterRemove;
    };

    void Setup(Host host, VanguardDeployProvider* deploy, IVanguardChipProvider* chips);
    VanguardDeployProvider* Deploy() const { return _deploy; }

    void BuildUnitGrid();
    void ClearUnitGrid();
    void RefreshGridAvailability();
    bool IsDeployedInAnyCell(EUnitType unit) const;

    int FindTapTarget() const;
    void OnUnitClicked(EUnitType unit);
    void BeginDrag(EUnitType unit, int sourceSlotIndex, engine::PointerEvent& event);
    void OnDrag(engine::PointerEvent& event);
    void OnDrop(engine::PointerEvent& event);
    void AssignUnit(int target, EUnitType unit);
    void SwapSlots(int a, int b);
    void UnequipSlot(int index);
    void DestroyGhost();
    bool IsDragging() const { return _dragging; }
    void CancelDrag();

    // Sets the only handler of a pointer kind on a node (0 click, 1 begin drag, 2 drag, 3 end
    // drag), so that wiring again replaces it; an empty call clears it, adding no forwarder.
    static void Wire(engine::Node* node, int kind, const void* owner,
                     std::function<void(engine::PointerEvent&)> call);

private:
    void CreateGhost(EUnitType unit, engine::Node* dragged, const engine::PointerEvent& event);
    void RestoreHiddenGridItem();

    Host _host;
    VanguardDeployProvider* _deploy = nullptr;
    IVanguardChipProvider* _chips = nullptr;
    std::vector<std::pair<EUnitType, engine::Ref<engine::Node>>> _unitItems;
    int _dragSourceSlotIndex = -1;
    EUnitType _draggingUnit{};
    bool _dragging = false;
    engine::Ref<engine::Node> _dragGhost;
    engine::Ref<engine::Node> _hiddenGridItem;
};

}  // namespace cb
