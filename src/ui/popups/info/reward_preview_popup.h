// A bubble that previews what something gives, opened next to the thing tapped (a chest, a pass
// step): one cell per reward, then the chips and gear. A tap on the dim closes it. It is a
// component of the screen that places it, not a screen of its own.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/popups/reward_tiles.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class Equipment;
class ItemDisplayComponent;

class RewardPreviewPopup : public engine::Component {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr float kAboveTarget = 0.6f;
    static constexpr float kCellDelay = 0.1f;
    static constexpr float kCellGrowDuration = 0.3f;

    engine::Ref<engine::RectTransform> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiText> _titleText;
    std::string _defaultTitleLocalizationKey = "reward_preview_title";
    engine::Ref<engine::Node> _rewardItemContainer;
    std::string _itemDisplayPrefab = "ItemCell";
    std::string _chipInventoryItemPrefab;       // empty: no chip tiles
    std::string _equipmentInventoryItemPrefab;  // empty: no gear tiles
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _backgroundImage, _titleText,
           _defaultTitleLocalizationKey, _rewardItemContainer, _itemDisplayPrefab, _chipInventoryItemPrefab,
           _equipmentInventoryItemPrefab, _animationDuration)

    void ShowPreview(const Rewards& rewards, engine::Node* targetTransform, std::function<void()> onClose,
                     const std::string& overrideTitle = {});
    void ShowPreview(const Rewards& rewards, const std::vector<std::shared_ptr<Chip>>& generatedChips,
                     const std::vector<std::shared_ptr<Equipment>>& generatedEquipments,
                     engine::Node* targetTransform, std::function<void()> onClose,
                     const std::string& titleLocalizationKey, const std::string& overrideTitle);
    void ClosePopup();

    // Where the bubble of size `bubble` goes for a target at `target` on a canvas of size `canvas`,
    // both in the canvas's centred coordinates: above the target, else below, kept on screen.
    static engine::Vec2 PlaceBubble(engine::Vec2 target, engine::Vec2 bubble, engine::Vec2 canvas);

    size_t CellCount() const { return _itemDisplayComponents.size() + _otherComponents.size(); }

private:
    void Awake() override;
    void OnDestroy() override;
    void SetTitle(const std::string& key, const std::string& overrideTitle);
    template <class Item, class Fill>
    void AddTile(const std::string& prefab, Fill fill, const Item& item, RewardTileLook look = {});
    void RebuildContent(const Rewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                        const std::vector<std::shared_ptr<Equipment>>& equipment);
    void DestroyCells();
    void PlaceNextTo(engine::Node* target);
    void PlayShow();
    void SetDimCatchesTouches(bool catches);

    engine::Ref<engine::Sequence> _showSequence;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplayComponents;
    std::vector<engine::Ref<engine::Node>> _otherComponents;
    std::function<void()> _onCloseCallback;
};

}  // namespace cb
