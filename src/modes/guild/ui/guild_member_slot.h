// One member of the guild hall: profile, nickname, level, combat power, the leader's crown, and
// whether the member is online or when he was last seen.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildMemberSlot : public engine::Component {
public:
    static constexpr double OnlineThresholdMinutes = 5.0;
    static constexpr int32_t LastActiveMaxDays = 7;

    engine::Ref<engine::UiImage> _backgroundImage;
    std::string _normalBackgroundSprite;
    std::string _mySelfBackgroundSprite;
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileBorderImage;
    engine::Ref<engine::UiImage> _onlineStatusImage;
    std::string _onlineSprite;
    std::string _offlineSprite;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _combatPowerText;
    engine::Ref<engine::UiText> _lastActiveText;
    engine::Ref<engine::Node> _leaderIcon;
    engine::Ref<engine::Button> _slotButton;
    engine::Ref<engine::Node> _panelAnchor;
    FIELDS(_backgroundImage, _normalBackgroundSprite, _mySelfBackgroundSprite, _profileIconImage,
           _profileBorderImage, _onlineStatusImage, _onlineSprite, _offlineSprite, _nickText, _levelText,
           _combatPowerText, _lastActiveText, _leaderIcon, _slotButton, _panelAnchor)

    void Bind(const GuildMember* member, const std::string& myGamerId,
              std::function<void(GuildMemberSlot*)> onClicked);
    const GuildMember* Member() const { return _hasMember ? &_member : nullptr; }
    engine::Node* PanelAnchor() const;
    // Online: seen within five minutes of the server clock, or at a time still to come.
    static bool IsOnline(engine::DateTime lastActiveAt, engine::DateTime nowUtc);

private:
    void OnDestroy() override;
    void ApplyOnlineStatus();

    GuildMember _member;
    bool _hasMember = false;
    std::function<void(GuildMemberSlot*)> _onClicked;
    uint32_t _bindToken = 0;
};

}  // namespace cb
