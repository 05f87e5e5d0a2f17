// One chip in full, without actions: the reward, result, package and preview screens open it with
// [chip] when the player taps a chip reward. The panel ends under what the chip shows, the row of
// its units or, for a chip of no unit in particular, the well of its effect.
#pragma once
#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "ui/framework/ui_base.h"

namespace cb {

class ChipInfoDisplay;

class ChipDescriptionPopup : public UIBase {
public:
    static constexpr std::string_view kEffectWell = "Effect";  // the info panel's well of the effect

    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Node> _popupPanel;
    engine::Ref<ChipInfoDisplay> _chipInfoDisplayComponent;
    float _openAnimationDuration = 0.3f;
    float _closeAnimationDuration = 0.2f;
    FIELDS(uiPosition, _backgroundButton, _popupPanel, _chipInfoDisplayComponent, _openAnimationDuration,
           _closeAnimationDuration)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void FitPanelToChip();
    void CloseAnimated();
    void HideNow();

    float _tallestPanel = 0;  // the template's, which holds the units' row
};

}  // namespace cb
