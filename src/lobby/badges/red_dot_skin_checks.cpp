// The skill-equip badges of hero and unit skins: lit from the first skin unlock of their kind on
// this device until the player opens the skill slots from the skin screen (the device mark 1).
#include "core/data/shared_enums.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/badges/red_dot_units.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/unit_skin_manager.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

namespace {
constexpr std::string_view kUnitSkinSkillEquipNode = "Lobby.Upgrade.Unit.{0}.Skin.SkillEquip";

bool AwaitsSkillSlots(std::string_view key) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings && settings->GetInt(key, skin_panel::kNoSkinYet) == skin_panel::kFirstSkinUnlocked;
}
}  // namespace

void RedDotManager::CheckHeroSkinSkillEquipAvailability() {
    try {
        const std::string node(HeroSkinUI::kSkillEquipBadge);
        CreateNodeHierarchy(node);
        SetRedDotActive(node, AwaitsSkillSlots(HeroSkinUI::kFirstUnlockKey));
    } catch (const std::exception&) {
        // A badge is a convenience; a device that cannot answer leaves it as it was.
    }
}

void RedDotManager::CheckUnitSkinSkillEquipAvailability(std::optional<EUnitType> unitType) {
    auto check = [this](EUnitType unit) {
        const std::string name = engine::EnumName(unit);
        const std::string node = engine::Compose(kUnitSkinSkillEquipNode, name);
        CreateNodeHierarchy(node);
        SetRedDotActive(node,
                        AwaitsSkillSlots(engine::Compose(UnitSkinManager::kFirstUnlockKeyFormat, name)));
    };
    if (unitType) {
        check(*unitType);
        return;
    }
    for (EUnitType unit : kUnitTypesForCheck) check(unit);
}

}  // namespace cb
