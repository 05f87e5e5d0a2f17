// One article of the guild shop: its reward, its price in guild coins and what is left of its
// limit this cycle; sold out, it greys. A buy press goes to the owner, which buys.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
struct ClanShopDataData;
struct GuildShopCatalogItem;

class GuildShopItemSlot : public engine::Component {
public:
    engine::Ref<ItemDisplayComponent> _rewardDisplay;
    engine::Ref<engine::UiText> _rewardNameText;
    engine::Ref<engine::UiText> _remainCountText;
    engine::Ref<engine::UiText> _costAmountText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Node> _soldOutOverlay;
    FIELDS(_rewardDisplay, _rewardNameText, _remainCountText, _costAmountText, _buyButton, _soldOutOverlay)

    void Bind(const ClanShopDataData* so, const GuildShopCatalogItem* serverItem,
              std::function<void(GuildShopItemSlot*)> onBuyClicked);
    int32_t ItemID() const { return _itemID; }

    // "purchases left" of a cycle: the daily and weekly texts, else remaining/limit.
    static std::string FormatRemainCountText(int32_t cycle, int32_t remain, int32_t limit);

private:
    void OnDisable() override;

    const ClanShopDataData* _so = nullptr;
    int32_t _itemID = 0;
    std::function<void(GuildShopItemSlot*)> _onBuyClicked;
};

}  // namespace cb
