// The dungeon list: one slot per challenge mode, each showing whether the mode is open for the
// player's level, what it rewards and whether something there waits, and opening the mode's
// lobby when pressed. The lucky dungeon's slot comes first: the tutorial points at it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "boot/scenes/game_mode_type.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiText;
}  // namespace engine

namespace cb {

class ContentUnlockManager;
class ItemDisplayComponent;
class RedDotComponent;
class TopCurrencyBoxComponent;

class DungeonSlotDisplay : public engine::Component {
public:
    static constexpr float kLockedToastSeconds = 0.2f;
    static constexpr float kMaintenanceToastSeconds = 2;

    GameModeType _gameMode = GameModeType::Lucky;
    engine::Ref<engine::Button> _slotButton;
    engine::Ref<engine::Node> _lockImage;
    engine::Ref<engine::UiText> _lockText;
    std::vector<ECurrencyType> _currencyTypes;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemDisplayComponents;
    engine::Ref<RedDotComponent> _redDotComponent;
    FIELDS(_gameMode, _slotButton, _lockImage, _lockText, _currencyTypes, _itemDisplayComponents,
           _redDotComponent)

    GameModeType GameMode() const { return _gameMode; }
    engine::Button* SlotButton() const;
    bool IsUnlocked() const { return _isUnLock; }

    void UpdateVisual();
    void SetItemDisplays();
    void InitializeRedDot();
    std::optional<std::string> GetRedDotNodeID() const;
    void OnSlotClicked();

private:
    void Awake() override;
    void SetGatedMode(int32_t content);
    void ShowLockedToast() const;
    // The mode's own way in, one at a time.
    engine::Task<> EnterAsync();

    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    int32_t _conditionLevel = 0;
    bool _isUnLock = false;
    bool _isRequestInProgress = false;
};

class DungeonSelectUI : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    std::vector<engine::Ref<DungeonSlotDisplay>> _dungeonSlots;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_closeButton, _dungeonSlots, _topCurrencyBox)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::Dungeon; }
    void Opened(const UIParams& params) override;
    void SetupButtons();
    void SetupTopBox();
    void ClosePanel();
    engine::RectTransform* GetLuckyDungeonSlotButtonTransform() const;

private:
    void OnCreate() override;
};

}  // namespace cb
