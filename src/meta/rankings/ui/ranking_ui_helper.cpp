/*
 * Turns ranking data into what the boards and the profile popup show: labels, medals, sprites,
 * coloured names and hero animation states. The class keeps no state of its own; the methods that
 * need a manager look it up at each call. The sprite lookups answer with none when a manager,
 * table or row is missing, and the caller decides what to show then. OpenUserDetailPopup is the
 * way from a tapped row to the profile popup.
 */
#include "meta/rankings/ui/ranking_ui_helper.h"

#include <fmt/format.h>

#include "core/assets/resource_utility.h"
#include "core/data/profile_catalogue.h"
#include "core/data/remote_config_manager.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "server/services/ranking_records.h"
#include "ui/framework/screen_registry.h"

namespace cb {
namespace {

constexpr int32_t kMedalRanks = 3;

// The sprite held in the row wins; the path is loaded only when there is none, and an empty path
// is not tried.
std::optional<Sprite> PictureOf(const std::optional<Sprite>& sprite, const std::string& path) {
    if (sprite) return sprite;
    if (path.empty()) return std::nullopt;
    return ResourceUtility::LoadSprite(path);
}

}  // namespace

std::string RankingUIHelper::GetRankRangeText(int32_t currentCutline, int32_t nextCutline) {
    if (nextCutline == 0) return fmt::format("{}+", currentCutline);
    if (nextCutline == currentCutline + 1) return fmt::format("{}", currentCutline);
    return fmt::format("{}-{}", currentCutline, nextCutline - 1);
}

void RankingUIHelper::SetTopRankingImage(engine::UiImage* image, const std::vector<std::string>& sprites,
                                         int32_t rank) {
    if (!image) return;
    // The size test comes before the index: with two sprites, rank 3 counts as having no medal and
    // the image is hidden.
    const bool medal = rank >= 1 && rank <= kMedalRanks && static_cast<int32_t>(sprites.size()) >= rank;
    if (medal) image->SetSprite(sprites[static_cast<size_t>(rank - 1)]);
    image->GetNode()->SetActive(medal);
}

std::optional<Sprite> RankingUIHelper::ProfileIconSprite(int32_t iconIndex) {
    auto unlocks = Managers::Find<ContentUnlockManager>();
    const ProfileIconRuntimeDataSO* table = unlocks ? unlocks->GetProfileIconData() : nullptr;
    const auto* row = table ? table->GetIconByIndex(iconIndex) : nullptr;
    return row ? PictureOf(row->iconSprite, row->iconPath) : std::nullopt;
}

std::optional<Sprite> RankingUIHelper::ProfileFrameSprite(int32_t frameIndex) {
    auto unlocks = Managers::Find<ContentUnlockManager>();
    const ProfileFrameRuntimeDataSO* table = unlocks ? unlocks->GetProfileFrameData() : nullptr;
    const auto* row = table ? table->GetFrameByIndex(frameIndex) : nullptr;
    return row ? PictureOf(row->frameSprite, row->framePath) : std::nullopt;
}

void RankingUIHelper::ShowNickname(engine::UiText* text, const std::string& nickname, int32_t passType) {
    if (!text) return;
    // The name is set as literal text because players choose it; passed through SetText it could
    // be read as markup.
    text->ShowLiteralText(nickname);
    TextUtility::ApplyNicknameColor(text, passType);
}

void RankingUIHelper::ShowStatus(engine::UiText* text, const std::string& value) {
    if (!text) return;
    text->SetText(value);
    text->GetNode()->SetActive(true);
}

void RankingUIHelper::OpenUserDetailPopup(const RankingItem& item) {
    auto config = Managers::Find<RemoteConfigManager>();
    // A missing config counts as switched off, so the tap does nothing.
    if (!config || !config->UserRankDetailPopupEnable()) return;
    // The whole item travels as parameter 0, which is where the profile popup reads it in Opened.
    ScreenRegistry::ShowByName("RankingUserDetailPopup", UIParams{item});
}

void RankingUIHelper::PlayHeroSkin(engine::Animator* animator, int32_t heroSkinId, bool idleWhenMissing) {
    if (!animator) return;
    // Idle is the starting choice. Skin 0 keeps it whatever idleWhenMissing says; a skin id of 12
    // without a clip keeps it only when the flag is set, and otherwise returns before the animator
    // is touched.
    std::string state = kIdleHeroState;
    if (heroSkinId > 0) {
        auto skins = Managers::Find<SkinManager>();
        const SkinDataSO* skin = skins ? skins->GetSkinData(heroSkinId) : nullptr;
        if (skin && skin->SkinAnimationClip())
            state = skin->SkinAnimationClip()->Name();
        else if (!idleWhenMissing)
            return;
    }
    auto* display = animator->GetNode()->GetComponentInParent<UIHeroSkinDisplay>();
    // The display is used only while the animator's node is active in the hierarchy; otherwise the
    // state goes straight to the animator.
    if (display && animator->GetNode()->ActiveInHierarchy())
        display->ApplyHeroSkin(state);
    else
        animator->Play(state);
}

std::optional<Sprite> RankingUIHelper::WeaponSkinSprite(int32_t weaponSkinId) {
    // Ids of 0 and below mean no weapon skin, and the lookup is skipped.
    if (weaponSkinId <= 0) return std::nullopt;
    auto skins = Managers::Find<SkinManager>();
    const SkinDataSO* skin = skins ? skins->GetSkinData(weaponSkinId) : nullptr;
    return skin ? skin->SkinSprites()[0] : std::nullopt;
}

}  // namespace cb
