// A rank buff's card: its name, its description with the buff's value, its icon and, opened from the
// lobby while it holds, the time it has left.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/time_span.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct RaceTowerBuffDataSO;

class RaceTowerBuffInfoComponent : public engine::Component {
public:
    engine::Ref<engine::UiText> _buffName, _buffDesc;
    engine::Ref<engine::UiImage> _buffIcon;
    FIELDS(_buffName, _buffDesc, _buffIcon)
    void SetBuffInfo(const RaceTowerBuffDataSO& buff);
    // The description's text with every "{value}" replaced by the buff's value.
    static std::string DescriptionOf(const RaceTowerBuffDataSO& buff);
};

class RaceTowerBuffPopup : public UIBase {
public:
    engine::Ref<engine::Button> _backGroundCloseButton;
    engine::Ref<RaceTowerBuffInfoComponent> _buffCard;
    engine::Ref<engine::UiText> _disappearCount;
    FIELDS(_backGroundCloseButton, _buffCard, _disappearCount)

    // The remaining-time text of a span: whole days, hours and minutes; a negative span counts zero.
    static std::string RemainingText(engine::TimeSpan left);
    void Hide();
    void Clear() { _buffData = nullptr; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;

    const RaceTowerBuffDataSO* _buffData = nullptr;
};

}  // namespace cb
