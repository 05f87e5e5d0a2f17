// The chip popups of the duel loadout: one slot type's six sockets (what is worn, what is open,
// the next one for sale, unequipping), and the summed effects of a set of duel chips (the player's
// worn chips or a rival's) in a slot-type tab and a unit tab.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "modes/vanguard/vanguard_chips.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardChipSlotDisplay;

class VanguardChipDetailPopup : public VanguardPopupBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiImage> _equipmentIcon;
    std::vector<engine::Ref<VanguardChipSlotDisplay>> _slotDisplays;
    FIELDS(_closeButton, _titleText, _equipmentIcon, _slotDisplays)

    EquipmentType OwnerKey() const { return _slotType; }
    static std::string TitleKey(EquipmentType type);
    void SetupChipSlots();
    void Unequip(int socket);
    void RequestUnlockSlot(int socket);

private:
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    std::shared_ptr<IVanguardChipProvider> _provider;
    EquipmentType _slotType = EquipmentType::Shield;
    uint64_t _changedId = 0;
};

// What the stat popup is opened with: the chips (never missing) and whose they are (not shown).
struct VanguardChipStatData {
    std::vector<Chip> chips;
    std::string ownerName;
};

class VanguardChipAllStatPopupUI : public UIBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton, _generalTabButton, _exclusiveTabButton;
    engine::Ref<engine::UiText> _generalTabText, _exclusiveTabText, _emptyText;
    engine::Ref<engine::Node> _generalIndicator, _exclusiveIndicator, _statContentParent;
    std::string _rowTemplate = "ChipStatLine";
    engine::Color _dimTabTextColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(uiPosition, _backgroundButton, _closeButton, _generalTabButton, _exclusiveTabButton,
           _generalTabText, _exclusiveTabText, _emptyText, _generalIndicator, _exclusiveIndicator,
           _statContentParent, _rowTemplate, _dimTabTextColor)

    static UIBase* ShowMine();
    static UIBase* ShowOpponent(const std::vector<Chip>& chips);
    static UIBase* Show(const std::vector<Chip>& chips);
    // A chip's tab: its pool entry's kind; without one, Exclusive when it targets units.
    static EVanguardChipKind ResolveKind(const Chip& chip);
    void SwitchKind(EVanguardChipKind kind);
    EVanguardChipKind CurrentKind() const { return _kind; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void RefreshTabVisual();
    void RenderCurrentTab();
    void ClearRows();
    void ClosePanel();

    std::vector<Chip> _chips;
    EVanguardChipKind _kind = EVanguardChipKind::General;
    std::vector<engine::Ref<engine::Node>> _rows;
};

}  // namespace cb
