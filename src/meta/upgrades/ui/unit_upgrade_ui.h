// The unit tab of the lobby: the eleven battle units as slots, each opening its detail popup, with
// the critical damage bonus that all unit levels give together, the balances, and the ways to the
// unit skin skills and the relics.
#pragma once
#include <array>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/node.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class DamageCalculationManager;
class RedDotComponent;
class TopCurrencyBoxComponent;
class UIManager;
class UnitSkinManager;
class UnitUpgradeManager;
class UnitUpgradeSlot;
struct UnitUpgradeCompletedEventData;

// A sub screen whose managers are looked up at each opening; methods that use them check for null,
// so a missing manager leaves its part of the screen empty or unchanged.
class UnitUpgradeUI : public UIBase {
public:
    // Lies beneath the same "Lobby.Upgrade.Unit" path as the slots' badges, next to the nodes of
    // the units.
    static constexpr std::string_view kRelicBadge = "Lobby.Upgrade.Unit.Relic";
    // Slot order; the tutorial points at the first slot, the Turret's.
    static constexpr std::array<EUnitType, 11> kUnitTypes = {
        EUnitType::Turret,  EUnitType::DrFrost, EUnitType::Archon, EUnitType::Marauder,
        EUnitType::Templer, EUnitType::Dragoon, EUnitType::Vessel, EUnitType::Carrier,
        EUnitType::Ninja,   EUnitType::Thor,    EUnitType::AirMan};

    // Entry i shows kUnitTypes[i], so the order set here has to follow that array. Empty entries
    // are skipped.
    std::vector<engine::Ref<UnitUpgradeSlot>> _upgradeSlots;
    // Seconds between the starts of two neighbouring slots; a value below the 0.3 seconds that one
    // slot takes makes them overlap.
    float _slotAnimationDelay = 0.15f;
    engine::Ref<engine::UiText> _criticalMultiplierText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _skinSkillEquipButton, _relicButton;
    engine::Ref<engine::Node> _detailPanel;
    engine::Ref<RedDotComponent> _relicButtonRedDot;
    FIELDS(_upgradeSlots, _slotAnimationDelay, _criticalMultiplierText, _topCurrencyBox,
           _skinSkillEquipButton, _relicButton, _detailPanel, _relicButtonRedDot)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::UnitUpgrade; }
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Does nothing before Opened has found the UIManager; the same goes for HideUnitDetail.
    void ShowUnitDetail(EUnitType unitType);
    void HideUnitDetail();
    void OnUpgradeRequested(EUnitType unitType);
    // In percent, so 25 stands for a quarter more; 0 without a DamageCalculationManager.
    float GetUnitCriticalMultiplierBonusPercent(EUnitType unitType) const;
    // Returns the slots of all units, in spite of its name; the Turret's is the first.
    const std::vector<engine::Ref<UnitUpgradeSlot>>& GetTurretUpgradeButton() const { return _upgradeSlots; }
    engine::Node* GetDetailPanel() const { return _detailPanel.Get(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    // The counterpart of OnEnable: whatever is subscribed there has to be released here.
    void OnDisable() override;
    void LookUpManagers();
    void PlaySlotsAnimation();
    void StopSlotsAnimation();
    void RefreshCriticalMultiplier();
    // Safe to repeat, since it removes its own handler before it adds one; it also decides whether
    // the button is visible.
    void SetupSkinSkillButton();
    void SetupRelicButton();
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& event);
    void OnSkinUnlocked(int32_t skinId);
    void OnSkinSkillButtonClicked();
    void OnRelicButtonClicked();

    engine::Ref<UnitUpgradeManager> _unitUpgradeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    // Also keeps hold of the manager that OnEnable connected to, so that OnDisable can disconnect
    // from it.
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<UIManager> _uiManager;
    // Kept so that a running entrance can be stopped; empty when none has been started or the last
    // was stopped.
    engine::Ref<engine::Sequence> _slotsAnimationSequence;
};

}  // namespace cb
