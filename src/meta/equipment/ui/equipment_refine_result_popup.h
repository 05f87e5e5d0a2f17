// Sums up one refinement run: the item's power score counting from before to after, a row for each
// bonus line that changed, and the special effect before and after when it was replaced. It offers
// no choice (the run is saved already): it plays, closes itself a second later, and a tap on the
// background first skips the animations and then closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class EquipmentReforgeResultSlot;

class EquipmentRefineResultStatSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _prevTypeText, _prevValueText, _nextTypeText, _nextValueText;
    FIELDS(_prevTypeText, _prevValueText, _nextTypeText, _nextValueText)

    void Bind(const EquipmentRefineResultPayload::StatDelta* stat, engine::Color newValueColor);
    engine::Task<> AnimateNextValueAsync(float countSeconds, engine::Ease ease, float pulseScale,
                                         float pulseSeconds, engine::CancelToken token);
    void FinishImmediately();
    static std::string FormatType(const std::string& name, EquipmentBonusType type);
    static std::string FormatValue(float value);

private:
    void OnDestroy() override;

    std::optional<EquipmentRefineResultPayload::StatDelta> _stat;
};

class EquipmentRefineResultPopup : public UIBase {
public:
    std::string _statSlotTemplate, _noValueStatSlotTemplate, _effectSlotTemplate;
    engine::Ref<engine::UiText> _powerText;
    engine::Ref<engine::Node> _resultStatSlotContainer;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::RectTransform> _mainPanel;
    float _autoCloseSeconds = 1.0f;
    float _fadeSeconds = 0.2f;
    float _countSeconds = 0.45f;
    engine::Ease _countEase = engine::Ease::OutQuad;
    float _panelSlideDistance = 40;
    float _panelSlideSeconds = 0.25f;
    engine::Ease _panelSlideEase = engine::Ease::OutCubic;
    float _statCountSeconds = 0.35f;
    engine::Color _newStatColor{0.19f, 0.83f, 0.36f, 1};
    float _valuePulseScale = 1.15f;
    float _valuePulseSeconds = 0.18f;
    FIELDS(_statSlotTemplate, _noValueStatSlotTemplate, _effectSlotTemplate, _powerText,
           _resultStatSlotContainer, _backgroundButton, _mainPanel, _autoCloseSeconds, _fadeSeconds,
           _countSeconds, _countEase, _panelSlideDistance, _panelSlideSeconds, _panelSlideEase,
           _statCountSeconds, _newStatColor, _valuePulseScale, _valuePulseSeconds)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnBackgroundClicked();
    void CloseImmediately();

    bool AnimationFinished() const { return _animationFinished; }
    size_t StatRowCount() const { return _spawnedSlots.size(); }
    EquipmentRefineResultStatSlot* StatRow(size_t i) const {
        return i < _spawnedSlots.size() ? _spawnedSlots[i].Get() : nullptr;
    }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void ApplyPayload();
    void FitPanelToRows();
    void ClearSlots();
    engine::Task<> PlaySequence(engine::CancelToken token);
    void PlayPanelIntro();
    void FinishVisualsImmediately();
    void StartAutoCloseTimer();
    engine::Task<> AutoCloseAsync(engine::CancelToken token);
    void StopAnimations();
    void Cleanup();
    engine::UiGroup* PanelGroup() const;

    engine::Ref<engine::UiGroup> _group;
    std::shared_ptr<engine::CancelSource> _cts, _autoCloseCts;
    bool _animationFinished = false;
    bool _skipRequested = false;
    std::shared_ptr<EquipmentRefineResultPayload> _payload;
    std::vector<engine::Ref<EquipmentRefineResultStatSlot>> _spawnedSlots;
    engine::Ref<EquipmentReforgeResultSlot> _spawnedEffectSlot;
    // The template's: the panel's height, and the room in it for two lines and the special effect.
    float _tallestPanel = 0;
    float _roomForRows = 0;
};

}  // namespace cb
