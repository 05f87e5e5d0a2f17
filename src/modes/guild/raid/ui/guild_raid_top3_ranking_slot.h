// A place on the raid lobby's podium: the member's medal, profile picture and frame, nickname and
// damage of the day, the damage in the colour of the place.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct GuildRaidMemberRank;

class GuildRaidTop3RankingSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _rankIconImage;
    std::string _rank1Sprite = "Sprites/UI/Ranking/medal_1";
    std::string _rank2Sprite = "Sprites/UI/Ranking/medal_2";
    std::string _rank3Sprite = "Sprites/UI/Ranking/medal_3";
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileBorderImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _damageText;
    engine::Color _rank1DamageColor{1, 0.84f, 0, 1};
    engine::Color _rank2DamageColor{0.75f, 0.75f, 0.75f, 1};
    engine::Color _rank3DamageColor{0.8f, 0.5f, 0.2f, 1};
    engine::Color _defaultDamageColor{1, 1, 1, 1};
    FIELDS(_rankIconImage, _rank1Sprite, _rank2Sprite, _rank3Sprite, _profileIconImage, _profileBorderImage,
           _nickText, _damageText, _rank1DamageColor, _rank2DamageColor, _rank3DamageColor,
           _defaultDamageColor)

    // Fills the place, or hides it for no entry.
    void Bind(const GuildRaidMemberRank* entry);
    engine::Color GetRankDamageColor(int32_t rank) const;
    // Empty for a rank off the podium.
    std::string GetRankSprite(int32_t rank) const;
    int32_t BindToken() const { return _bindToken; }

private:
    int32_t _bindToken = 0;
};

}  // namespace cb
