// The filters of the equipment grids. The full filter picks rarities (any number) and a tier
// threshold (a tier and every lower one) and hands the choice back on confirm; the two compact
// lists open at the filter button and hand back one slot type or one rarity, or All, on a tap.
// The popups only collect a choice: the caller keeps the options and hides what they reject.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "core/text/filter_service.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "ui/framework/ui_base.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace engine {
class Button;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class EquipmentRarityFilterButton;
class EquipmentTierFilterAllButton;
class EquipmentTierFilterButton;

// The shared entrance and exit of the three filters.
class EquipmentFilterPopupBase : public UIBase {
public:
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup, _popupCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;

protected:
    void PlayShowAnimation();
    // Hides this popup through the screen manager once the exit has played.
    void PlayHideAnimation();
    void SetPanelTouchable(bool touchable);
    void StopAnimation();
    void OnDestroy() override;

    engine::Ref<engine::Sequence> _animationSequence;
};

class EquipmentFilterPopupUI : public EquipmentFilterPopupBase {
public:
    using Confirm = std::function<void(EquipmentFilterOptions)>;
    static constexpr std::string_view kTitleKey = "equipment_filter_title";

    engine::Ref<engine::Button> _closeButton, _confirmButton, _resetButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _equipmentFilterContainer, _equipmentAllFilterContainer, _eTierContainer,
        _eTierAllContainer;
    std::string _rarityButtonTemplate, _rarityAllTemplate, _tierButtonTemplate, _tierAllTemplate;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _popupCanvasGroup, _backgroundButton, _closeButton,
           _confirmButton, _resetButton, _titleText, _equipmentFilterContainer, _equipmentAllFilterContainer,
           _eTierContainer, _eTierAllContainer, _rarityButtonTemplate, _rarityAllTemplate,
           _tierButtonTemplate, _tierAllTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnConfirm();
    void OnClose();
    void OnReset();
    void OnTierChanged(EquipmentTier tier);

    const EquipmentFilterOptions& WorkingOptions() const { return _options; }
    EquipmentRarityFilterButton* RarityButton(EquipmentRarity rarity) const;
    EquipmentTierFilterButton* TierButton(EquipmentTier tier) const;
    EquipmentRarityAllFilterButton* RarityAll() const { return _rarityAll.Get(); }
    std::vector<EquipmentTier> TierOrder() const;

private:
    void OnCreate() override;
    void BuildButtons();
    void BuildRarityRow();
    void BuildTierRow();
    void SyncToggles();
    void DestroyButtons();
    engine::Node* Spawn(const std::string& templateName, engine::Node* parent);

    Confirm _onConfirmCallback;
    EquipmentFilterOptions _originalOptions, _options;
    std::map<EquipmentTier, engine::Ref<EquipmentTierFilterButton>> _etButtonMap;
    std::map<EquipmentRarity, engine::Ref<EquipmentRarityFilterButton>> _rarityButtons;
    engine::Ref<EquipmentRarityAllFilterButton> _rarityAll;
    engine::Ref<EquipmentTierFilterAllButton> _tierAll;
    std::vector<engine::Ref<engine::Node>> _spawnedObjects;
};

// One value of a compact filter: a slot type or a rarity.
class EquipmentFilterLiteButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::Node> _selectedOverlay;
    engine::Ref<engine::UiText> _label;
    FIELDS(_button, _iconImage, _selectedOverlay, _label)

    void Initialize(EquipmentRarity rarity, const std::string& icon, const std::string& label,
                    std::function<void(EquipmentRarity)> onClick);
    void Initialize(cb::EquipmentType type, const std::string& icon, const std::string& label,
                    std::function<void(cb::EquipmentType)> onClick);
    void SetSelected(bool selected);
    std::optional<EquipmentRarity> Rarity() const { return _rarity; }
    std::optional<cb::EquipmentType> EquipmentType() const { return _equipmentType; }
    bool IsSelected() const { return _isSelected; }

private:
    void OnDestroy() override;
    void Setup(const std::string& icon, const std::string& label);
    void OnClicked();

    bool _isRarity = true;
    EquipmentRarity _rarity = EquipmentRarity::Common;
    cb::EquipmentType _equipmentType = cb::EquipmentType::Shield;
    std::function<void(EquipmentRarity)> _onRarityClickCallback;
    std::function<void(cb::EquipmentType)> _onEquipmentTypeClickCallback;
    bool _isSelected = false;
};

// The compact list of one enumeration; the rarity and type variants differ only in their values
// and labels. The pick is kept by the popup itself, not read from the caller.
template <typename T>
class EquipmentFilterPopupLite : public EquipmentFilterPopupBase {
public:
    using Picked = std::function<void(std::optional<T>)>;

    engine::Ref<engine::Node> _allFilterContainer;
    std::string _valueButtonTemplate, _allButtonTemplate;

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnPick(T value);
    void OnAll();
    const std::optional<T>& CurrentFilter() const { return _currentFilter; }
    const std::vector<engine::Ref<EquipmentFilterLiteButton>>& Buttons() const { return _filterButtons; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    virtual engine::Node* ValueContainer() const = 0;
    virtual std::string AllLabel() const = 0;
    virtual std::string ValueLabel(T value) const = 0;
    virtual std::vector<T> Values() const = 0;

private:
    void Build();
    void DestroyButtons();
    void UpdateSelectionLook();

    Picked _onFilterCallback;
    std::vector<engine::Ref<EquipmentFilterLiteButton>> _filterButtons;
    engine::Ref<engine::Node> _allButton;
    std::optional<T> _currentFilter;
};

class EquipmentFilterPopupLiteUI : public EquipmentFilterPopupLite<EquipmentRarity> {
public:
    engine::Ref<engine::Node> _equipmentFilterContainer;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _popupCanvasGroup, _backgroundButton,
           _equipmentFilterContainer, _allFilterContainer, _valueButtonTemplate, _allButtonTemplate)

private:
    engine::Node* ValueContainer() const override { return _equipmentFilterContainer.Get(); }
    std::string AllLabel() const override;
    std::string ValueLabel(EquipmentRarity value) const override;
    std::vector<EquipmentRarity> Values() const override;
};

class EquipmentTypeFilterPopupLiteUI : public EquipmentFilterPopupLite<cb::EquipmentType> {
public:
    engine::Ref<engine::Node> _equipmentTypeFilterContainer;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _popupCanvasGroup, _backgroundButton,
           _equipmentTypeFilterContainer, _allFilterContainer, _valueButtonTemplate, _allButtonTemplate)

private:
    engine::Node* ValueContainer() const override { return _equipmentTypeFilterContainer.Get(); }
    std::string AllLabel() const override;
    std::string ValueLabel(cb::EquipmentType value) const override;
    std::vector<cb::EquipmentType> Values() const override;
};

}  // namespace cb
