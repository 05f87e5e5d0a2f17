// The tooltip of a game term in a card text: the term's name and explanation beside the finger.
// The next press anywhere (a touch, or the mouse) closes it.
#pragma once
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class RectTransform;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct KeywordDataSO;

class KeywordTooltipUI : public UIBase {
public:
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descText;
    engine::Vec2 _offset{0, -200};
    float _showDuration = 0.15f;
    float _hideDuration = 0.12f;
    float _screenMargin = 20;
    FIELDS(_container, _canvasGroup, _titleText, _descText, _offset, _showDuration, _hideDuration,
           _screenMargin)

    void SetContentAndScreenPosition(const KeywordDataSO* data, engine::Vec2 screenPoint);
    void SetPositionFromScreenPoint(engine::Vec2 screenPoint);
    engine::Vec2 ClampToScreen(engine::Vec2 position, const engine::RectTransform& canvasRect) const;
    bool IsShown() const { return _opened; }
    const KeywordDataSO* Data() const { return _data; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void Update() override;
    void FillTexts();
    engine::Task<> DelayedShowAsync();

    bool _opened = false;
    const KeywordDataSO* _data = nullptr;
    engine::Vec2 _lastScreenPoint{0, 0};
    bool _hasScreenPoint = false;
    uint64_t _pressCountAtShow = 0;
};

}  // namespace cb
