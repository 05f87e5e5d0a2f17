/*
 * Shows one owned skin as an icon with a rarity frame and rank stars, and opens the matching
 * detail popup on a tap. Each initialiser takes a table row of its own kind, sets the picture,
 * frame and stars, then stores the row and rank and binds the button. OnButtonClicked later picks
 * the popup from the stored row. The rows are held as plain pointers and not owned, so the tables
 * they come from must outlive the icon.
 */
#include "meta/rankings/ui/ranking_owned_skin_icon_ui.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/values/invariant_text.h"
#include "meta/skins/unit_skin_records.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(RankingOwnedSkinIconUI, "_skinRarityBGImage", "_rankStarsContainer", "_button");

void RankingOwnedSkinIconUI::InitializeHeroSkin(const SkinDataSO* row, int32_t rank) {
    InitializeHeroOrWeapon(row, rank, ESkinType::Hero);
}

void RankingOwnedSkinIconUI::InitializeWeaponSkin(const SkinDataSO* row, int32_t rank) {
    InitializeHeroOrWeapon(row, rank, ESkinType::Weapon);
}

void RankingOwnedSkinIconUI::InitializeHeroOrWeapon(const SkinDataSO* row, int32_t rank, ESkinType type) {
    // A null row leaves the icon entirely as it was, with no button bound by this call.
    if (!row) return;
    if (_skinIconImage && row->SkinIcon()) _skinIconImage->SetSprite(row->SkinIcon()->path);
    ShowFrameAndStars(row->SkinRarity(), rank);
    // Hero and weapon skins share one row type and one field, so the type has to be stored with
    // the row for the tap to tell them apart.
    _heroWeaponSkinData = row;
    _skinType = type;
    _rank = rank;
    BindButton();
}

void RankingOwnedSkinIconUI::InitializeUnitSkin(const UnitSkinDataSO* row, int32_t rank) {
    if (!row) return;
    if (_skinIconImage)
        if (auto icon = ResourceUtility::GetUnitSkinIcon(row->unitSkinId))
            _skinIconImage->SetSprite(icon->path);
    // Here the rarity comes from the text of the id, while the other kinds take it from their row.
    ShowFrameAndStars(ParseRarityFromUnitSkinId(row->unitSkinId), rank);
    _unitSkinData = row;
    _rank = rank;
    BindButton();
}

void RankingOwnedSkinIconUI::InitializeBunkerSkin(const BunkerSkinDataSO* row, int32_t rank) {
    if (!row) return;
    if (_skinIconImage)
        if (auto icon = ResourceUtility::GetBunkerSkinIcon(row->skinId))
            _skinIconImage->SetSprite(icon->path);
    ShowFrameAndStars(row->rarity, rank);
    _bunkerSkinData = row;
    _rank = rank;
    BindButton();
}

ESkinRarity RankingOwnedSkinIconUI::ParseRarityFromUnitSkinId(const std::string& unitSkinId) {
    // Lowering the case first lets "MYTHIC" and "Mythic" match alike; the search finds the word
    // anywhere in the id.
    const std::string id = engine::AsciiLower(unitSkinId);
    if (id.find("mythic") != std::string::npos) return ESkinRarity::Mythic;
    if (id.find("transcend") != std::string::npos) return ESkinRarity::Transcend;
    return ESkinRarity::Legendary;
}

void RankingOwnedSkinIconUI::ShowFrameAndStars(ESkinRarity rarity, int32_t rank) {
    if (_skinRarityBGImage)
        _skinRarityBGImage->SetSprite(ResourceUtility::GetSkinRarityFramePathForIconList(rarity));
    UpdateRankStars(rank);
}

void RankingOwnedSkinIconUI::UpdateRankStars(int32_t rank) {
    if (!_rankStarsContainer) return;
    const auto& stars = _rankStarsContainer->Children();
    // The smaller count wins: a container with three children shows three stars, and children past
    // the fifth are not touched.
    const size_t shown = std::min(stars.size(), static_cast<size_t>(kStars));
    for (size_t i = 0; i < shown; ++i)
        if (auto* image = stars[i]->GetComponent<engine::UiImage>())
            image->SetSprite(static_cast<int32_t>(i) < rank ? _starFilledSprite : _starEmptySprite);
}

void RankingOwnedSkinIconUI::BindButton() {
    if (!_button) return;
    // Cleared first, so that filling the same icon again does not leave two handlers on one click.
    _button->onClick.Clear();
    _button->onClick.Connect(this, &RankingOwnedSkinIconUI::OnButtonClicked);
}

void RankingOwnedSkinIconUI::OnButtonClicked() {
    if (!UIManager::Find()) return;
    AudioUtils::PlayButtonClick(1);
    if (_heroWeaponSkinData && _skinType) {
        const char* popup = *_skinType == ESkinType::Hero ? "HeroSkinDetailPopup" : "WeaponSkinDetailPopup";
        // The popup gets the skin's rank-up currency type first and the rank second; the other
        // kinds pass costType1 in the same place.
        ScreenRegistry::ShowByName(popup, UIParams{_heroWeaponSkinData->RankUpCurrencyType(), _rank});
    } else if (_unitSkinData) {
        ScreenRegistry::ShowByName("UnitSkinDetailPopup", UIParams{_unitSkinData->costType1, _rank});
    } else if (_bunkerSkinData) {
        ScreenRegistry::ShowByName("BunkerSkinDetailPopup", UIParams{_bunkerSkinData->costType1, _rank});
    }
}

}  // namespace cb
