// The VVIP sale the lobby may offer among its start popups: the VVIP 30-day card with its daily
// rewards and benefits, at the price of the sale product. Closing asks once more.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
class MembershipItemUI;
class MembershipManager;
struct MembershipDataSO;

class VVIPDiscountPackagePopup : public UIBase {
public:
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _discountPriceText;
    engine::Ref<engine::UiText> _originPriceText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<MembershipItemUI> _membershipItem;
    FIELDS(_purchaseButton, _discountPriceText, _originPriceText, _closeButton, _membershipItem)

    void ClosePopup(bool showMembershipUi);
    void RefreshMembershipItem();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Initialize();
    void SetupButton();
    void OnClickPurchase();
    void OnPurchaseFinished(bool success, const std::string& message);
    void OnCloseClicked();
    void OnCloseConfirmed() { ClosePopup(false); }

    engine::Ref<MembershipManager> _membership;
    engine::Ref<IAPManager> _store;
    std::shared_ptr<const MembershipDataSO> _vvipTimeLimitedRow;
};

}  // namespace cb
