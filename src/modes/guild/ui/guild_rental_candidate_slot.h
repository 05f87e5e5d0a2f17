// One member offered as a minion lender: profile, combat power and minion line-up. A lender already
// rented today is locked; any other is handed to the owner, which marks the chosen one.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "server/services/guild_records.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class MinionDisplayIcon;

class GuildRentalCandidateSlot : public engine::Component {
public:
    static constexpr const char* AlreadyRentedToastKey = "clan_rental_already_rented";

    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileBorderImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _combatPowerText;
    engine::Ref<engine::Node> _selectedHighlight;
    engine::Ref<engine::Node> _alreadyRentedLockOverlay;
    std::vector<engine::Ref<MinionDisplayIcon>> _minionIcons;
    engine::Ref<engine::Button> _slotButton;
    engine::Ref<engine::Button> _detailButton;
    FIELDS(_profileIconImage, _profileBorderImage, _nickText, _combatPowerText, _selectedHighlight,
           _alreadyRentedLockOverlay, _minionIcons, _slotButton, _detailButton)

    void Bind(const GuildRentalCandidateDoc* candidate,
              std::function<void(const GuildRentalCandidateDoc&)> onClick);
    void SetSelected(bool selected);
    std::optional<std::string> GamerId() const;

    // A profile icon and frame by their indexes; an image keeps its sprite where none is found.
    static void ApplyProfileSprites(const engine::Ref<engine::UiImage>& icon,
                                    const engine::Ref<engine::UiImage>& border, int32_t iconIndex,
                                    int32_t borderIndex);

private:
    void OnDisable() override;
    void BindMinions();
    void OnSlotPressed();
    void OnDetailPressed();

    std::optional<GuildRentalCandidateDoc> _candidate;
    std::function<void(const GuildRentalCandidateDoc&)> _onClick;
};

}  // namespace cb
