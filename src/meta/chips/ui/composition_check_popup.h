// The confirmation of a synthesis: every chip that the possible syntheses will consume, and the
// button that runs them all. Opened with [the chip service's list of possible syntheses].
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip.h"
#include "ui/framework/ui_base.h"

namespace cb {

class DeferredCells;

class CompositionCheckPopup : public UIBase {
public:
    static constexpr float ANIMATION_FADE_DURATION = 0.3f;
    static constexpr float ANIMATION_SCALE_DURATION = 0.3f;
    static constexpr float INITIAL_SCALE = 0.8f;

    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Node> _contentTransform, _chipContainer;
    std::string _chipTemplate = "ChipInventoryItem";
    engine::Ref<engine::Button> _acceptButton, _cancelButton, _backgroundButton;
    FIELDS(uiPosition, _canvasGroup, _contentTransform, _chipContainer, _chipTemplate, _acceptButton,
           _cancelButton, _backgroundButton)

    void UpdateUI(const std::vector<SynthesizeDtos>& entries);
    // One cell a source copy; only those in sight are built yet.
    size_t CellCount() const { return _sources.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void PlayShowAnimation();
    void Accept();
    void ClosePopup();
    void StopTweens();
    DeferredCells* Cells();
    void FillCell(size_t index, engine::Node& widget) const;

    // The copies shown, cell by cell; a cell is built from the template when it first comes into
    // view, so a list of a thousand copies opens as fast as a short one.
    std::vector<ChipPtr> _sources;
    engine::Ref<DeferredCells> _deferredCells;
    std::map<std::string, engine::Ref<engine::Sequence>> _activeTweens;
};

}  // namespace cb
