// Closes the gap a cell leaves in a grid: the cell fades out and every visible cell after it slides
// one place back, row by row, before the owner rebuilds the grid. It sits on the grid's node.
#pragma once
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {
class Node;
class Sequence;
}  // namespace engine

namespace cb {

class GridCollapseAnimator : public engine::Component {
public:
    float _fadeDuration = 0.15f;
    float _shiftDuration = 0.25f;
    engine::Ease _shiftEase = engine::Ease::OutCubic;
    FIELDS(_fadeDuration, _shiftDuration, _shiftEase)

    // `index` counts the grid's visible cells. Declines, without calling back and answering false,
    // when it is already running, sits on no grid or the index lies outside the visible cells.
    bool PlayShiftRowsAfterAnimation(int index, engine::Node* cell, std::function<void()> onComplete);
    bool IsAnimating() const { return _isAnimating; }

private:
    void OnDestroy() override;

    bool _isAnimating = false;
    engine::Ref<engine::Sequence> _sequence;
};

}  // namespace cb
