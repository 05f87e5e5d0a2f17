// The applicants to the player's guild, for an officer to accept or reject one by one or all at
// once. A decision takes the request off the list at once; the server's answer is not shown.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class GuildJoinRequestReviewSlot;
struct GuildJoinTypeChangedMessage;
struct GuildLeftMessage;

class GuildJoinRequestManagementPopup : public UIBase {
public:
    static constexpr const char* LoadingLocalizeKey = "guild_loading";

    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildJoinRequestReviewSlot";
    engine::Ref<engine::Node> _emptyLabel;
    engine::Ref<engine::Button> _acceptAllButton;
    engine::Ref<engine::Button> _rejectAllButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_slotContent, _slotTemplate, _emptyLabel, _acceptAllButton, _rejectAllButton,
           _backgroundCloseButton, _closeButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    const std::vector<GuildJoinRequest>& CachedRequests() const { return _cachedRequests; }
    void Decide(const GuildJoinRequest& request, bool accept);
    void DecideAll(bool accept);

protected:
    void OnCreate() override;

private:
    void Load(const std::optional<GuildJoinRequestListResponse>& list);
    engine::Task<> FetchAsync();
    void Render();
    void ClearSlots();
    void OnJoinTypeChanged(const GuildJoinTypeChangedMessage& message);
    void OnGuildLeft(const GuildLeftMessage&);
    void Close();

    std::vector<engine::Ref<GuildJoinRequestReviewSlot>> _spawnedSlots;
    std::vector<GuildJoinRequest> _cachedRequests;
};

}  // namespace cb
