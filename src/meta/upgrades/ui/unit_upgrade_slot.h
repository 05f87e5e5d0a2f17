// One unit of the unit upgrade list: its name, icon and lobby level, how many kits it holds
// toward the next level, and its lock. The slot's first button opens the unit's detail popup.
#pragma once
#include <string>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ContentUnlockManager;
class CurrencyManager;
class RedDotComponent;
class UnitUpgradeManager;
class UnitUpgradeUI;
struct BaseUpgradeDataSO;

// Needs Initialize before it shows anything: until both the upgrade manager and the wallet are
// set, UpdateSlotDisplay returns without a change.
class UnitUpgradeSlot : public engine::Component {
public:
    // Parent node of the unit badges; BadgeNode adds a dot and the unit's name.
    static constexpr std::string_view kBadgeParent = "Lobby.Upgrade.Unit";

    engine::Ref<engine::UiText> _unitNameText, _levelText, _kitCountText, _unlockLevelText;
    engine::Ref<engine::UiImage> _unitIcon, _lockIcon;
    engine::Ref<engine::Slider> _kitSlider;
    engine::Ref<engine::Button> _detailButton, _lockInfoButton;
    engine::Ref<engine::Node> _lockOverlay;
    engine::Ref<RedDotComponent> _redDotComponent;
    // Lets the slot add a badge to its detail button when _redDotComponent is empty; without a
    // detail button none is added.
    bool _autoCreateRedDot = true;
    FIELDS(_unitNameText, _levelText, _kitCountText, _unlockLevelText, _unitIcon, _lockIcon, _kitSlider,
           _detailButton, _lockInfoButton, _lockOverlay, _redDotComponent, _autoCreateRedDot)

    void Initialize(EUnitType unitType, UnitUpgradeUI* parentUI, UnitUpgradeManager* upgrades,
                    CurrencyManager* wallet);
    // Redraws the slot from the managers' current values and binds no handlers, so it may be
    // called as often as needed.
    void UpdateSlotDisplay();
    EUnitType UnitType() const { return _unitType; }
    static std::string BadgeNode(EUnitType unitType);

private:
    void SetupRedDot();
    void UpdateBasicInfo(int32_t level);
    void UpdateKitInfo(const BaseUpgradeDataSO* nextRow, bool isMaxLevel);
    void ShowLockState();
    void HideLockState();
    void RefreshRedDot();
    bool IsLocked() const;
    // Is 0 when there is no ContentUnlockManager.
    int32_t RequiredPlayerLevel() const;
    void OnDetailClicked();
    void OnLockInfoClicked();

    EUnitType _unitType = EUnitType::Turret;
    // Receives the press on the detail button and opens the popup for this unit.
    engine::Ref<UnitUpgradeUI> _parentUI;
    engine::Ref<UnitUpgradeManager> _unitUpgradeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    // Guards SetupRedDot, since Initialize runs again at each opening of the screen.
    bool _isRedDotSystemSetup = false;
};

}  // namespace cb
