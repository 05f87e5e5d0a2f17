// One guild gift box in full: its grade's picture, who sent it, the player's own share, how many
// have claimed it and how much is gone, and a row per claimer with their amount.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// Used here by reference and pointer alone, so a declaration is enough; a source that reads their
// members needs the full definitions.
struct GuildGiftBox;
struct GuildGiftClaim;

// One claimer's row. Its claim comes by pointer, while the popup's own Bind takes a reference and
// so needs a box that exists.
class GuildGiftClaimerSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileBorderImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _amountText;
    FIELDS(_profileIconImage, _profileBorderImage, _nickText, _amountText)

    void Bind(const GuildGiftClaim* claim);
};

class GuildGiftDetailPopup : public UIBase {
public:
    // The gem is a sprite tag inside the text itself, so no separate image field stands for it;
    // {0} takes the amount.
    static constexpr const char* MyClaimedFormat = "<sprite name=Gem_Icon> {0}";
    // Composed with 3 and 10 this gives "3/10".
    static constexpr const char* ClaimersFormat = "{0}/{1}";
    static constexpr const char* AmountFormat = "<sprite name=Gem_Icon> {0}/{1}";

    engine::Ref<engine::UiImage> _gradeBoxImage;
    // Sprite names by grade, kept as plain strings beside the single _gradeBoxImage.
    std::string _epicBoxSprite;
    std::string _legendaryBoxSprite;
    std::string _mythicBoxSprite;
    engine::Ref<engine::UiImage> _senderIconImage;
    engine::Ref<engine::UiImage> _senderFrameImage;
    engine::Ref<engine::UiText> _senderNickText;
    engine::Ref<engine::UiText> _myClaimedAmountText;
    engine::Ref<engine::UiText> _claimersProgressText;
    engine::Ref<engine::UiText> _amountProgressText;
    engine::Ref<engine::Node> _claimerRoot;
    // The default equals the row class's name and stands until the field is given another value.
    std::string _claimerTemplate = "GuildGiftClaimerSlot";
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_gradeBoxImage, _epicBoxSprite, _legendaryBoxSprite, _mythicBoxSprite, _senderIconImage,
           _senderFrameImage, _senderNickText, _myClaimedAmountText, _claimersProgressText,
           _amountProgressText, _claimerRoot, _claimerTemplate, _closeButton, _backgroundButton)

    void Opened(const UIParams& params) override;
    // A show of a popup that is already open arrives here, with params of its own that may differ
    // from those Opened got.
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Bind(const GuildGiftBox& box);
    // Hands out the popup's own list, so a kept reference follows later changes and must not
    // outlive the popup.
    const std::vector<engine::Ref<GuildGiftClaimerSlot>>& ClaimerSlots() const { return _claimerSlots; }
    int32_t ProfileToken() const { return _profileToken; }

protected:
    void OnCreate() override;

private:
    void BindOrClose(const UIParams& params);
    void BindSender(const GuildGiftBox& box);
    void ClearClaimers();
    void Close();

    // A Ref can turn empty once its row is destroyed, so test each one before use.
    std::vector<engine::Ref<GuildGiftClaimerSlot>> _claimerSlots;
    int32_t _profileToken = 0;
};

}  // namespace cb
