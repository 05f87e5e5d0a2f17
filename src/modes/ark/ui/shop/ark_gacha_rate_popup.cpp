/*
 * Shows the rates of one kind of Ark draw, picked by the first opening argument. Opened looks up
 * that draw's weight row, writes the title and the five rates, and binds both close buttons to
 * Close. The kind and the row are members, so an opening without the argument shows the last ones
 * again.
 */
#include "modes/ark/ui/shop/ark_gacha_rate_popup.h"

#include "core/managers/managers.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(ArkGachaRatePopup, "_backgroundCloseButton");

// The ".00" is fixed text and nothing is divided by a total, so the figures are true percentages
// only while a row's five weights add up to 100.
std::string ArkGachaRatePopup::FormatRate(int32_t weight) { return engine::Compose("{0}.00%", weight); }

void ArkGachaRatePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// The rows are read by their place in the table: the normal draw's first, the special draw's second.
void ArkGachaRatePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* type = params.Get<ArkGachaType>(0)) {
        _gachaType = *type;
        // The enum's value doubles as the row index, so the two must keep the same order. The
        // popup keeps a bare pointer to the row and does not own it.
        if (auto ark = Managers::Find<ArkManager>())
            if (const ArkGachaConfigDataSO* row = ark->GetArkGachaConfigs(static_cast<int32_t>(_gachaType)))
                _arkGachaConfigData = row;
    }
    ArkUi::Write(_titleText,
                 UIText::Get(_gachaType == ArkGachaType::Special ? "ark_special_gacha_rate_popup_title"
                                                                 : "ark_normal_gacha_rate_popup_title"));
    if (const ArkGachaConfigDataSO* row = _arkGachaConfigData) {
        ArkUi::Write(_normalRateText, FormatRate(row->commonWeight));
        ArkUi::Write(_chainRateText, FormatRate(row->chainWeight));
        ArkUi::Write(_comboRateText, FormatRate(row->comboWeight));
        ArkUi::Write(_promotionRateText, FormatRate(row->promotionWeight));
        ArkUi::Write(_moduleRateText, FormatRate(row->moduleWeight));
    }
    ArkUi::Bind(_closeButton, this, [this] { Close(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { Close(); });
}

void ArkGachaRatePopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<ArkGachaRatePopup>();
}

}  // namespace cb
