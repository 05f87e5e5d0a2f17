// The skin choice of a selection-box item, through the shop's selection popup, which is not built
// yet.
#include "core/managers/unbuilt.h"
#include "events/event_shop/event_shop_item_ui.h"

namespace cb {

engine::Task<> EventShopItemUI::HandleSelectionBoxIconClickAsync() {
    UNBUILT("skin selection popup");
    co_return;
}

}  // namespace cb
