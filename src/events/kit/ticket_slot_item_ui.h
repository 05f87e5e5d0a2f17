// One slot of a ticket roulette: its reward, or for a skin selection box the skin the player chose
// for it, kept on the device under the slot's key. Each event's slot sets its key's prefix and how
// a chosen skin is pictured.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct RouletteProbability;

class TicketSlotItemUI : public engine::Component {
public:
    static constexpr const char* kSelectionKeyFormat = "{0}_slot_{1}";

    engine::Ref<engine::Button> _itemButton;
    engine::Ref<engine::UiImage> _itemIcon, _rarityBackground;
    engine::Ref<engine::UiText> _amountText;
    engine::Ref<engine::Node> _selectionBadge;
    engine::Ref<engine::UiImage> _selectionBoxIcon;
    engine::Ref<engine::Node> _highlightVFX, _selectionRequiredVFX;
    FIELDS(_itemButton, _itemIcon, _rarityBackground, _amountText, _selectionBadge, _selectionBoxIcon,
           _highlightVFX, _selectionRequiredVFX)

    // The slot and the skin the player confirmed for it.
    engine::Signal<int32_t, ECurrencyType> OnSkinSelected;

    void Setup(const RouletteProbability& slot);
    void Setup(int32_t slotIndex, ECurrencyType rewardType, int32_t amount, bool isSkinBox, int32_t boxId,
               std::string boxName);
    void UpdateVisuals();
    void SetKeyPrefix(std::string prefix) { _keyPrefix = std::move(prefix); }
    std::string GetSelectionKey() const;
    // A slot that is no skin box counts as chosen.
    bool HasSelection() const { return !_isSkinBox || _hasSelection; }
    ECurrencyType GetSelectedSkin() const { return _selectedSkin; }
    int32_t SlotIndex() const { return _slotIndex; }
    bool IsSkinBox() const { return _isSkinBox; }
    void ShowHighlight();
    void HideHighlight();
    void ShowSelectionRequiredVFX();
    void HideSelectionRequiredVFX();
    void OnItemClicked();
    engine::Task<std::optional<ECurrencyType>> ShowSkinSelectionAsync();
    void ShowDetailPopup();

    static void SaveSelection(const std::string& key, ECurrencyType skin);
    // No key, an empty text or a text that names no currency is no choice.
    static std::optional<ECurrencyType> TryGetSavedSelection(const std::string& key);
    static void ClearSelection(int32_t slotIndex, const std::string& keyPrefix);

protected:
    // The picture of a chosen skin: its currency's icon, unless the event pictures it otherwise.
    virtual std::optional<std::string> ChosenSkinIcon() const;
    void SetDefaultKeyPrefix(std::string prefix) { _keyPrefix = std::move(prefix); }
    int32_t RewardBoxId() const { return _rewardBoxId; }
    void Awake() override;

private:
    void OnDestroy() override;
    void SetupCurrencyVisuals();
    void SetupSkinBoxVisuals();
    void ShowChosenLook();
    void ShowNeedsChoiceLook();
    void SetIcon(engine::UiImage* image, std::optional<std::string> spritePath);
    void SetRarityFrameOf(ECurrencyType currency);

    int32_t _slotIndex = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardAmount = 0;
    bool _isSkinBox = false;
    int32_t _rewardBoxId = 0;
    std::string _skinBoxName;
    bool _hasSelection = false;
    ECurrencyType _selectedSkin = ECurrencyType::None;
    std::string _keyPrefix;
};

}  // namespace cb
