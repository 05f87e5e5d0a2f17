// One guild of a ranking: its place (a medal for the first three), flag, name and combat power; a
// tap hands the guild's number back.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;

class GuildRankingSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::UiImage> _rankIconImage;
    std::string _rank1Sprite;
    std::string _rank2Sprite;
    std::string _rank3Sprite;
    engine::Ref<GuildIcon> _flagIcon;
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiText> _combatPowerText;
    engine::Ref<engine::Button> _button;
    FIELDS(_rankText, _rankIconImage, _rank1Sprite, _rank2Sprite, _rank3Sprite, _flagIcon, _nameText,
           _combatPowerText, _button)

    void Bind(const GuildListEntry* entry, std::function<void(int32_t)> onClick);
    // The medal of ranks 1 to 3, or empty.
    std::string GetRankSprite(int32_t rank) const;

private:
    void Awake() override;
    void OnDestroy() override;

    std::function<void(int32_t)> _onClick;
    int32_t _guildIdx = 0;
};

}  // namespace cb
