// A bonus card just granted to one side: it pops up in the middle, stays a moment, then flies off
// towards the half of the side that got it while it fades. Unscaled time, so it plays while the
// game stands still. One card at a time: a new one replaces the one in flight.
#pragma once
#include <string>

#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class UiGroup;
}  // namespace engine

namespace cb {

struct CardDataSO;

class VanguardCardRevealView : public engine::Component {
public:
    static constexpr float START_SCALE = 0.8f;

    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Node> _cardAnchor;
    std::string _cardTemplate = "UnitCardItem";
    float _fadeInDuration = 0.2f;
    float _holdSeconds = 1;
    float _fadeOutDuration = 0.7f;
    float _moveDistance = 400;
    FIELDS(_canvasGroup, _cardAnchor, _cardTemplate, _fadeInDuration, _holdSeconds, _fadeOutDuration,
           _moveDistance)

    void Show(const CardDataSO* card, bool toOpponent);
    bool IsShowing() const { return static_cast<bool>(_currentCard); }

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CancelAnimation();
    void SetAlpha(float alpha);
    engine::Task<> AnimateAsync(bool toOpponent, engine::CancelToken token);
    void HideAndClean();

    engine::Fresh<engine::CancelSource> _cts;
    engine::Ref<engine::Node> _currentCard;
};

// The lives of one side, one picture per life; a lost round takes one from the end of the row.
class VanguardLifeView : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> _lifeImages;
    FIELDS(_lifeImages)

    int32_t LostCount() const { return _lostCount; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnRoundDecided(const struct VanguardRoundDecidedEventData& data);
    void Apply();

    bool _isOpponentSide = false;
    int32_t _lostCount = 0;
    bool _subscribed = false;
};

}  // namespace cb
