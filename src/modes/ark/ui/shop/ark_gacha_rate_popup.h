// The odds of the five kinds of result of an Ark draw (common, chain, promotion and combo cards,
// and modules), for the normal or the special draw: the weights of that draw's row as they stand,
// which are percentages of a draw slot. It only shows.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

struct ArkGachaConfigDataSO;

CB_ENUM(ArkGachaType, int32_t, Normal = 0, Special = 1)

class ArkGachaRatePopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _normalRateText, _chainRateText, _comboRateText, _promotionRateText,
        _moduleRateText;
    FIELDS(_closeButton, _backgroundCloseButton, _titleText, _normalRateText, _chainRateText, _comboRateText,
           _promotionRateText, _moduleRateText)

    void Opened(const UIParams& params) override;
    void Close();

    // A weight read as a share of a hundred, written whole: 25 reads "25.00%".
    static std::string FormatRate(int32_t weight);

protected:
    void OnCreate() override;

private:
    ArkGachaType _gachaType = ArkGachaType::Normal;
    const ArkGachaConfigDataSO* _arkGachaConfigData = nullptr;
};

}  // namespace cb
