// The workshop's refinement tab: the worn items as side slots, the chosen item's bonus lines and
// special effect with their locks, the price of a run for these locks beside the held amounts, and
// the refine button. After a run the tab previews the outcome in place and the same button confirms
// it; the manager has already applied and saved the run by then.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/work_shop_mode.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// Forward declarations are enough here because these types appear only behind pointers,
// references, handles, smart pointers and function signatures. Code that calls into them needs
// their full headers.
class CostUIComponent;
class Equipment;
class EquipmentBonusStatSlot;
class EquipmentEffectSlot;
class EquipmentRefinementSlot;
class EquipmentReforgeResultSlot;
class EquipmentSlot;
class IGachaProbabilityDataSource;
class TopCurrencyBoxComponent;
struct CurrencyChangedEventData;
struct EquipmentRefineResultPayload;

// Keeps one current item together with what the player has chosen around it: the locked lines, the
// effect lock and the mode flag. The widgets in the field list are supplied from outside, while
// the private members at the end are runtime state and stand outside that list.
class EquipmentRefinementUIComponent : public engine::Component {
public:
    // These are keys for the text table, not words to display, so they have to be looked up before
    // they reach a label.
    static constexpr std::string_view DESC_POPUP_TITLE_KEY = "equipment_refine_desc_title";
    static constexpr std::string_view DESC_POPUP_CONTENT_KEY = "equipment_refine_desc_content";
    static constexpr std::string_view REFINE_LABEL_KEY = "equipment_refine_button";
    static constexpr std::string_view CONFIRM_LABEL_KEY = "confirm";
    // Counts from zero, so it names the second entry of _actionButtons. That list needs at least
    // two entries before this index may be used on it.
    static constexpr size_t REFINE_ACTION_BUTTON_INDEX = 1;

    engine::Ref<EquipmentSlot> _equipmentDisplaySlot;
    engine::Ref<engine::UiText> _equipmentNameText;
    engine::Ref<engine::Button> _descriptionButton, _effectProbabilityButton;
    std::string _bonusSlotTemplate, _effectSlotTemplate, _effectResultSlotTemplate;
    engine::Ref<engine::Node> _bonusSlotContainer, _effectSlotContainer;
    engine::Ref<engine::RectTransform> _contentRoot;
    engine::Ref<engine::Node> _scrollViewport, _lockedOverlay, _noAdditionalStatsObject,
        _costPanelForRefinement, _costPanelGeneral, _refineEffectObject;
    std::vector<engine::Ref<CostUIComponent>> _costUIComponents;
    engine::Ref<engine::UiImage> _costSingleBG, _costDoubleBG;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    std::vector<engine::Ref<EquipmentRefinementSlot>> _equipmentSlots;
    std::vector<engine::Ref<engine::Button>> _actionButtons;
    // Repeats the public handles, template names and lists declared above. A new one has to be
    // added in both places, because a member missing here is unknown to whatever reads the list.
    FIELDS(_equipmentDisplaySlot, _equipmentNameText, _descriptionButton, _effectProbabilityButton,
           _bonusSlotTemplate, _effectSlotTemplate, _effectResultSlotTemplate, _bonusSlotContainer,
           _effectSlotContainer, _contentRoot, _scrollViewport, _lockedOverlay, _noAdditionalStatsObject,
           _costPanelForRefinement, _costPanelGeneral, _refineEffectObject, _costUIComponents, _costSingleBG,
           _costDoubleBG, _topCurrencyBox, _equipmentSlots, _actionButtons)

    engine::Signal<EWorkshopTab> WorkshopModeSwitchRequested;

    // Takes a shared pointer by value, so the tab can keep its own share of the item for as long
    // as it shows it.
    void SetRefinementComponent(std::shared_ptr<Equipment> equipment);
    bool IsInRefinementMode() const { return _isRefinementMode; }
    // Leaving the preview asks nothing: it ends and the continuation runs at once.
    void ShowWorkshopSwitchConfirmation(std::function<void()> onConfirm);
    void OnRefineButtonClicked();
    void PublicRefine();
    void RequestWorkshopModeChange(EWorkshopTab tab);
    void OnRefinementCancleButtonClicked();
    // The stored locks are bare line indices with no note of the item they were set on. Index 1
    // kept across a change of item would therefore point at the new item's second line, which is
    // why the caller has to decide about resetting.
    void SelectEquipment(EquipmentType type, bool resetLocks);

    // The power score the result popup counts: attack plus every typed line.
    static float ComputePowerScore(const Equipment* equipment);
    // What changed between two states of an item; none when nothing did.
    std::shared_ptr<EquipmentRefineResultPayload> BuildResultPayload(const Equipment* before,
                                                                     const Equipment* after) const;

    // Returns a reference to the member itself, so it follows a later change of item. Copy the
    // pointer to hold on to one item. It is null until an item has been set.
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }
    // The two amounts carry no names in the type, so their order matters to callers and has to
    // stay the same here and there.
    std::pair<int32_t, int32_t> GetCurrentRefineCost() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetupActionButtons();
    void SetupTopBox();
    void InitializeSideSlots();
    void ClearSideSlots();
    void RefreshDisplay();
    void UpdateEquipmentInfo();
    void UpdateStatsDisplay();
    void BuildSlots();
    void BuildEffectSlot();
    void ClearBonusSlots();
    void ClearEffectSlots();
    void RebuildLayout();
    // Lines are locked by index and the effect by a plain flag, so the two kinds of lock have
    // separate handlers and separate storage.
    void OnBonusLockToggled(int32_t optionIndex);
    void OnEffectLockToggled(bool locked);
    void UpdateCostUIComponents();
    void UpdateButtons();
    bool HasAdditionalStats() const;
    std::vector<int32_t> GetLockedIndices() const;
    std::string GetStatName(EquipmentBonusType type) const;
    // Returns a task, so the caller may get control back before the run is over. Code after the
    // call must not count on the outcome being there unless it awaits the task.
    engine::Task<> DoRefineAsync();
    void ConfirmRefineResult();
    void RestoreEffectSlot();
    // The two states must be separate objects, with the earlier one copied before the run. The
    // same object passed twice would compare equal and show no change.
    void ShowRefineResultsInSlots(const Equipment& before, const Equipment& after);
    void ShowEffectResult(const Equipment& before, const Equipment& after);
    void ShowRefineResultPopup(const Equipment& before, const Equipment& after);
    void UpdateSideSlotDisplay();
    void HandleCurrencyChanged(const CurrencyChangedEventData& event);
    void OnSideSlotClicked(EquipmentType type);
    void OnDescriptionButtonClicked();
    void OnEffectProbabilityButtonClicked();

    std::shared_ptr<Equipment> _currentEquipment;
    // Has a valid value even before the first selection, while _currentEquipment is still null.
    // The type alone therefore does not prove that an item is present.
    EquipmentType _currentEquipmentType = EquipmentType::Helmet;
    bool _isRefinementMode = false;
    // A set keeps the indices unique and in ascending order: adding 2, 0 and 2 again leaves 0 and
    // 2.
    std::set<int32_t> _lockedOptionIndices;
    bool _effectLocked = false;
    // Handles to widgets made at run time from the templates. They have to be dropped when the
    // widgets go, or the next build would mix old slots with new ones.
    std::vector<engine::Ref<EquipmentBonusStatSlot>> _spawnedBonusSlots;
    engine::Ref<EquipmentEffectSlot> _spawnedEffectSlot;
    engine::Ref<EquipmentReforgeResultSlot> _spawnedEffectResultSlot;
    std::shared_ptr<IGachaProbabilityDataSource> _probabilitySource;
};

}  // namespace cb
