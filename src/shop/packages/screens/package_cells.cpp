/*
 * Builds reward cells from templates, plays the click sound, shows store failures and counts
 * seconds for the package screens. Both Add functions work alike: check the inputs, instantiate
 * the template, find the expected component in it, fill it, and return null if any step fails.
 */
#include "shop/packages/screens/package_cells.h"

#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_params.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace PackageCells {

void DestroyChildren(engine::Node* container) {
    if (!container) return;
    // Walks a copy of the child list, so destroying a child cannot disturb the loop.
    for (engine::Node* child : std::vector<engine::Node*>(container->Children())) child->Destroy();
}

ItemDisplayComponent* AddCurrency(const std::string& cellTemplate, engine::Node* container,
                                  ECurrencyType type, int32_t amount, engine::Node** root) {
    if (!container || cellTemplate.empty()) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(cellTemplate, container);
    auto* cell = node ? node->GetComponentInChildren<ItemDisplayComponent>(true) : nullptr;
    if (!cell) {
        // A template without the expected component is removed again, so a failure leaves no stray
        // node. `root` is not written in that case, so the caller must set its own starting value.
        if (node) node->Destroy();
        return nullptr;
    }
    cell->SetupItem(type, amount);
    if (root) *root = node;
    return cell;
}

ChipInventoryItem* AddChip(const std::string& cellTemplate, engine::Node* container, int32_t chipId,
                           const engine::Object* owner, engine::Node** root) {
    auto chips = Managers::Find<ChipManager>();
    if (!container || cellTemplate.empty() || !chips) return nullptr;
    // The chip is made before the node, so an id that yields no chip leaves the container
    // untouched.
    std::shared_ptr<Chip> chip = chips->CreateChipByID(chipId, 1);
    if (!chip) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(cellTemplate, container);
    auto* cell = node ? node->GetComponentInChildren<ChipInventoryItem>(true) : nullptr;
    if (!cell) {
        if (node) node->Destroy();
        return nullptr;
    }
    cell->Initialize(chip, false, false);
    cell->OnChipClicked.Connect(owner, [](ChipInventoryItem* clicked) {
        if (clicked) ScreenRegistry::ShowByName("ChipDescriptionPopup", UIParams{clicked->GetChip()});
    });
    if (root) *root = node;
    return cell;
}

void SetCellSize(engine::Node* cell, float size) {
    if (auto* rect = cell ? cell->GetComponent<engine::RectTransform>() : nullptr) {
        rect->SetSizeWithCurrentAnchors(0, size);
        rect->SetSizeWithCurrentAnchors(1, size);
    }
}

void ShowStoreFailure(const std::string& message) {
    ToastManager::ShowToast(IAPManager::FailureText(message), kFailureToastSeconds, ToastType::Error);
}

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled(kClickSound, 1, 1); }

}  // namespace PackageCells

bool SecondBeat::Tick() {
    // Gives at most one beat per call and drops the remainder: with frames of 0.4 seconds the
    // third call reaches 1.2, returns true and starts again from 0. It suits refreshing a display,
    // while the time left has to come from a clock.
    _elapsed += _gameTime ? engine::Time::Delta() : engine::Time::UnscaledDelta();
    if (_elapsed < 1) return false;
    _elapsed = 0;
    return true;
}

}  // namespace cb
