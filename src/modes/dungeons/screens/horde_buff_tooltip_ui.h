// A small card with a buff's name, level and description, placed above the tapped point inside
// its parent and closed by the next touch (or click) that begins.
#pragma once
#include <optional>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/dungeons/horde_buff_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class RectTransform;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class HordeBuffTooltipUI : public UIBase {
public:
    engine::Ref<engine::RectTransform> _container;  // its own rectangle when unbound
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::UiText> _titleText, _descText;
    engine::Vec2 _offset{0, 100};
    float _showDuration = 0.15f;
    float _hideDuration = 0.12f;
    FIELDS(_container, _canvasGroup, _titleText, _descText, _offset, _showDuration, _hideDuration)

    void SetContentAndScreenPosition(const HordeDailyBuff& buff, engine::Vec2 screenPoint);
    // Places the card near the point, whole inside its parent; a card larger than the parent
    // keeps to the parent's lower left.
    void SetPositionFromScreenPoint(engine::Vec2 screenPoint);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void Update() override;
    void FillTexts();
    engine::Task<> ShowAsync();
    void StopAnimations();

    std::optional<HordeDailyBuff> _buffData;
    engine::Vec2 _lastScreenPoint;
    bool _hasScreenPoint = false;
    bool _opened = false;
    engine::Ref<engine::Sequence> _running;
};

}  // namespace cb
