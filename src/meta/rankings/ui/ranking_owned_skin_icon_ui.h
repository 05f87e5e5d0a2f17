// One owned skin on another player's profile: its icon in the frame of its rarity and its rank in
// five stars. A tap opens the skin's detail at that rank.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace cb {

class SkinDataSO;
struct BunkerSkinDataSO;
struct UnitSkinDataSO;

class RankingOwnedSkinIconUI : public engine::Component {
public:
    static constexpr int32_t kStars = 5;

    engine::Ref<engine::UiImage> _skinIconImage;
    engine::Ref<engine::UiImage> _skinRarityBGImage;
    engine::Ref<engine::Node> _rankStarsContainer;
    engine::Ref<engine::Button> _button;
    std::string _starFilledSprite;
    std::string _starEmptySprite;
    FIELDS(_skinIconImage, _skinRarityBGImage, _rankStarsContainer, _button, _starFilledSprite,
           _starEmptySprite)

    void InitializeHeroSkin(const SkinDataSO* row, int32_t rank);
    void InitializeWeaponSkin(const SkinDataSO* row, int32_t rank);
    void InitializeUnitSkin(const UnitSkinDataSO* row, int32_t rank);
    void InitializeBunkerSkin(const BunkerSkinDataSO* row, int32_t rank);

    // Empty names Legendary; an id with "mythic" is Mythic, else one with "transcend" Transcend.
    static ESkinRarity ParseRarityFromUnitSkinId(const std::string& unitSkinId);

    void OnButtonClicked();

private:
    void InitializeHeroOrWeapon(const SkinDataSO* row, int32_t rank, ESkinType type);
    void ShowFrameAndStars(ESkinRarity rarity, int32_t rank);
    void UpdateRankStars(int32_t rank);
    void BindButton();

    const SkinDataSO* _heroWeaponSkinData = nullptr;
    const UnitSkinDataSO* _unitSkinData = nullptr;
    const BunkerSkinDataSO* _bunkerSkinData = nullptr;
    std::optional<ESkinType> _skinType;
    int32_t _rank = 0;
};

}  // namespace cb
