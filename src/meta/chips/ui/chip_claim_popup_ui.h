// The chips the player has just received, as cells that pop in one after another over a darkened
// screen. Opened with [chips, title key?, description?, callback?]; a cell opens that chip's detail
// popup, the background closes the popup after calling the callback. It changes no chip.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace cb {

class ChipInventoryItem;

class ChipClaimPopupUI : public UIBase {
public:
    static constexpr float BACKGROUND_FADE_ALPHA = 0.8f;
    static constexpr float ITEM_ANIMATION_DURATION = 0.3f;
    static constexpr std::string_view kDefaultTitleKey = "ui_merge";
    static constexpr std::string_view kDefaultDescriptionKey = "chip_claim_desc";

    engine::Ref<engine::Node> _popupContainer, _cellParent;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _titleText, _descriptionText;
    engine::Ref<engine::ScrollView> _cellsView;  // as tall as its rows, up to two and a half
    std::string _cellTemplate = "ChipInventoryItem";
    float _animationDuration = 0.3f;
    float _itemAnimationDelay = 0.1f;
    FIELDS(uiPosition, _popupContainer, _cellParent, _backgroundCanvasGroup, _backgroundButton, _titleText,
           _descriptionText, _cellsView, _cellTemplate, _animationDuration, _itemAnimationDelay)

    void ShowCompositionChipss(std::vector<ChipPtr> chips, std::optional<std::string> titleKey,
                               std::optional<std::string> description, std::function<void()> onClose);
    void ShowAlreadyClaimedRewards(std::vector<ChipPtr> chips, std::optional<std::string> titleKey,
                                   std::optional<std::string> description, std::function<void()> onClose);
    const std::vector<engine::Ref<ChipInventoryItem>>& Cells() const { return _cells; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void Fill(std::vector<ChipPtr> chips, std::optional<std::string> titleKey,
              std::optional<std::string> description, std::function<void()> onClose);
    void PlayShowAnimation();
    void ReleaseCells();
    void OnCellClicked(ChipInventoryItem* cell);
    void OnBackgroundClicked();

    std::vector<ChipPtr> _rewards;
    std::vector<engine::Ref<ChipInventoryItem>> _cells;
    engine::Ref<engine::Sequence> _showSequence;
    PanelFitToRows _panelFit;
    std::function<void()> _onClose;
};

}  // namespace cb
