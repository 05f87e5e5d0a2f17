// One guild mission: what to do, how far it is, what it pays, and a button that claims it once
// done or leads to where it is done.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class RedDotComponent;
struct ClanQuestDataData;

// The slot works on a row it doesn't own. The public members are its wiring, listed in FIELDS,
// while the row and the callback are runtime state that Bind receives.
class GuildQuestSlot : public engine::Component {
public:
    using ActionCallback = std::function<void(const ClanQuestDataData*, bool isClaim)>;

    engine::Ref<engine::UiText> _descText;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _reward1Display;
    engine::Ref<ItemDisplayComponent> _reward2Display;
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::UiText> _actionLabel;
    engine::Ref<engine::Node> _claimedOverlay;
    engine::Ref<RedDotComponent> _actionRedDot;
    engine::Ref<engine::UiImage> _backgroundImage;
    std::string _normalBackgroundSprite;
    std::string _claimableBackgroundSprite;
    // Names the twelve public members. _so and _onAction stay out, since they hold a pointer and a
    // callable given at run time.
    FIELDS(_descText, _progressText, _progressSlider, _reward1Display, _reward2Display, _actionButton,
           _actionLabel, _claimedOverlay, _actionRedDot, _backgroundImage, _normalBackgroundSprite,
           _claimableBackgroundSprite)

    void Bind(const ClanQuestDataData* row, int32_t progress, bool claimed, ActionCallback onAction);
    void SetProgress(const ClanQuestDataData* row, int32_t progress, bool claimed);
    int32_t QuestId() const;
    // Null as long as no row has been set, so a caller must test it before reading.
    const ClanQuestDataData* Row() const { return _so; }

private:
    void OnDisable() override;
    void OnClicked();

    // A borrowed pointer, not a copy: the row must stay alive for as long as the slot refers to
    // it.
    const ClanQuestDataData* _so = nullptr;
    // Called with the row and a flag that tells a claim from the other action, so one callback
    // serves both.
    ActionCallback _onAction;
};

}  // namespace cb
