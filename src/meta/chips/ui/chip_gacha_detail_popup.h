// Which effects a chip of one rarity can carry and how likely each is, in one collapsible section
// per slot type; opening a section scrolls it into view. Opened with [rarity, title?] from the chip
// gacha's probability list. It changes nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace cb {

class ChipGachaDescriptionUI;
class ChipManager;

class ChipGachaDetailPopup : public UIBase {
public:
    static constexpr int32_t kSettleFrames = 3;
    static constexpr float kScrollDuration = 0.5f;

    engine::Ref<engine::UiText> chipTitleText;
    std::string chipDescriptionUI = "ChipGachaDescriptionUI";
    engine::Ref<engine::RectTransform> contentBoxTransform;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::Button> closeButton, backgroundCloseButton;
    FIELDS(uiPosition, chipTitleText, chipDescriptionUI, contentBoxTransform, scrollRect, closeButton,
           backgroundCloseButton)

    const std::vector<engine::Ref<ChipGachaDescriptionUI>>& Sections() const { return _descSlots; }
    // The vertical position that shows a section at `y` (its anchored position in the content) at the
    // top of the view; none when the content fits the view and there is nothing to scroll.
    static std::optional<float> ScrollTarget(float y, float contentHeight, float viewportHeight);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void ClosePopup();
    void OnSectionToggled(int32_t id);
    engine::Task<> ScrollToSectionAsync(int32_t id, engine::Ref<ChipGachaDescriptionUI> section);
    void ScrollTo(int32_t id);

    EChipRarityType _currentRarityType = EChipRarityType::Common;
    std::vector<ChipEffectData> _effectDataCache;
    int32_t _totalWeightOfChips = 0;
    engine::Ref<ChipManager> _chipManager;
    std::vector<engine::Ref<ChipGachaDescriptionUI>> _descSlots;
    PanelFitToRows _panelFit;
};

}  // namespace cb
