// Every effect of the chips the player wears: chips of one effect kind make one line when both of
// their values add up by the summing rules, the others a line each. Opened without parameters.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip_effect_type.h"
#include "ui/framework/ui_base.h"

namespace cb {

class Chip;

class ChipAllStatPopupUI : public UIBase {
public:
    static const std::vector<EChipEffectType> HighPriorityEffectOrder;

    struct ChipEffectAggregate {
        EChipEffectType effectType = EChipEffectType::None;
        std::string descriptionKey;
        float totalEffectValue = 0;
        float totalSubEffectValue = 0;
    };

    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _statContentParent;
    engine::Ref<engine::UiText> _emptyText;
    engine::Ref<engine::ScrollView> _statsView;
    std::string _lineTemplate = "ChipStatLine";
    FIELDS(uiPosition, _backgroundButton, _closeButton, _statContentParent, _emptyText, _statsView,
           _lineTemplate)

    static int32_t GetEffectPriority(EChipEffectType type);
    // The lines in the order the popup shows them: of the worn chips, or of any chips.
    static std::vector<std::string> BuildLines();
    static std::vector<std::string> BuildLinesFor(const std::vector<const Chip*>& chips);
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    void OnCreate() override;
    void ClosePopup();
    void FitPanelToLines();

    std::vector<std::string> _lines;
};

}  // namespace cb
