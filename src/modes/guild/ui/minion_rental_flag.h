// The lobby's small badge of minion rental: the lender chosen for the next stage, or an
// "available" look while none is chosen. It redraws when the lobby opens and when the personnel
// office closes, and shows only to a member of a guild.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct GuildJoinedMessage;
struct GuildLeftMessage;
struct GuildPersonnelOfficeClosedMessage;

class MinionRentalFlag : public engine::Component {
public:
    static constexpr const char* AvailableLocKey = "clan_common_available";

    engine::Ref<engine::Node> _content;
    engine::Ref<engine::UiImage> _profileIcon;
    engine::Ref<engine::UiImage> _profileBorder;
    engine::Ref<engine::UiText> _label;
    std::string _availableIconSprite;
    std::string _availableBorderSprite;
    FIELDS(_content, _profileIcon, _profileBorder, _label, _availableIconSprite, _availableBorderSprite)

    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;
    void WireEvents(bool subscribe);
    void OnOfficeClosed(const GuildPersonnelOfficeClosedMessage&);
    void OnGuildJoined(const GuildJoinedMessage&);
    void OnGuildLeft(const GuildLeftMessage&);
};

}  // namespace cb
