/*
 * Shows one drawn chip in a popup: icon, background colour of its rarity, name and effect text.
 * Opened looks up the managers, fills the fields from the chip in its first parameter and starts
 * the opening animation; CloseAsync plays the shrinking one and then hides the screen. Both
 * animations act on the same panel, so running tweens are killed before a new one starts and when
 * the popup closes or is destroyed. Widgets are checked before use, so a layout may lack some of
 * them.
 */
#include "shop/gacha/screens/chip_detail_for_gacha_popup.h"

#include <utility>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_tables.h"
#include "meta/equipment/equipment_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipDetailForGachaPopup);

namespace {

// "{rarity}-{slot} chip" in each language.
constexpr std::string_view kChipNameKey = "chip_gacha_name";
constexpr std::string_view kUnknownChipNameKey = "chip_gacha_unknown_name";
constexpr std::string_view kNoEffectKey = "chip_gacha_no_effect";
constexpr engine::Color kMissingIconTint{0.5f, 0.5f, 0.5f, 1};

// The chip icons of this folder are packed sprites.
const bool kIconFolder = [] {
    // The alias is registered without the constant's last character, while ShowChip appends the
    // icon name directly to the whole constant; the constant therefore has to end in its
    // separator.
    ResourceManager::RegisterAlias(std::string(ChipDetailForGachaPopup::kChipIconFolder.substr(
                                       0, ChipDetailForGachaPopup::kChipIconFolder.size() - 1)),
                                   "Sprites/UI/ChipIcons");
    return true;
}();

// The slot names shown when no equipment manager runs.
std::string FallbackSlotName(EquipmentType type) {
    switch (type) {
        case EquipmentType::Shield:
            return LocalizationManager::GetLocalizedText("equipment_type_shield");
        case EquipmentType::Helmet:
            return LocalizationManager::GetLocalizedText("equipment_type_helmet");
        case EquipmentType::Armor:
            return LocalizationManager::GetLocalizedText("equipment_type_armor");
        case EquipmentType::Weapon:
            return LocalizationManager::GetLocalizedText("equipment_type_weapon");
        case EquipmentType::EnergyCore:
            return LocalizationManager::GetLocalizedText("equipment_type_core");
        case EquipmentType::Boots:
            return LocalizationManager::GetLocalizedText("equipment_type_boots");
    }
    // A type outside the cases above is shown by its member name, which is not translated.
    return std::string(engine::EnumName(type));
}

}  // namespace

engine::Color ChipDetailForGachaPopup::RarityBackgroundColor(EChipRarityType rarity) {
    return ResourceUtility::GetRarityColor(rarity);
}

void ChipDetailForGachaPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &ChipDetailForGachaPopup::OnBackgroundClicked);
}

// Without a chip the popup shows what its layout holds.
void ChipDetailForGachaPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _uiManager = UIManager::Find();
    // Fetched before ShowChip, because ChipName chooses between the manager's slot names and the
    // fallback ones by this pointer.
    _equipmentManager = Managers::Find<EquipmentManager>();
    // Both the parameter and the pointer inside it may be missing, so each is tested.
    if (const auto* chip = params.Get<std::shared_ptr<Chip>>(0); chip && *chip) ShowChip(*chip);
    PlayOpenAnimation();
}

void ChipDetailForGachaPopup::ShowChip(std::shared_ptr<Chip> chip) {
    // The popup keeps its own share of the chip, so the chip outlives the caller's parameters
    // while it is on display.
    _displayedChip = std::move(chip);
    const Chip& shown = *_displayedChip;
    if (_chipIcon) {
        std::shared_ptr<Sprite> sprite;
        // A Helmet chip of Epic rarity looks for Helmet_Epic in the icon folder, so renaming a
        // member of either enum also changes the icon name looked for.
        const std::string path = std::string(kChipIconFolder) +
                                 std::string(engine::EnumName(shown.slotType)) + "_" +
                                 std::string(engine::EnumName(shown.rarity));
        if (auto resources = Managers::Find<ResourceManager>())
            sprite = resources->LoadResource<Sprite>(ResourceManager::ResolvePath(path));
        if (sprite) {
            _chipIcon->sprite = sprite->path;
            // White undoes the grey tint that an earlier chip without an icon may have left. In
            // the missing case only the tint changes, and the image keeps its previous sprite.
            _chipIcon->color = engine::Color::White();
        } else {
            _chipIcon->color = kMissingIconTint;
        }
    }
    if (_chipIconBackground) _chipIconBackground->color = RarityBackgroundColor(shown.rarity);
    if (_chipNameText) _chipNameText->SetText(ChipName(shown));
    if (_chipEffectText) {
        std::string effect = shown.GetFormattedEffectText();
        _chipEffectText->SetText(effect.empty() ? LocalizationManager::GetLocalizedText(kNoEffectKey)
                                                : std::move(effect));
    }
}

std::string ChipDetailForGachaPopup::ChipName(const Chip& chip) const {
    // A name that cannot be built falls back to the unknown chip text, so the exception does not
    // stop the popup from opening.
    try {
        const std::string slot = _equipmentManager
                                     ? _equipmentManager->GetEquipmentTypeDisplayName(chip.slotType)
                                     : FallbackSlotName(chip.slotType);
        return LocalizationManager::GetLocalizedTextFormat(kChipNameKey,
                                                           ChipTables::RarityGachaName(chip.rarity), slot);
    } catch (const std::exception&) {
        return LocalizationManager::GetLocalizedText(kUnknownChipNameKey);
    }
}

void ChipDetailForGachaPopup::PlayOpenAnimation() {
    if (!_popupPanel) return;
    // A closing tween that is still running would pull the panel's scale against the growing one.
    KillPanelTweens();
    UiTweens::GrowIn(_popupPanel.Get(), 0, _openAnimationDuration);
}

engine::Task<> ChipDetailForGachaPopup::CloseAsync() {
    if (_popupPanel) {
        KillPanelTweens();
        // The screen is hidden only after this wait, otherwise the shrinking would not be seen;
        // without a panel it is hidden at once. Unscaled time lets the popup close even while the
        // game's time is stopped.
        co_await engine::Tweens::ScaleTo(_popupPanel.Get(), {0, 0}, _closeAnimationDuration)
            ->SetEase(engine::Ease::InBack)
            ->SetUnscaled()
            ->AsTask();
    }
    if (auto ui = UIManager::Find()) ui->Hide<ChipDetailForGachaPopup>();
}

void ChipDetailForGachaPopup::KillPanelTweens() {
    if (_popupPanel) engine::Tweens::Kill(_popupPanel.Get());
}

void ChipDetailForGachaPopup::Closed(const UIParams& params) {
    // The popup can also be hidden without CloseAsync, so an opening tween may still be running
    // here.
    KillPanelTweens();
    UIBase::Closed(params);
}

// A tween left running would go on working on a panel that is being destroyed.
void ChipDetailForGachaPopup::OnDestroy() { KillPanelTweens(); }

}  // namespace cb
