#include "modes/punch_king/screens/punch_king_boss_view.h"

#include <map>
#include <string>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/values/enum_names.h"

namespace cb::punch_king_view {

namespace {

constexpr const char* kImmunityTemplate = "PunchKingImmunityIcon";

// Shared by every screen for the whole run: a reopened screen looks nothing up twice.
std::map<EDebuffType, std::string>& DebuffSprites() {
    static std::map<EDebuffType, std::string> sprites;
    return sprites;
}

}  // namespace

const char* RaceKey(EEnemyRaceType race) {
    switch (race) {
        case EEnemyRaceType::Void:
            return "enemy_type_void";
        case EEnemyRaceType::Nature:
            return "enemy_type_nature";
        case EEnemyRaceType::Machine:
            return "enemy_type_machine";
        case EEnemyRaceType::AlienE:
            return "enemy_type_alien";
        case EEnemyRaceType::Ice:
            return "enemy_type_ice";
        case EEnemyRaceType::Fire:
            return "enemy_type_fire";
        case EEnemyRaceType::Sea:
            return "enemy_type_sea";
        default:
            return "enemy_type_unknown";
    }
}

void FillImmunityIcons(engine::Node* container, const EnemyDataSO& row,
                       std::vector<engine::Ref<engine::Node>>& made) {
    for (engine::Ref<engine::Node>& icon : made)
        if (icon) icon->Destroy();
    made.clear();
    if (!container || !row.immunDebuffTypes) return;
    for (EDebuffType debuff : *row.immunDebuffTypes) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kImmunityTemplate, container);
        if (!node) return;
        std::string& sprite = DebuffSprites()[debuff];
        if (sprite.empty()) sprite = "Sprites/UI/Debuff/" + engine::EnumName(debuff);
        if (auto* image = node->GetComponent<engine::UiImage>()) image->SetSprite(sprite);
        made.emplace_back(node);
    }
}

}  // namespace cb::punch_king_view
