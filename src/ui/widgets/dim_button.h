// A button whose labels and extra pictures dim and brighten with its state and with an on/off
// selection that every click flips: the tabs of a filter row, the options of a setting.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "ui/widgets/base_button.h"

namespace engine {
class Graphic;
class UiImage;
}  // namespace engine

namespace cb {

class DimButton : public BaseButton {
public:
    static constexpr engine::Color NormalDimColor{0.4f, 0.4f, 0.4f, 1};
    static constexpr engine::Color HighlightedColor{1, 1, 1, 1};
    static constexpr engine::Color PressedColor{0.9f, 0.9f, 0.9f, 1};
    static constexpr engine::Color SelectedBright{1, 1, 1, 1};
    static constexpr engine::Color DisabledColor{0.6f, 0.6f, 0.6f, 1};

    bool _isOn = false;
    std::vector<engine::Ref<engine::UiImage>> dimImages;
    float colorFadeDuration = 0.12f;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
        visit("_isOn", _isOn);
        visit("dimImages", dimImages);
        visit("colorFadeDuration", colorFadeDuration);
    }

    void SetSelectedVisual(bool selected, bool instant);
    bool IsOn() const { return _isOn; }
    void OnPointerClick(engine::PointerEvent& e) override;

private:
    enum class State { Normal, Pressed, Selected, Disabled };

    void Awake() override;
    void LateUpdate() override;
    State CurrentState() const;
    engine::Color ColorOf(State state) const;
    void Apply(engine::Color color, bool instant);

    bool _forceSelectedVisual = false;
    std::vector<engine::Ref<engine::Graphic>> _texts;
    std::vector<engine::Color> _originalTextColors;
    std::vector<engine::Ref<engine::Graphic>> _additionalGraphics;
    std::vector<engine::Color> _originalGraphicsColors;
    State _shown = State::Normal;
    bool _hasShown = false;
};

}  // namespace cb
