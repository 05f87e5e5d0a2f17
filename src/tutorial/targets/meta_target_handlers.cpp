// The handlers of the targets on the hero's equipment screen, the chip popup, the hero and unit
// upgrade screens and the equipment workshop.
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_work_shop_popup.h"
#include "meta/equipment/work_shop_mode.h"
#include "meta/upgrades/ui/hero_upgrade_ui.h"
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"
#include "meta/upgrades/ui/unit_upgrade_detail_popup_ui.h"
#include "meta/upgrades/ui/unit_upgrade_slot.h"
#include "meta/upgrades/ui/unit_upgrade_ui.h"
#include "tutorial/targets/screen_target_handler.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

using namespace tutorial_targets;

namespace {

// Has to match the name the workshop is registered under, since it is opened by name and not by
// type.
constexpr std::string_view kWorkshopScreen = "EquipmentWorkShopPopup";

// An equip button pressed only while it takes presses.
Result PressInteractable(engine::RectTransform* rect, std::string_view pressed) {
    // Callers pass the result of FindTargetButton unchecked, so a button that was not found ends
    // here.
    if (!rect) return Failed("Button not found");
    engine::Button* button = rect->GetNode()->GetComponent<engine::Button>();
    // A missing button component and a disabled button share one failure text, so the result does
    // not tell them apart.
    if (!button || !button->IsInteractable()) return Failed("Button not interactable or missing");
    // The signal is raised directly, without a pointer event, so the interactable test has to come
    // before it.
    button->onClick.Emit();
    return Ok(pressed);
}

}  // namespace

// Clicks the first chip cell of the inventory. The getter yields only a transform, so the cell
// component is fetched from the same node, and a cell without a chip counts as not found.
class FirstChipInInventoryHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetFirstChipInventoryItemTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    // Of the handlers in this file, only this one and the one for the first equipment item answer
    // true.
    bool RequiresSpecialHandling() const override { return true; }
    Result ExecuteTargetSpecificLogic() override {
        engine::RectTransform* rect = FindTargetButton();
        ChipInventoryItem* cell = rect ? rect->GetNode()->GetComponent<ChipInventoryItem>() : nullptr;
        if (!cell || !cell->GetChip()) return Failed("First chip not found");
        // The cell takes a pointer event rather than a button press, so one is made by hand. Only
        // eligibleForClick is set; the other fields keep their defaults, and a cell that starts
        // reading more of them needs them filled in here.
        engine::PointerEvent click;
        click.eligibleForClick = true;
        cell->OnPointerClick(click);
        return Ok("First chip clicked via OnPointerClick simulation");
    }
};

// Acts on the chip popup, which must be open for the button to be found. An equip button that is
// disabled at that moment gives a failed result instead of a press.
class ChipEquipButtonHandler
    : public ScreenButtonHandler<ChipDetailPopup, &ChipDetailPopup::GetChipEquipButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return PressInteractable(FindTargetButton(), "Chip equip button clicked successfully");
    }
};

// Only supplies the tab button and reports Ok; no tab is switched by this handler.
class EquipmentTabHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetEquipmentTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return Ok("Equipment tab switched"); }
};

// Differs from the chip handler in how it clicks: the cell's own _itemButton is raised, and no
// pointer event is made.
class FirstEquipmentInInventoryHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetFirstEquipmentInventoryItemTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    bool RequiresSpecialHandling() const override { return true; }
    Result ExecuteTargetSpecificLogic() override {
        engine::RectTransform* rect = FindTargetButton();
        EquipmentInventoryItem* cell =
            rect ? rect->GetNode()->GetComponent<EquipmentInventoryItem>() : nullptr;
        // Tested from left to right, so the cell is known to exist before its equipment and button
        // are read. An empty cell fails even if its button is there.
        if (!cell || !cell->GetEquipment() || !cell->_itemButton) return Failed("First equipment not found");
        cell->_itemButton->onClick.Emit();
        return Ok("First equipment clicked via OnPointerClick simulation");
    }
};

// The equip button belongs to the equipment screen itself, whereas a chip's is on a separate
// popup.
class EquipmentEquipButtonHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetEquipmentEquipButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return PressInteractable(FindTargetButton(), "Equipment equip button clicked successfully");
    }
};

// Opens the upgrade screen directly instead of raising the button it points at.
class HeroUpgradeUIButtonHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetHeroUpgradeButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return ShowScreen<HeroUpgradeUI>("HeroUpgradeUI opened"); }
};

// Presses the real button, so whatever listens to it carries out the upgrade; the handler has no
// upgrade logic.
class FirstHeroUpgradeButtonHandler
    : public ScreenButtonHandler<HeroUpgradeUI, &HeroUpgradeUI::GetFirstUpgradeOptionButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return PressTargetButton("First hero upgrade executed"); }
};

// Hides the screen by type and leaves the close button unpressed.
class HeroUpgradeBackButtonHandler
    : public ScreenButtonHandler<HeroUpgradeUI, &HeroUpgradeUI::GetCloseButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return HideScreen<HeroUpgradeUI>("HeroUpgradeUI closed"); }
};

class TurretUnitSlotHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<UnitUpgradeUI>()); }
    engine::RectTransform* FindTargetButton() override {
        UnitUpgradeUI* screen = OpenScreen<UnitUpgradeUI>();
        // The slot is chosen by position, not by unit: whatever stands first in _upgradeSlots is
        // the target, so a new slot order changes what the tutorial points at. An empty list is
        // ruled out first because front() on an empty container is undefined.
        if (!screen || screen->_upgradeSlots.empty() || !screen->_upgradeSlots.front()) return nullptr;
        return RectOf(screen->_upgradeSlots.front()->GetNode());
    }
    Result ExecuteTargetSpecificLogic() override { return PressTargetButton("Turret slot clicked"); }
};

// The upgrade button is reached through the popup's panel and not by a getter of the screen, so
// the ScreenButtonHandler template does not fit and both lookups are written out.
class TurretUpgradeButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<UnitUpgradeDetailPopupUI>()); }
    engine::RectTransform* FindTargetButton() override {
        UnitUpgradeDetailPopupUI* popup = OpenScreen<UnitUpgradeDetailPopupUI>();
        // Popup and panel can each be missing; either one gives a null target.
        UnitUpgradeDetailPanel* panel = popup ? popup->GetUpgradePanel() : nullptr;
        return panel ? RectOf(panel->GetUpgradeButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        return PressTargetButton("Turret upgrade button clicked");
    }
};

// Points at the popup's close button and reports Ok without hiding the popup itself.
class UnitUpgradeCloseButtonHandler
    : public ScreenButtonHandler<UnitUpgradeDetailPopupUI,
                                 &UnitUpgradeDetailPopupUI::GetCloseButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return Ok("Unit upgrade detail panel closed"); }
};

// Opens the workshop directly rather than pressing the tab, which lets it hand over the mode and
// the item to work on.
class EnhancementTabButtonHandler
    : public ScreenButtonHandler<EquipmentPopup, &EquipmentPopup::GetEnhancementTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        auto gear = Managers::Find<EquipmentManager>();
        auto tutorial = Managers::Find<TutorialManager>();
        if (!ui || !gear || !tutorial) return Failed("Required managers not found");
        // The tutorial remembers only the type of the epic item last equipped, so the item is
        // looked up by that type. If nothing of the type is worn any more, the press fails. If the
        // type is Helmet, for example, the helmet worn now is passed on, whichever it is.
        std::shared_ptr<Equipment> worn = gear->GetEquippedItem(tutorial->GetLastEquippedEpicEquipmentType());
        if (!worn) return Failed("Epic equipment not equipped");
        ScreenRegistry::ShowByName(kWorkshopScreen, UIParams{EWorkShopMode::Enhancement, worn});
        return Ok("EquipmentWorkShopPopup opened with Enhancement mode and equipment");
    }
};

class WorkshopRefinementButtonHandler
    : public ScreenButtonHandler<EquipmentWorkShopPopup,
                                 &EquipmentWorkShopPopup::GetRefinementTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        EquipmentWorkShopPopup* popup = OpenScreen<EquipmentWorkShopPopup>();
        if (!popup) return Failed("EquipmentWorkShopPopup not found");
        auto tutorial = Managers::Find<TutorialManager>();
        // The type is set before the tab is selected, so the tab is entered with it in place.
        // Without a TutorialManager this falls back to Helmet, where the enhancement handler fails
        // instead.
        popup->SetCurrentEquipmentType(tutorial ? tutorial->GetLastEquippedEpicEquipmentType()
                                                : EquipmentType::Helmet);
        popup->SelectTab(EWorkshopTab::Refinement);
        return Ok("Refinement tab selected");
    }
};

namespace {

// Runs once during static initialization and ties each target to its handler class; the value true
// is only there to give the variable an initializer. A handler left out of this list compiles but
// is never registered.
const bool kRegistered = [] {
    using T = ETutorialTarget;
    using Factory = TutorialTargetHandlerFactory;
    Factory::Register<FirstChipInInventoryHandler>(T::FirstChipInInventory);
    Factory::Register<ChipEquipButtonHandler>(T::ChipEquipButton);
    Factory::Register<EquipmentTabHandler>(T::EquipmentTab);
    Factory::Register<FirstEquipmentInInventoryHandler>(T::FirstEquipmentInInventory);
    Factory::Register<EquipmentEquipButtonHandler>(T::EquipmentEquipButton);
    Factory::Register<HeroUpgradeUIButtonHandler>(T::HeroUpgradeUIButton);
    Factory::Register<FirstHeroUpgradeButtonHandler>(T::FirstHeroUpgradeButton);
    Factory::Register<HeroUpgradeBackButtonHandler>(T::HeroUpgradeBackButton);
    Factory::Register<TurretUnitSlotHandler>(T::TurretUnitSlot);
    Factory::Register<TurretUpgradeButtonHandler>(T::TurretUpgradeButton);
    Factory::Register<UnitUpgradeCloseButtonHandler>(T::UnitUpgradeCloseButton);
    Factory::Register<EnhancementTabButtonHandler>(T::EnhancementTabButton);
    Factory::Register<WorkshopRefinementButtonHandler>(T::WorkshopRefinementButton);
    return true;
}();

}  // namespace

}  // namespace cb
