// The one cell that shows any item the player can own, win, pay or be offered: its icon, rarity
// frame and amount, a badge for doubled rewards and a glow for special boxes. A click opens the
// item's details unless the screen routes clicks elsewhere.
#pragma once
#include <optional>
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/widgets/shown_reward.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CurrencyDataSO;

class ItemDisplayComponent : public engine::Component, public ShownReward {
public:
    engine::Ref<engine::Button> _itemButton;
    engine::Ref<engine::UiImage> _itemIcon;
    engine::Ref<engine::UiText> _itemCountText;
    engine::Ref<engine::Node> _doubleRewardOverlay;
    engine::Ref<engine::UiImage> _itemRarityBackground;
    std::string _specialBoxEffectPrefab;  // a template name; empty for none
    bool _showDetailPopupOnClick = true;
    bool _showCountText = true;
    float _doubleIconPopUpScale = 1.2f;
    float _doubleIconPopUpDuration = 0.18f;
    float _doubleIconReturnDuration = 0.12f;
    FIELDS(_itemButton, _itemIcon, _itemCountText, _doubleRewardOverlay, _itemRarityBackground,
           _specialBoxEffectPrefab, _showDetailPopupOnClick, _showCountText, _doubleIconPopUpScale,
           _doubleIconPopUpDuration, _doubleIconReturnDuration)

    engine::Signal<ECurrencyType, int> OnItemClicked;
    engine::Signal<ECurrencyType, int> OnItemDetailRequested;

    void SetupItem(ECurrencyType currencyType, int amount, const CurrencyDataSO* currencyData);
    void SetupItem(ECurrencyType currencyType, int amount);
    // The wallet's row of a type; none without a wallet.
    static const CurrencyDataSO* LoadCurrencyData(ECurrencyType type);
    void UpdateUI();
    void UpdateAmount(int newAmount);
    void UpdateAmount(int newAmount, bool animate, std::optional<int> previousAmount = {});
    ECurrencyType GetCurrencyType() const { return _currencyType; }
    int GetAmount() const { return _amount; }
    int64_t ShownRewardAmount() const override { return _amount; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;
    engine::Vec2 GetIconWorldPosition() const;
    void SetInteractable(bool interactable);
    void SetShowDetailPopup(bool show) { _showDetailPopupOnClick = show; }
    void SetShowCountText(bool show);
    void ShowDetailPopup();
    void SetDoubleRewardDisplay(bool show);
    engine::Task<> PlayDoubleIconBounceAsync();
    void SetSpecialBoxEffect(bool show);
    void OnClicked();

private:
    void Awake() override;
    void RefreshIcon();
    void RefreshAmount();

    ECurrencyType _currencyType = ECurrencyType::None;
    int _amount = 0;
    const CurrencyDataSO* _currencyData = nullptr;
    bool _isInteractable = true;
    engine::Ref<engine::Node> _specialBoxEffectInstance;
};

// Fills a cell, or hides it for an amount below 1.
void SetupOrHide(ItemDisplayComponent* display, ECurrencyType type, int amount);

}  // namespace cb
