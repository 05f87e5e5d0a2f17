// The gem shop over any screen: the same packs as the shop's gem section, opened wherever gems run
// short and from the gem "+" of the lobby header.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "shop/gem/screens/gem_shop_item_ui.h"
#include "ui/framework/ui_base.h"

namespace cb {

class GemShopPopup : public UIBase {
public:
    engine::Ref<engine::Node> _contentParent;
    std::string _itemTemplate = "GemShopItemUI";
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_contentParent, _itemTemplate, _closeButton, _backgroundButton)

    GemShopPopup() = default;
    GemShopPopup(const GemShopPopup& other)
        : UIBase(other),
          _contentParent(other._contentParent),
          _itemTemplate(other._itemTemplate),
          _closeButton(other._closeButton),
          _backgroundButton(other._backgroundButton) {}

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnCloseButtonClicked();
    const GemShopList& List() const { return _list; }
    // Always the general purchase failure, whatever the store said.
    static void ShowPurchaseFailureMessage(const IAPPurchaseEventData& payload);

private:
    void OnCreate() override;
    void OnDestroy() override { _list.Close(); }

    GemShopList _list{this, &GemShopPopup::ShowPurchaseFailureMessage};
};

}  // namespace cb
