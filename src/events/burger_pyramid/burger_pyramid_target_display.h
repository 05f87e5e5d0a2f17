// The top floor's target, shown on the pyramid and on the page: a tap claims it while it waits to
// be claimed and otherwise shows its details; a glow marks it claimed or waiting.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "events/kit/target_display_component.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class BurgerPyramidManager;

class BurgerPyramidTargetDisplayComponent : public TargetDisplayComponent {
public:
    engine::Ref<engine::Node> _claimedEffect, _highlightEffect;

    FIELDS(_heroSkinRoot, _heroSkinDisplay, _unitSkinRoot, _unitSkinImage, _minionPreviewRoot,
           _minionPreviewRenderer, _relicIconRoot, _relicIcon, _itemDisplay, _currencyRoot, _cycleInterval,
           _tweenDuration, _displayButton, _claimedEffect, _highlightEffect)

    void Initialize(BurgerPyramidManager* manager);
    void OnDisplayClicked() override;
    void PlayClaimedEffect() { SetShown(_claimedEffect, true); }
    void StopClaimedEffect() { SetShown(_claimedEffect, false); }
    void PlayHighlightEffect() { SetShown(_highlightEffect, true); }
    void StopHighlightEffect() { SetShown(_highlightEffect, false); }

private:
    static void SetShown(const engine::Ref<engine::Node>& node, bool shown);

    engine::Ref<BurgerPyramidManager> _manager;
};

}  // namespace cb
