// One row of the guild list: flag, name, level, leader, member count, the apply or withdraw button
// and the button that views the guild's hall.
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

class GuildJoinSlot : public engine::Component {
public:
    using EntryAction = std::function<void(GuildJoinSlot*, const GuildListEntry&)>;
    using DetailAction = std::function<void(const GuildListEntry&)>;

    engine::Ref<engine::UiImage> _flagImage;
    // The text references may stay unset; Bind leaves out those that are.
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _leaderNickText;
    engine::Ref<engine::UiText> _memberCountText;
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::UiImage> _actionButtonImage;
    engine::Ref<engine::UiText> _actionLabel;
    // Shown while no request is pending; _cancelSprite takes its place once one is.
    std::string _applySprite;
    std::string _cancelSprite;
    engine::Ref<engine::Button> _showDetailButton;
    FIELDS(_flagImage, _nameText, _levelText, _leaderNickText, _memberCountText, _actionButton,
           _actionButtonImage, _actionLabel, _applySprite, _cancelSprite, _showDetailButton)

    void Bind(const GuildListEntry* entry, EntryAction onJoinClicked, EntryAction onCancelClicked,
              DetailAction onShowDetail);
    // Changes the flag and the button alone: HasPendingJoinRequest in the stored entry keeps the
    // value given to Bind.
    void SetRequested(bool requested);
    bool IsRequested() const { return _isRequested; }
    // Points into this row, so what it shows changes with the next Bind; null while the row has no
    // entry.
    const GuildListEntry* Entry() const { return _hasEntry ? &_entry : nullptr; }

private:
    void OnDisable() override;
    void BindButtons();
    void ApplyActionVisual();
    void OnActionClicked();
    void OnDetailClicked();

    // After a Bind with null this still holds the previous guild, so it is read under _hasEntry.
    GuildListEntry _entry;
    bool _hasEntry = false;
    EntryAction _onJoinClicked;
    EntryAction _onCancelClicked;
    DetailAction _onShowDetail;
    // Decides which callback a press runs.
    bool _isRequested = false;
};

}  // namespace cb
