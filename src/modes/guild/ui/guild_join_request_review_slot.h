// One applicant to the player's guild: profile, nickname, and the buttons that view, accept or
// reject the request.
#pragma once
#include <functional>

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

class GuildJoinRequestReviewSlot : public engine::Component {
public:
    using Decision = std::function<void(const GuildJoinRequest&)>;

    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileBorderImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::Button> _detailButton;
    engine::Ref<engine::Button> _acceptButton;
    engine::Ref<engine::Button> _rejectButton;
    FIELDS(_profileIconImage, _profileBorderImage, _nickText, _detailButton, _acceptButton, _rejectButton)

    void Bind(const GuildJoinRequest* request, Decision onAccept, Decision onReject);

private:
    void OnDisable() override;
    void ShowDetail() const;

    GuildJoinRequest _request;
    bool _hasRequest = false;
    Decision _onAccept;
    Decision _onReject;
};

}  // namespace cb
