// One result of an Ark draw: a face-down card that appears, turns open and shows an upgrade card
// for one unit (with its kind's frame and, for a combo card, the unit and rank it asks for) or a
// module. A tap hands the result back; a claimed one flies off to the units button.
#pragma once
#include <functional>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/ark/ark_gacha_service.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkGachaSlotUI : public engine::Component {
public:
    using ClickAction = std::function<void(std::shared_ptr<ArkGachaResult>)>;

    engine::Ref<engine::Node> _backSide, _frontSide;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::UiText> _nameText, _descText, _rankText;
    engine::Ref<engine::Node> _cardFrame, _moduleFrame;
    engine::Ref<engine::Node> _normalCardFrame, _chainCardFrame, _promotionCardFrame, _comboCardFrame;
    engine::Ref<engine::Node> _acquiredCardVisual;
    engine::Ref<engine::Node> _combineInfoPanel;
    engine::Ref<engine::UiImage> _combineMainUnitIcon, _combineConditionUnitIcon;
    engine::Ref<engine::UiText> _combineMainRankText, _combineConditionRankText;
    float _fadeInDuration = 0.25f;
    float _scaleInDuration = 0.25f;
    FIELDS(_backSide, _frontSide, _button, _iconImage, _nameText, _descText, _rankText, _cardFrame,
           _moduleFrame, _normalCardFrame, _chainCardFrame, _promotionCardFrame, _comboCardFrame,
           _acquiredCardVisual, _combineInfoPanel, _combineMainUnitIcon, _combineConditionUnitIcon,
           _combineMainRankText, _combineConditionRankText, _fadeInDuration, _scaleInDuration)

    static constexpr engine::Color kNormalComboCardColor{0.624f, 0.98f, 1, 1};

    void Init(std::shared_ptr<ArkGachaResult> result, ClickAction onClick, engine::Vec2 anchoredPosition);
    engine::Task<> PlayAppear(float delay, bool ignoreTimeScale);
    engine::Task<> FlipOpen(float delay, bool ignoreTimeScale);
    engine::Task<> PlaySelectToTarget(engine::Ref<engine::RectTransform> target, float duration,
                                      bool ignoreTimeScale);
    void SetInteractable(bool interactable);
    const std::shared_ptr<ArkGachaResult>& Result() const { return _result; }

private:
    void ResetAppearance();
    void ShowCard(const CardDataSO& card);
    void ShowModule(const ArkModuleDataSO& module);
    void ShowCombineInfo(const CardDataSO& card);
    static void SetComboIcon(const engine::Ref<engine::UiImage>& icon, EUnitType unit);

    std::shared_ptr<ArkGachaResult> _result;
    ClickAction _onClick;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace cb
