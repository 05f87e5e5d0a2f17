// The desktop store's confirmation sheet: which product is being bought and for how much, a plain
// word that no money is taken, and the four answers a store can give: buy, cancel, a declined
// payment, or a payment that waits for approval. It opens when the desktop store asks for an
// answer and closes when it has one.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class DesktopStoreClient;
struct StoreProduct;
class UiText;
}  // namespace engine

namespace cb {

class StorePurchaseSheetUI : public UIBase {
public:
    engine::Ref<engine::UiText> _productText;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _failButton;
    engine::Ref<engine::Button> _deferButton;
    FIELDS(_productText, _priceText, _buyButton, _cancelButton, _failButton, _deferButton)

    // Opens and closes the sheet with the purchases of `store`, from now on.
    static void FollowDesktopStore(engine::DesktopStoreClient& store, engine::Object* owner);

    void Opened(const UIParams& params) override;

    // The product as the sheet names it: in the shown language where the game has a name for it,
    // since the desktop store's price list gives one title, in English; else that title, else its id.
    static std::string ProductName(const engine::StoreProduct& product);

protected:
    void OnCreate() override;
};

}  // namespace cb
