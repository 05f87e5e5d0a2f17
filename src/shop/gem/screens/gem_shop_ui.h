// The gem shop section of the shop's general page: the gem packs, bought through the store.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/gem/screens/gem_shop_item_ui.h"

namespace cb {

class GemShopUI : public engine::Component {
public:
    engine::Ref<engine::Node> _contentParent;
    std::string _itemTemplate = "GemShopItemUI";
    FIELDS(_contentParent, _itemTemplate)

    GemShopUI() = default;
    GemShopUI(const GemShopUI& other)
        : engine::Component(other),
          _contentParent(other._contentParent),
          _itemTemplate(other._itemTemplate) {}

    void Initialize() { _list.Open(_contentParent.Get(), _itemTemplate); }
    void Cleanup() { _list.Close(); }
    const GemShopList& List() const { return _list; }
    // The store's reason when it has a text, else the general one.
    static void ShowPurchaseFailureMessage(const IAPPurchaseEventData& payload);

private:
    void OnDestroy() override { _list.Close(); }

    GemShopList _list{this, &GemShopUI::ShowPurchaseFailureMessage};
};

}  // namespace cb
