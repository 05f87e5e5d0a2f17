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
#include "tutorial/targets/tutorial_target_handler.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr std::string_view kNoScreenManager = "UIManager not found";
constexpr std::string_view kWorkshopScreen = "EquipmentWorkShopPopup";

using Result = TutorialTargetHandler::Result;

template <class Screen>
Screen* OpenScreen() {
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<Screen>() : nullptr;
}

Result Ok(std::string_view message) { return {true, std::string(message)}; }
Result Failed(std::string_view message) { return {false, std::string(message)}; }

engine::RectTransform* FromEquipmentScreen(engine::Node* (EquipmentPopup::*getter)() const) {
    EquipmentPopup* screen = OpenScreen<EquipmentPopup>();
    return screen ? TutorialTargetHandler::RectOf((screen->*getter)()) : nullptr;
}

// An equip button pressed only while it takes presses.
Result PressInteractable(engine::RectTransform* rect, std::string_view pressed) {
    if (!rect) return Failed("Button not found");
    engine::Button* button = rect->GetNode()->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return Failed("Button not interactable or missing");
    button->onClick.Emit();
    return Ok(pressed);
}

}  // namespace

class FirstChipInInventoryHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    bool RequiresSpecialHandling() const override { return true; }
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetFirstChipInventoryItemTransform);
    }
    Result ExecuteTargetSpecificLogic() override {
        engine::RectTransform* rect = FindTargetButton();
        ChipInventoryItem* cell = rect ? rect->GetNode()->GetComponent<ChipInventoryItem>() : nullptr;
        if (!cell || !cell->GetChip()) return Failed("First chip not found");
        engine::PointerEvent click;
        click.eligibleForClick = true;
        cell->OnPointerClick(click);
        return Ok("First chip clicked via OnPointerClick simulation");
    }
};

class ChipEquipButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<ChipDetailPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        ChipDetailPopup* popup = OpenScreen<ChipDetailPopup>();
        return popup ? popup->GetChipEquipButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        return PressInteractable(FindTargetButton(), "Chip equip button clicked successfully");
    }
};

class EquipmentTabHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetEquipmentTabButtonTransform);
    }
    Result ExecuteTargetSpecificLogic() override { return Ok("Equipment tab switched"); }
};

class FirstEquipmentInInventoryHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    bool RequiresSpecialHandling() const override { return true; }
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetFirstEquipmentInventoryItemTransform);
    }
    Result ExecuteTargetSpecificLogic() override {
        engine::RectTransform* rect = FindTargetButton();
        EquipmentInventoryItem* cell =
            rect ? rect->GetNode()->GetComponent<EquipmentInventoryItem>() : nullptr;
        if (!cell || !cell->GetEquipment() || !cell->_itemButton) return Failed("First equipment not found");
        cell->_itemButton->onClick.Emit();
        return Ok("First equipment clicked via OnPointerClick simulation");
    }
};

class EquipmentEquipButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetEquipmentEquipButtonTransform);
    }
    Result ExecuteTargetSpecificLogic() override {
        return PressInteractable(FindTargetButton(), "Equipment equip button clicked successfully");
    }
};

class HeroUpgradeUIButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetHeroUpgradeButtonTransform);
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->Show<HeroUpgradeUI>();
        return Ok("HeroUpgradeUI opened");
    }
};

class FirstHeroUpgradeButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<HeroUpgradeUI>()); }
    engine::RectTransform* FindTargetButton() override {
        HeroUpgradeUI* screen = OpenScreen<HeroUpgradeUI>();
        return screen ? RectOf(screen->GetFirstUpgradeOptionButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        if (engine::RectTransform* option = FindTargetButton()) PressButtonOn(option->GetNode());
        return Ok("First hero upgrade executed");
    }
};

class HeroUpgradeBackButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<HeroUpgradeUI>()); }
    engine::RectTransform* FindTargetButton() override {
        HeroUpgradeUI* screen = OpenScreen<HeroUpgradeUI>();
        return screen ? RectOf(screen->GetCloseButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->Hide<HeroUpgradeUI>();
        return Ok("HeroUpgradeUI closed");
    }
};

class TurretUnitSlotHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<UnitUpgradeUI>()); }
    engine::RectTransform* FindTargetButton() override {
        UnitUpgradeUI* screen = OpenScreen<UnitUpgradeUI>();
        if (!screen || screen->_upgradeSlots.empty() || !screen->_upgradeSlots.front()) return nullptr;
        return RectOf(screen->_upgradeSlots.front()->GetNode());
    }
    Result ExecuteTargetSpecificLogic() override {
        if (engine::RectTransform* slot = FindTargetButton()) PressButtonOn(slot->GetNode());
        return Ok("Turret slot clicked");
    }
};

class TurretUpgradeButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<UnitUpgradeDetailPopupUI>()); }
    engine::RectTransform* FindTargetButton() override {
        UnitUpgradeDetailPopupUI* popup = OpenScreen<UnitUpgradeDetailPopupUI>();
        UnitUpgradeDetailPanel* panel = popup ? popup->GetUpgradePanel() : nullptr;
        return panel ? RectOf(panel->GetUpgradeButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        if (engine::RectTransform* upgrade = FindTargetButton()) PressButtonOn(upgrade->GetNode());
        return Ok("Turret upgrade button clicked");
    }
};

class UnitUpgradeCloseButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<UnitUpgradeDetailPopupUI>()); }
    engine::RectTransform* FindTargetButton() override {
        UnitUpgradeDetailPopupUI* popup = OpenScreen<UnitUpgradeDetailPopupUI>();
        return popup ? RectOf(popup->GetCloseButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override { return Ok("Unit upgrade detail panel closed"); }
};

class EnhancementTabButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        return FromEquipmentScreen(&EquipmentPopup::GetEnhancementTabButtonTransform);
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        auto gear = Managers::Find<EquipmentManager>();
        auto tutorial = Managers::Find<TutorialManager>();
        if (!ui || !gear || !tutorial) return Failed("Required managers not found");
        std::shared_ptr<Equipment> worn = gear->GetEquippedItem(tutorial->GetLastEquippedEpicEquipmentType());
        if (!worn) return Failed("Epic equipment not equipped");
        ScreenRegistry::ShowByName(kWorkshopScreen, UIParams{EWorkShopMode::Enhancement, worn});
        return Ok("EquipmentWorkShopPopup opened with Enhancement mode and equipment");
    }
};

class WorkshopRefinementButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<EquipmentWorkShopPopup>()); }
    engine::RectTransform* FindTargetButton() override {
        EquipmentWorkShopPopup* popup = OpenScreen<EquipmentWorkShopPopup>();
        return popup ? RectOf(popup->GetRefinementTabButtonTransform()) : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        EquipmentWorkShopPopup* popup = OpenScreen<EquipmentWorkShopPopup>();
        if (!popup) return Failed("EquipmentWorkShopPopup not found");
        auto tutorial = Managers::Find<TutorialManager>();
        popup->SetCurrentEquipmentType(tutorial ? tutorial->GetLastEquippedEpicEquipmentType()
                                                : EquipmentType::Helmet);
        popup->SelectTab(EWorkshopTab::Refinement);
        return Ok("Refinement tab selected");
    }
};

namespace {

using Factory = TutorialTargetHandlerFactory;
const Factory::Registration kFirstChip(ETutorialTarget::FirstChipInInventory,
                                       &MakeTutorialHandler<FirstChipInInventoryHandler>);
const Factory::Registration kChipEquip(ETutorialTarget::ChipEquipButton,
                                       &MakeTutorialHandler<ChipEquipButtonHandler>);
const Factory::Registration kEquipmentTab(ETutorialTarget::EquipmentTab,
                                          &MakeTutorialHandler<EquipmentTabHandler>);
const Factory::Registration kFirstEquipment(ETutorialTarget::FirstEquipmentInInventory,
                                            &MakeTutorialHandler<FirstEquipmentInInventoryHandler>);
const Factory::Registration kEquipmentEquip(ETutorialTarget::EquipmentEquipButton,
                                            &MakeTutorialHandler<EquipmentEquipButtonHandler>);
const Factory::Registration kHeroScreen(ETutorialTarget::HeroUpgradeUIButton,
                                        &MakeTutorialHandler<HeroUpgradeUIButtonHandler>);
const Factory::Registration kFirstHeroUpgrade(ETutorialTarget::FirstHeroUpgradeButton,
                                              &MakeTutorialHandler<FirstHeroUpgradeButtonHandler>);
const Factory::Registration kHeroBack(ETutorialTarget::HeroUpgradeBackButton,
                                      &MakeTutorialHandler<HeroUpgradeBackButtonHandler>);
const Factory::Registration kTurretSlot(ETutorialTarget::TurretUnitSlot,
                                        &MakeTutorialHandler<TurretUnitSlotHandler>);
const Factory::Registration kTurretUpgrade(ETutorialTarget::TurretUpgradeButton,
                                           &MakeTutorialHandler<TurretUpgradeButtonHandler>);
const Factory::Registration kUnitClose(ETutorialTarget::UnitUpgradeCloseButton,
                                       &MakeTutorialHandler<UnitUpgradeCloseButtonHandler>);
const Factory::Registration kEnhancementTab(ETutorialTarget::EnhancementTabButton,
                                            &MakeTutorialHandler<EnhancementTabButtonHandler>);
const Factory::Registration kRefinementTab(ETutorialTarget::WorkshopRefinementButton,
                                           &MakeTutorialHandler<WorkshopRefinementButtonHandler>);

}  // namespace

}  // namespace cb
