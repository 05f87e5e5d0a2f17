// The equipment manager over small tables with the game's theme and the equipment screens'
// templates, for tests that build the screens themselves.
#pragma once
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/canvas.h"
#include "meta/equipment/equipment_fixture.h"
#include "support/game_templates.h"

namespace cb::testing {

class EquipmentScreensTest : public EquipmentTest {
protected:
    EquipmentScreensTest() {
        LoadTemplateFoldersOnce({"ui", "equipment", "chips", "lobby", "minions"}, /*withTheme=*/true);
    }

    template <class T>
    T* Build(const std::string& name) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(name, nullptr);
        EXPECT_NE(node, nullptr) << name;
        Frames(1);
        return node ? node->GetComponentInChildren<T>(true) : nullptr;
    }

    // The screen under a canvas of its own, as the game shows it, after its first frame.
    template <class T>
    T* BuildOnCanvas(const std::string& name) {
        engine::Node* canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(name, canvas);
        EXPECT_NE(node, nullptr) << name;
        Frames(1);
        return node ? node->GetComponent<T>() : nullptr;
    }

    std::shared_ptr<Equipment> Owned(EquipmentRarity rarity, EquipmentType slot, int32_t tier,
                                     int32_t quantity = 1) {
        auto item = Item(rarity, slot, tier);
        item->quantity = quantity;
        gear->AddToInventory(item, false);
        return gear->Inventory().back();
    }
};

}  // namespace cb::testing
