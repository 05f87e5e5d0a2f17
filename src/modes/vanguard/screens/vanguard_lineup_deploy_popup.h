// The duel lineup's editor: one row per round of three cells (the first open, the other two bought
// with standard stones), the season's deployable units below, and per row the head of the round's
// first snake with its resistances and a button for the row's season cards. A tap puts a unit in
// the first free open cell; drags fill, swap and empty cells. Edits go to the shared deploy source
// at once; only the close button saves them and uploads the loadout.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_deploy_editor.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Node;
class RectTransform;
class UiGroup;
class UiText;
struct PointerEvent;
}  // namespace engine

namespace cb {

class CurrencyManager;
class IVanguardChipProvider;
class InputDismissTooltip;
class VanguardDeployProvider;
class VanguardLineupRow;
class VanguardManager;
class VanguardUnitIconSlot;
enum class EUnitType : int32_t;

class VanguardLineupDeployPopup : public VanguardPopupBase {
public:
    static constexpr int Columns = 3;
    static constexpr float LockedSlotAlpha = 0.4f;

    std::vector<engine::Ref<VanguardLineupRow>> _rows;
    engine::Ref<engine::UiText> _guideText;
    engine::Ref<engine::Node> _unitGridContent, _dragGhostLayer;
    engine::TemplateRef _unitIconTemplate, _tooltipTemplate;
    FIELDS(_closeButton, _rows, _guideText, _unitGridContent, _dragGhostLayer, _unitIconTemplate,
           _tooltipTemplate)

    void ClosePopup() override;

    // The widgets' operations; taps, drags and edits are the deploy editor's.
    VanguardDeployEditor& Editor() { return _editor; }
    void RequestUnlockSlot(int index);
    void OpenRowCardInfo(int row);
    engine::Task<> ShowEnemyResistTooltipAsync(int row, engine::Ref<engine::Node> anchor);
    // The cell under a canvas point, looking under whatever is carried; -1 for none.
    int FindDropTarget(const engine::PointerEvent& event) const;

private:
    struct SlotView {
        engine::Ref<engine::RectTransform> container;
        engine::Ref<engine::UiGroup> group;
        engine::Ref<VanguardUnitIconSlot> icon;
        std::optional<EUnitType> shownUnit;
        bool unlocked = false;
    };

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void BuildSlotViews();
    void WireSlots();
    void RefreshSlots();
    std::vector<int> CellIndices() const;
    engine::Task<> LoadEnemyPreviewAsync();
    engine::Task<> CommitAndCloseAsync();
    void HideThis();

    engine::Ref<VanguardManager> _manager;
    engine::Ref<CurrencyManager> _currencyManager;
    VanguardDeployProvider* _deployProvider = nullptr;
    IVanguardChipProvider* _chipProvider = nullptr;
    uint64_t _chipChangedId = 0;
    std::map<int, SlotView> _slotViews;
    VanguardDeployEditor _editor;
    engine::Ref<InputDismissTooltip> _enemyResistTooltip;
    bool _committing = false;
};

}  // namespace cb
