// Explains one item: its icon, rarity, name and description, how many the player holds (or holds
// against a price), where it is obtained, and for random chip and equipment boxes the chance of
// each rarity. Item cells, cost labels and reward lists open it with [type, amount] or
// [type, held, required]; ranking rewards with [profile icon, frame]. The skin-box and special-box
// detail popups derive from it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/profile_catalogue.h"
#include "engine/object/ref.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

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

struct CurrencyDataSO;
enum class EAcquisitionRouteType : int32_t;
class ItemDropRateSlot;
class RarityLabelComponent;

class ItemDetailPopupUI : public UIBase {
public:
    static constexpr size_t kDropRateSlotsPerRow = 4;
    static constexpr std::string_view kNoDescriptionKey = "item_no_description";
    static constexpr std::string_view kQuantityFallback = "개수";

    engine::Ref<engine::RectTransform> _contentRectTransform;
    float _defaultHeight = 1100;
    float _dropRateHeight = 330;
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiImage> _itemIcon;
    engine::Ref<engine::UiImage> _itemRarityIcon;
    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiText> _itemDescriptionText;
    engine::Ref<RarityLabelComponent> _itemRarityLabel;
    engine::Ref<engine::UiText> _itemQuantityText;
    std::vector<engine::Ref<ItemDropRateSlot>> _itemDropRateSlotList;
    engine::Ref<engine::Node> _acquisitionPathScrollContent;
    std::string _acquisitionPathDisplayPrefab;  // a template name
    float _animationDuration = 0.3f;
    FIELDS(_contentRectTransform, _defaultHeight, _dropRateHeight, _popupContainer, _backgroundCanvasGroup,
           _backgroundButton, _itemIcon, _itemRarityIcon, _itemNameText, _itemDescriptionText,
           _itemRarityLabel, _itemQuantityText, _itemDropRateSlotList, _acquisitionPathScrollContent,
           _acquisitionPathDisplayPrefab, _animationDuration)

    void ShowItemDetail(ECurrencyType type);
    virtual void ShowItemDetail(const CurrencyDataSO* currencyData);
    virtual void UpdateItemDisplay();
    virtual void UpdateItemQuantity(bool isCost = false);
    virtual void UpdateItemIcon();
    virtual void UpdateItemName();
    virtual void UpdateItemDescription();
    virtual void UpdateAcquisitionPaths();
    virtual void ClosePopup();
    void ShowProfileIconDetail(const ProfileIconRuntimeDataSO::IconData& icon, std::optional<Sprite> frame);
    // Grows the body by one drop-rate row per four slots shown (or part of four).
    void StretchContentSize(int dropSlotIndex);

    static bool IsArkCurrency(ECurrencyType type);
    // A key's text from the game's texts, or the key itself when it has none.
    static std::string LookUpOrKey(const std::string& key);

    const CurrencyDataSO* CurrentRow() const { return _currentCurrencyData; }
    int ShownDropRateSlots() const;

protected:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

private:
    void ResetForOpening();
    void ReadAmounts(const UIParams& params);
    void ShowDropRates();
    void ShowChipDropRates(const std::string& boxName);
    void ShowEquipmentDropRates(const std::string& boxName);
    void ClearRoutes();
    void AddRoute(const std::string& key, EAcquisitionRouteType type);
    void PlayOpenAnimation();
    std::string QuantityLabel() const;

    const CurrencyDataSO* _currentCurrencyData = nullptr;
    engine::Ref<engine::Sequence> _showSequence;
    std::optional<int> _displayQuantity;
    std::optional<int> _costCurrent;
    std::optional<int> _costRequired;
};

}  // namespace cb
