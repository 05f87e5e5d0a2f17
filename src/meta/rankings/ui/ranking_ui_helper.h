// What every ranking board's rows share: the rank-band label of a reward row, the medal of ranks 1
// to 3, the sprites of a row's profile icon and frame, the opening of another player's profile, and
// the hero in a skin on a podium place or a profile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"

namespace engine {
class Animator;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct RankingItem;

class RankingUIHelper {
public:
    // "101+" for an open band (no next cut-line), "3" for a single rank, "4-10" otherwise.
    static std::string GetRankRangeText(int32_t currentCutline, int32_t nextCutline);

    // Shows the medal of ranks 1 to 3 when the sprites hold it; hides it for any other rank.
    static void SetTopRankingImage(engine::UiImage* image, const std::vector<std::string>& sprites,
                                   int32_t rank);

    // The sprite of a profile icon or frame by its index: the table's own, else the one at its path;
    // none without the table, the row or a picture.
    static std::optional<Sprite> ProfileIconSprite(int32_t iconIndex);
    static std::optional<Sprite> ProfileFrameSprite(int32_t frameIndex);

    // Another player's name as sent: shown as plain text, never read as markup, in the colour of the
    // player's membership.
    static void ShowNickname(engine::UiText* text, const std::string& nickname, int32_t passType);

    // Opens another player's profile, only while the remote switch allows it.
    static void OpenUserDetailPopup(const RankingItem& item);

    // Plays the hero skin's state on the animator ("UI_Marine_Idle" for skin 0), through the hero
    // display around it when there is one. A skin that has no row or clip plays the idle state when
    // idleWhenMissing is set, and changes nothing otherwise.
    static void PlayHeroSkin(engine::Animator* animator, int32_t heroSkinId, bool idleWhenMissing);
    // The first picture of a weapon skin, or none.
    static std::optional<Sprite> WeaponSkinSprite(int32_t weaponSkinId);

    static constexpr const char* kIdleHeroState = "UI_Marine_Idle";

    // Shows a status line with the text.
    static void ShowStatus(engine::UiText* text, const std::string& value);

    // A row made from its template under the parent and kept in `made`; none, and nothing kept,
    // when the template is missing or its root lacks the row's component.
    template <class Row>
    static Row* InstantiateRow(const std::string& templateName, engine::Node* parent,
                               std::vector<engine::Ref<engine::Node>>& made) {
        if (templateName.empty() || !parent) return nullptr;
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(templateName, parent);
        if (!node) return nullptr;
        Row* row = node->GetComponent<Row>();
        if (!row) {
            node->Destroy();
            return nullptr;
        }
        made.emplace_back(node);
        return row;
    }
};

}  // namespace cb
