/*
 * Fills one row for a join request and passes the player's decision back to the owner. Bind copies
 * the request and both callbacks, draws the row and wires its three buttons; the button handlers
 * then work from that copy, so the caller's request need not outlive the call. Disabling the row
 * takes the listeners off, and another Bind is needed to put them back.
 */
#include "modes/guild/ui/guild_join_request_review_slot.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildJoinRequestReviewSlot);

void GuildJoinRequestReviewSlot::Bind(const GuildJoinRequest* request, Decision onAccept, Decision onReject) {
    _hasRequest = request != nullptr;
    if (request) _request = *request;
    _onAccept = std::move(onAccept);
    _onReject = std::move(onReject);
    // The old copy in _request stays after a null request; _hasRequest marks it as stale.
    if (!request) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    if (_nickText) _nickText->ShowLiteralText(request->NickName);
    // The rows load the profile pictures as the hall's member rows do. The frame first: showing or
    // hiding it takes the picture along, and the picture then shows by its own index.
    if (_profileBorderImage) {
        // An index of 0 or above shows the frame and a negative one hides it. When the lookup
        // finds no sprite, the image keeps the one it had.
        _profileBorderImage->GetNode()->SetActive(request->ProfileBorder >= 0);
        if (auto frame = RankingUIHelper::ProfileFrameSprite(request->ProfileBorder))
            _profileBorderImage->SetSprite(frame->path);
    }
    if (_profileIconImage) {
        _profileIconImage->GetNode()->SetActive(request->ProfileIcon >= 0);
        if (auto icon = RankingUIHelper::ProfileIconSprite(request->ProfileIcon))
            _profileIconImage->SetSprite(icon->path);
    }
    GuildUtils::BindButton(_detailButton, [this] { ShowDetail(); });
    GuildUtils::BindButton(_acceptButton, [this] {
        // Runs a local copy, since a Bind made inside the callback replaces _onAccept.
        if (auto accept = _onAccept) accept(_request);
    });
    GuildUtils::BindButton(_rejectButton, [this] {
        if (auto reject = _onReject) reject(_request);
    });
}

void GuildJoinRequestReviewSlot::OnDisable() {
    for (const auto* button : {&_detailButton, &_acceptButton, &_rejectButton})
        GuildUtils::BindButton(*button, nullptr);
}

void GuildJoinRequestReviewSlot::ShowDetail() const {
    if (!_hasRequest) return;
    GuildUtils::OpenProfileDetail(_request.GamerId, _request.NickName, _request.ProfileBorder,
                                  _request.ProfileIcon, _request.Level, _request.CombatPower);
}

}  // namespace cb
