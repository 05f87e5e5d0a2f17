// One tier box on the guild's shared mission track: closed below its threshold, glowing once
// reached, opened once claimed; the last tier's box is the special one.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
struct ClanQuestProgressDataData;

// Holds the state of its box but does not claim anything itself; the owner decides what a click
// means from IsReached and IsClaimed.
class GuildQuestProgressNode : public engine::Component {
public:
    using ClickCallback = std::function<void(GuildQuestProgressNode*)>;

    engine::Ref<engine::UiText> _requiredExpText;
    engine::Ref<engine::Button> _clickButton;
    engine::Ref<engine::UiImage> _boxImage;
    // One of four box pictures, chosen by whether the tier is special and whether it is claimed.
    std::string _normalClosedSprite;
    std::string _normalOpenedSprite;
    std::string _specialClosedSprite;
    std::string _specialOpenedSprite;
    // Visible only while the tier is reached and not yet claimed.
    engine::Ref<engine::Node> _claimableVfx;
    engine::Ref<RedDotComponent> _clickRedDot;
    FIELDS(_requiredExpText, _clickButton, _boxImage, _normalClosedSprite, _normalOpenedSprite,
           _specialClosedSprite, _specialOpenedSprite, _claimableVfx, _clickRedDot)

    void Bind(const ClanQuestProgressDataData* row, int32_t totalExp, bool claimed, bool isSpecial,
              ClickCallback onClick);
    // Needs an earlier Bind: without a tier, the box never counts as reached.
    void SetState(int32_t totalExp, bool claimed);

    int32_t TierIndex() const;
    const ClanQuestProgressDataData* TierData() const { return _so; }
    bool IsReached() const { return _isReached; }
    bool IsClaimed() const { return _isClaimed; }
    engine::RectTransform* Rect() const;

private:
    void OnDisable() override;

    // Not owned, so the row must stay alive for as long as the box is bound to it.
    const ClanQuestProgressDataData* _so = nullptr;
    ClickCallback _onClick;
    // Set by Bind and kept, so that later SetState calls pick the right pair of sprites.
    bool _isSpecial = false;
    // Worked out in SetState from the total, while the claimed flag is taken as given by the
    // caller.
    bool _isReached = false;
    bool _isClaimed = false;
};

}  // namespace cb
