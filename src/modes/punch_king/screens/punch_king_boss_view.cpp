/*
 * Turns a row of enemy data into what a screen can draw: a text key, a row of icon nodes and a
 * portrait sprite. Two function-local static maps sit behind it, one for debuff icons and one for
 * portraits, so what one screen loaded serves the next. The icon filler loads synchronously and
 * hands its nodes back through the caller's list, which the caller must pass in again for the old
 * icons to go. The portrait is loaded in a coroutine, so both the screen and the image are checked
 * again once it resumes.
 */
#include "modes/punch_king/screens/punch_king_boss_view.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/assets/resource_manager.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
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

// Boss id to portrait, kept for the whole run like the debuff icons.
std::unordered_map<int32_t, std::shared_ptr<Sprite>>& Portraits() {
    static std::unordered_map<int32_t, std::shared_ptr<Sprite>> portraits;
    return portraits;
}

}  // namespace

// A race without a case here gets the unknown key, so the caller can look up the result without a
// null check.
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
    // Old icons go before the container and the row are checked, so a null container or a boss
    // without immunities leaves an empty row instead of the previous boss's icons.
    for (engine::Ref<engine::Node>& icon : made)
        if (icon) icon->Destroy();
    made.clear();
    if (!container || !row.immunDebuffTypes) return;
    for (EDebuffType debuff : *row.immunDebuffTypes) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kImmunityTemplate, container);
        // A template that cannot be instantiated ends the whole fill, since the next debuff would
        // ask for the same one.
        if (!node) return;
        // Recorded before its picture is looked up, so the next fill destroys the icon even when
        // no sprite was found.
        made.emplace_back(node);
        auto kept = DebuffSprites().find(debuff);
        if (kept == DebuffSprites().end()) {
            auto resources = Managers::Find<ResourceManager>();
            std::shared_ptr<Sprite> found =
                resources ? resources->LoadResource<Sprite>("Sprites/UI/Debuff/" + engine::EnumName(debuff))
                          : nullptr;
            if (!found) continue;  // the icon keeps its template's picture
            // Hits alone are stored. A sprite that failed to load is asked for again on the next
            // fill.
            kept = DebuffSprites().emplace(debuff, found->path).first;
        }
        if (auto* image = node->GetComponent<engine::UiImage>()) image->SetSprite(kept->second);
    }
}

engine::Task<> ShowPortraitAsync(engine::Ref<engine::Node> screen, engine::Ref<engine::UiImage> image,
                                 int32_t bossId) {
    if (!image) co_return;
    if (auto kept = Portraits().find(bossId); kept != Portraits().end()) {
        image->SetSprite(kept->second->path);
        co_return;
    }
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    std::shared_ptr<Sprite> portrait =
        co_await resources->LoadResourceAsync<Sprite>(fmt::format("Sprites/Enemies/{}", bossId));
    // A null portrait never enters the cache, which lets HasCachedPortrait and the lookup above
    // count on a real sprite behind each id.
    if (!portrait || !screen) co_return;
    Portraits()[bossId] = portrait;
    // The image may have gone during the load while the screen stayed, hence its own check.
    if (image) image->SetSprite(portrait->path);
}

bool HasCachedPortrait(int32_t bossId) { return Portraits().contains(bossId); }

}  // namespace cb::punch_king_view
