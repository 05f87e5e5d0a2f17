// The duel loadout drawn in the unit setup: a big slot per owner (a slot type, or the unit in a
// lineup cell) with its row of socket pips, the panels that fill those slots from the chip source
// (six slot types; three rows of three lineup cells), and the socket line of the chip detail
// screens. They draw and report; every rule is the chip source's and the deploy source's.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/ui/pointer_event.h"
#include "meta/chips/chip_slot_widgets.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class IVanguardChipProvider;
class VanguardDeployProvider;
enum class EVanguardChipKind : int32_t;
enum class EUnitType : int32_t;
enum class EChipRarityType : int32_t;

class VanguardChipSlot : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view UnlockCostSpriteTag = "<sprite name=icon_standardds>";

    engine::Ref<engine::UiImage> _unitIcon, _background;
    engine::Ref<engine::Node> _equippedObject, _unlockableObject, _emptyUnitMark;
    engine::Ref<engine::Button> _equippedButton;
    engine::Ref<engine::UiText> _unlockCostText;
    std::vector<engine::Ref<ChipSlotIndicator>> _indicators;
    std::string _flyTemplate;  // the flying chip of the equip animation; empty for none
    float _flyDuration = 0.5f;
    engine::Ease _flyEase = engine::Ease::InOutQuad;
    FIELDS(_unitIcon, _background, _equippedObject, _unlockableObject, _emptyUnitMark, _equippedButton,
           _unlockCostText, _indicators, _flyTemplate, _flyDuration, _flyEase)

    std::function<void()> OnUnlockClicked, OnEquippedSlotClicked;

    EUnitType UnitType() const { return _unitType; }
    // The unit while one is shown.
    std::optional<EUnitType> DeployedUnit() const;
    void SetState(EChipSlotState state, std::shared_ptr<Chip> chip);
    EChipSlotState State() const { return _state; }
    void SetUnlockCost(int32_t cost);
    void SetIndicatorCount(int count);
    void SetIndicatorState(int index, EChipSlotState state, std::shared_ptr<Chip> chip);
    void StopIndicatorEffects();
    void SetUnitType(EUnitType unit) { SetUnit(unit); }
    void SetUnit(std::optional<EUnitType> unit);
    // The chip flies from a world point to the socket's pip, which then flashes; `onComplete` runs
    // at the end, or at once when there is nothing to fly.
    void PlayChipEquipAnimation(engine::Vec2 fromWorld, int socket, std::shared_ptr<Chip> chip,
                                std::function<void()> onComplete);
    static engine::Color GetRarityColor(EChipRarityType rarity);
    ChipSlotIndicator* Indicator(int index) const;

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnEquippedPressed();

    EChipSlotState _state = EChipSlotState::Empty;
    EUnitType _unitType{};
    bool _unitApplied = false;
    bool _unitShown = false;
    engine::Ref<engine::Sequence> _equipSequence;
    engine::Ref<engine::Node> _flyingChip;
};

// One row of the lineup in the unit setup: its cells' big slots and the row's season cards.
class VanguardExclusiveChipRow : public engine::Component {
public:
    std::vector<engine::Ref<VanguardChipSlot>> _slots;
    engine::Ref<engine::Button> _infoButton;
    FIELDS(_slots, _infoButton)

    const std::vector<engine::Ref<VanguardChipSlot>>& Slots() const { return _slots; }
    void OpenCardInfoPopup();

private:
    void Awake() override;
};

class VanguardGeneralChipPanel : public engine::Component {
public:
    static constexpr int kSockets = 6;
    std::vector<engine::Ref<VanguardChipSlot>> _slots;  // in slot-type order
    int _subSlotCount = kSockets;
    FIELDS(_slots, _subSlotCount)

    void Initialize(IVanguardChipProvider* chips, std::function<void(int)> onSlotClicked);
    void Refresh();
    void RefreshSlot(int ownerKey);
    VanguardChipSlot* GetSlot(int ownerKey) const;

private:
    IVanguardChipProvider* _chips = nullptr;
    std::function<void(int)> _onSlotClicked;
};

class VanguardExclusiveChipPanel : public engine::Component {
public:
    std::vector<engine::Ref<VanguardExclusiveChipRow>> _rows;
    int _columns = 3;
    int _subSlotCount = 4;
    FIELDS(_rows, _columns, _subSlotCount)

    void Initialize(IVanguardChipProvider* chips, VanguardDeployProvider* deploy,
                    std::function<void(int)> onUnlock, std::function<void()> onDeployRequest);
    void Refresh();
    void RefreshSlot(EUnitType unit);
    VanguardChipSlot* GetSlot(EUnitType unit) const { return FindSlotByUnit(unit); }
    VanguardChipSlot* FindSlotByUnit(EUnitType unit) const;
    const std::vector<engine::Ref<VanguardExclusiveChipRow>>& Rows() const { return _rows; }

private:
    void SyncIndicators(VanguardChipSlot& slot, std::optional<EUnitType> unit);

    IVanguardChipProvider* _chips = nullptr;
    VanguardDeployProvider* _deploy = nullptr;
    std::function<void(int)> _onUnlock;
    std::function<void()> _onDeployRequest;
};

// A socket line of the chip detail screens: the sockets up to the bought count take chips, the
// next one is for sale, the rest wait under a lock.
class VanguardChipSlotDisplay : public ChipSlotDisplay {
public:
    static constexpr std::string_view UnlockCostSpriteTag = VanguardChipSlot::UnlockCostSpriteTag;

    engine::Ref<engine::Node> _lockOverlay;
    engine::Ref<engine::UiText> _unequippedLabel;
    FIELDS(_slotBackground, _chiprarityBG, _chipIcon, _unlockableOverlay, _unequippedOverlay, _unlockButton,
           _unequipButton, _unlockCostText, _effectText, _unlockEffectPrefab, _emptySlotSprite,
           _emptySlotColor, _lockOverlay, _unequippedLabel)

    void SetVanguardSlot(int slotIndex, int unlockedCount, std::shared_ptr<Chip> chip, int32_t unlockCost);
    // One line per socket of an owner: the worn chips up to the open count, the next socket for
    // sale (its press buys), the rest under the lock; each line's unequip press unequips.
    static void DrawSockets(const std::vector<engine::Ref<VanguardChipSlotDisplay>>& lines,
                            IVanguardChipProvider& chips, EVanguardChipKind kind, int32_t owner,
                            const engine::Object* host, std::function<void(int)> onUnequip,
                            std::function<void(int)> onUnlock);
    // A socket that cannot take a chip here, with the reason.
    void SetUnequippable(const std::string& text);
    void SetLockOverlay(bool locked);
    void SetUnequippedLocalizeEnabled(bool enabled);
    std::string GetUnlockCostText() const override;

private:
    int32_t _unlockCost = 0;
    std::string _unequippedDefault;
    bool _unequippedDefaultCached = false;
};

}  // namespace cb
