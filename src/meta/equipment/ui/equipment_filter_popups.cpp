/*
 * Runs the popups that filter gear: a full one that edits rarity and tier sets, and compact lists
 * that pick a single rarity or slot type. They share one entrance and exit, in which the panel
 * takes touches only after the show sequence completes and the screen is given back to UIManager
 * only after the hide sequence completes. The full popup works on its own copy in _options:
 * buttons change that copy, and the caller hears of it only through the confirm callback. The
 * compact lists have no confirm step, so a tap reports the choice at once and starts the exit.
 * Buttons are spawned anew at each opening and destroyed on closing, so a build has to come before
 * anything that sets their look.
 */
#include "meta/equipment/ui/equipment_filter_popups.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "ui/animation/panel_touch.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace cb {

REGISTER_SCREEN(EquipmentFilterPopupUI, "_titleText");
REGISTER_SCREEN(EquipmentFilterPopupLiteUI);
REGISTER_SCREEN(EquipmentTypeFilterPopupLiteUI);
REGISTER_COMPONENT(EquipmentFilterLiteButton, "_iconImage", "_selectedOverlay", "_label");

namespace {

constexpr std::string_view kAllLabelKey = "ui_all";
// Indexed directly by the numeric value of a rarity in BuildRarityRow, without a range check. A
// rarity added up to or past Transcend needs its key here, in enum order, or the lookup reads the
// wrong entry or runs off the array.
constexpr std::string_view kGradeKeys[] = {"grade_1", "grade_2", "grade_3", "grade_4",
                                           "grade_5", "grade_6", "grade_7"};

// Shifts a laid-out widget so that its pivot lands on a world point.
void MoveTo(engine::Node* node, engine::Vec2 world) {
    auto* rect = node->GetComponent<engine::RectTransform>();
    engine::Node* parent = node->Parent();
    if (!rect || !parent) return;
    // The layout has to be settled before the node's position is read below, otherwise the shift
    // would be measured from a place the node is about to leave.
    engine::UiLayout::RebuildNow(parent);
    // Both points are taken into the parent's space, so their difference can be added to the
    // anchored position whatever the parent's own offset or scale. With the target at (40, -20)
    // and the node at (10, 0) there, the shift is (30, -20).
    const engine::Vec2 shift =
        parent->InverseTransformPoint(world) - parent->InverseTransformPoint(node->Position());
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
}

// Casts each number from 0 to last, with last included, so the enum must be numbered from 0
// without gaps. A last of 2 gives the values 0, 1 and 2; a negative one gives an empty list.
template <typename T>
std::vector<T> AllValues(int last) {
    std::vector<T> values;
    for (int v = 0; v <= last; ++v) values.push_back(static_cast<T>(v));
    return values;
}

}  // namespace

// ---------------------------------------------------------------- entrance and exit

void EquipmentFilterPopupBase::SetPanelTouchable(bool touchable) {
    cb::SetPanelTouchable(_popupCanvasGroup.Get(), touchable);
}

// Drops the reference as well as killing the sequence, so it can be called again when nothing is
// playing. Both animations call it first, which keeps an entrance and an exit from driving the
// same nodes together.
void EquipmentFilterPopupBase::StopAnimation() {
    if (_animationSequence) _animationSequence->Kill();
    _animationSequence = {};
}

void EquipmentFilterPopupBase::PlayShowAnimation() {
    StopAnimation();
    engine::Sequence* show = EquipmentScreens::ShowPopup(this, _backgroundCanvasGroup.Get(),
                                                         _popupContainer.Get(), _popupCanvasGroup.Get());
    // Touch is turned on by this callback alone, so an entrance cut short by a quick exit leaves
    // the panel untouchable.
    show->OnComplete(this, [this] { SetPanelTouchable(true); });
    _animationSequence = engine::Ref<engine::Sequence>(show);
}

void EquipmentFilterPopupBase::PlayHideAnimation() {
    // Touch goes off before the exit starts, not at its end, so the panel stops accepting input
    // while it is still visible.
    SetPanelTouchable(false);
    StopAnimation();
    engine::Sequence* hide = EquipmentScreens::HidePopup(this, _backgroundCanvasGroup.Get(),
                                                         _popupContainer.Get(), _popupCanvasGroup.Get());
    hide->OnComplete(this, [this] {
        // The manager is looked up when the exit ends rather than when it starts, and is skipped
        // if it no longer exists by then.
        if (auto ui = UIManager::Find()) ui->Hide(this);
    });
    _animationSequence = engine::Ref<engine::Sequence>(hide);
}

// The completion callbacks capture this popup, so a running sequence must not outlive it.
void EquipmentFilterPopupBase::OnDestroy() { StopAnimation(); }

// ---------------------------------------------------------------- the full filter

void EquipmentFilterPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The background counts as a close button: a tap beside the panel discards the edits just as
    // the close button does. Disconnecting first keeps a single connection per button if this
    // setup runs again.
    for (const auto& close : {_backgroundButton, _closeButton})
        if (close) {
            close->onClick.DisconnectOwner(this);
            close->OnClick(this, &EquipmentFilterPopupUI::OnClose);
        }
    if (_confirmButton) {
        _confirmButton->onClick.DisconnectOwner(this);
        _confirmButton->OnClick(this, &EquipmentFilterPopupUI::OnConfirm);
    }
    if (_resetButton) {
        _resetButton->onClick.DisconnectOwner(this);
        _resetButton->OnClick(this, &EquipmentFilterPopupUI::OnReset);
    }
    // Sets the starting state of the entrance: no touch, both groups transparent and the container
    // at zero scale. Without it the popup could be seen at full size before PlayShowAnimation
    // takes over.
    SetPanelTouchable(false);
    if (_popupCanvasGroup) _popupCanvasGroup->alpha = 0;
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    if (_titleText) _titleText->SetText(UIText::Get(kTitleKey));
}

void EquipmentFilterPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Parameter 0 is the confirm callback and parameter 1 the filter in force. Without the second,
    // the popup starts from an empty filter.
    if (const auto* confirm = params.Get<Confirm>(0)) _onConfirmCallback = *confirm;
    if (const auto* options = params.Get<EquipmentFilterOptions>(1)) {
        _originalOptions = *options;
        // The slot types are not carried over: this filter has no row for them.
        _options = {};
        _options.EquipmentRarities = options->EquipmentRarities;
        _options.EquipmentTiers = options->EquipmentTiers;
    } else {
        _originalOptions = {};
        _options = {};
    }
    // The order matters: SyncToggles walks the maps that BuildButtons fills, and both are done
    // before the popup becomes visible.
    BuildButtons();
    SyncToggles();
    PlayShowAnimation();
}

// Returns null when the template name is empty, the parent is missing or the template can't be
// instantiated. Each node made here is recorded in _spawnedObjects, which is how DestroyButtons
// finds it, even if the node turns out to lack the expected button component.
engine::Node* EquipmentFilterPopupUI::Spawn(const std::string& templateName, engine::Node* parent) {
    if (templateName.empty() || !parent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(templateName, parent);
    if (node) _spawnedObjects.emplace_back(node);
    return node;
}

// Clears the lookups together with the nodes, so that no toggle update or button query reaches a
// button of the previous set. Nodes are switched off before they are destroyed.
void EquipmentFilterPopupUI::DestroyButtons() {
    for (auto& node : _spawnedObjects)
        if (node) {
            node->SetActive(false);
            node->Destroy();
        }
    _spawnedObjects.clear();
    _rarityButtons.clear();
    _etButtonMap.clear();
    _rarityAll = {};
    _tierAll = {};
}

void EquipmentFilterPopupUI::BuildButtons() {
    DestroyButtons();
    BuildRarityRow();
    BuildTierRow();
}

void EquipmentFilterPopupUI::BuildRarityRow() {
    if (!_equipmentFilterContainer || !_equipmentAllFilterContainer || _rarityButtonTemplate.empty() ||
        _rarityAllTemplate.empty())
        return;
    // The All button is spawned before the others because each rarity button is given a pointer to
    // it. It is initialised last, once the list of rarity buttons it needs is complete.
    engine::Node* allNode = Spawn(_rarityAllTemplate, _equipmentAllFilterContainer.Get());
    auto* all = allNode ? allNode->GetComponent<EquipmentRarityAllFilterButton>() : nullptr;
    _rarityAll = engine::Ref<EquipmentRarityAllFilterButton>(all);
    std::vector<FilterButtonBase<EquipmentRarity>*> buttons;
    for (EquipmentRarity rarity : AllValues<EquipmentRarity>(static_cast<int>(EquipmentRarity::Transcend))) {
        engine::Node* node = Spawn(_rarityButtonTemplate, _equipmentFilterContainer.Get());
        auto* button = node ? node->GetComponent<EquipmentRarityFilterButton>() : nullptr;
        // A rarity whose template fails is left out and the rest of the row is still built.
        if (!button) continue;
        node->SetName(std::string(engine::EnumName(rarity)));
        button->Initialize(rarity, "", UIText::Get(kGradeKeys[static_cast<int>(rarity)]),
                           KeepChosenIn(_options.EquipmentRarities), all);
        _rarityButtons[rarity] = engine::Ref<EquipmentRarityFilterButton>(button);
        buttons.push_back(button);
    }
    if (all) all->Initialize(UIText::Get("ui_all"), buttons);
}

// The highest tier first.
std::vector<EquipmentTier> EquipmentFilterPopupUI::TierOrder() const {
    std::vector<EquipmentTier> order;
    auto gear = Managers::Find<EquipmentManager>();
    // Without the manager the order is empty, and the tier row then holds just its All button.
    if (!gear) return order;
    const auto& tiers = gear->AvailableTiers();
    // Walks the list backwards, so the highest tier comes first only as long as AvailableTiers is
    // ascending: 1, 2, 3 becomes 3, 2, 1.
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) order.push_back(static_cast<EquipmentTier>(*it));
    return order;
}

void EquipmentFilterPopupUI::BuildTierRow() {
    if (!_eTierContainer || !_eTierAllContainer || _tierButtonTemplate.empty() || _tierAllTemplate.empty())
        return;
    _etButtonMap.clear();
    engine::Node* allNode = Spawn(_tierAllTemplate, _eTierAllContainer.Get());
    auto* all = allNode ? allNode->GetComponent<EquipmentTierFilterAllButton>() : nullptr;
    _tierAll = engine::Ref<EquipmentTierFilterAllButton>(all);
    if (all && all->_toggle) {
        all->_toggle->onValueChanged.Clear();
        // Only switching on has an effect: it empties the tier set and unticks the tier buttons.
        // Switching off is ignored, so it leaves the chosen tiers alone. The map is read when the
        // toggle changes, which is why this can be connected before the tier buttons exist.
        all->_toggle->onValueChanged.Connect(this, [this](bool on) {
            if (!on) return;
            _options.EquipmentTiers.clear();
            for (auto& [tier, button] : _etButtonMap)
                if (button) button->SetToggleState(false, false);
        });
    }
    for (EquipmentTier tier : TierOrder()) {
        engine::Node* node = Spawn(_tierButtonTemplate, _eTierContainer.Get());
        auto* button = node ? node->GetComponent<EquipmentTierFilterButton>() : nullptr;
        if (!button) continue;
        node->SetName(std::string(engine::EnumName(tier)));
        // The callback drops the button's on/off state and passes the tier alone. Tapping a tier
        // that is already on therefore applies its range again instead of removing it.
        button->Initialize(
            tier, "", UIText::Format("equipment_tier_suffix", {std::to_string(static_cast<int>(tier))}),
            [this](EquipmentTier value, bool) { OnTierChanged(value); }, all);
        _etButtonMap[tier] = engine::Ref<EquipmentTierFilterButton>(button);
    }
    if (all) all->Initialize(UIText::Get("ui_all"));
}

// A tap picks the tier and every lower one, also tiers that have no button.
void EquipmentFilterPopupUI::OnTierChanged(EquipmentTier tapped) {
    // Runs over the whole enum rather than the button map, so the set stays a gapless range from 0
    // to the tapped tier. With 0 to 5 chosen, a tap on 3 keeps 0 to 3, erases 4 and 5, and sets
    // the buttons to match.
    for (int v = 0; v <= static_cast<int>(EquipmentTier::Tier100); ++v) {
        const auto tier = static_cast<EquipmentTier>(v);
        const bool on = tier <= tapped;
        if (on)
            _options.EquipmentTiers.insert(tier);
        else
            _options.EquipmentTiers.erase(tier);
        if (auto button = _etButtonMap.find(tier); button != _etButtonMap.end() && button->second)
            button->second->SetToggleState(on, false);
    }
}

void EquipmentFilterPopupUI::SyncToggles() {
    for (auto& [rarity, button] : _rarityButtons)
        if (button) button->SetToggleState(_options.EquipmentRarities.contains(rarity), false);
    for (auto& [tier, button] : _etButtonMap)
        if (button) button->SetToggleState(_options.EquipmentTiers.contains(tier), false);
    // Both All toggles follow this one test of the whole filter, not the set of their own row.
    const bool empty = _options.IsEmpty();
    if (_rarityAll) _rarityAll->SetToggleState(empty);
    if (_tierAll) _tierAll->SetToggleState(empty);
}

// The callback receives the edited filter before the exit begins, so the caller can update while
// the popup is still leaving.
void EquipmentFilterPopupUI::OnConfirm() {
    if (_onConfirmCallback) _onConfirmCallback(_options);
    PlayHideAnimation();
}

// Puts back the rarities and tiers the popup was opened with and doesn't call the confirm
// callback, so the caller's filter stays as it was. Slot types stay empty, as in Opened.
void EquipmentFilterPopupUI::OnClose() {
    _options = {};
    _options.EquipmentRarities = _originalOptions.EquipmentRarities;
    _options.EquipmentTiers = _originalOptions.EquipmentTiers;
    PlayHideAnimation();
}

// The new buttons keep their templates' look: nothing is synchronised after a reset.
void EquipmentFilterPopupUI::OnReset() {
    // Emptied before the rebuild because the rarity row is built on this set. The caller learns of
    // the reset only if it is confirmed; closing instead brings the original filter back.
    _options = {};
    BuildButtons();
}

void EquipmentFilterPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    DestroyButtons();
}

// Null when the rarity has no button, either because the row was not built or because its template
// failed, so callers have to check. TierButton follows the same rule.
EquipmentRarityFilterButton* EquipmentFilterPopupUI::RarityButton(EquipmentRarity rarity) const {
    auto it = _rarityButtons.find(rarity);
    return it == _rarityButtons.end() ? nullptr : it->second.Get();
}

EquipmentTierFilterButton* EquipmentFilterPopupUI::TierButton(EquipmentTier tier) const {
    auto it = _etButtonMap.find(tier);
    return it == _etButtonMap.end() ? nullptr : it->second.Get();
}

// ---------------------------------------------------------------- a compact button

void EquipmentFilterLiteButton::Setup(const std::string& icon, const std::string& label) {
    // An empty icon leaves the template's picture in place, while an empty label hides the label's
    // node.
    if (_iconImage && !icon.empty()) _iconImage->SetSprite(icon);
    if (_label) {
        _label->GetNode()->SetActive(!label.empty());
        if (!label.empty()) _label->SetText(label);
    }
    if (_button) {
        _button->onClick.DisconnectOwner(this);
        _button->OnClick(this, &EquipmentFilterLiteButton::OnClicked);
    }
    // A button that is set up again starts unselected; the owning list marks the current choice
    // afterwards in UpdateSelectionLook.
    SetSelected(false);
}

void EquipmentFilterLiteButton::Initialize(EquipmentRarity rarity, const std::string& icon,
                                           const std::string& label,
                                           std::function<void(EquipmentRarity)> onClick) {
    _onRarityClickCallback = std::move(onClick);
    // This flag decides which callback and value OnClicked uses, so a button set up for one kind
    // ignores whatever is stored for the other.
    _isRarity = true;
    _rarity = rarity;
    Setup(icon, label);
}

void EquipmentFilterLiteButton::Initialize(cb::EquipmentType type, const std::string& icon,
                                           const std::string& label,
                                           std::function<void(cb::EquipmentType)> onClick) {
    _onEquipmentTypeClickCallback = std::move(onClick);
    _isRarity = false;
    _equipmentType = type;
    Setup(icon, label);
}

void EquipmentFilterLiteButton::SetSelected(bool selected) {
    _isSelected = selected;
    if (_selectedOverlay) _selectedOverlay->SetActive(selected);
}

// Only reports the press. The button doesn't select itself, because the list has to unmark its
// other buttons at the same time.
void EquipmentFilterLiteButton::OnClicked() {
    if (_isRarity && _onRarityClickCallback) _onRarityClickCallback(_rarity);
    if (!_isRarity && _onEquipmentTypeClickCallback) _onEquipmentTypeClickCallback(_equipmentType);
}

void EquipmentFilterLiteButton::OnDestroy() {
    // Removes every listener on the button, not just the one connected in Setup.
    if (_button) _button->onClick.Clear();
}

// ---------------------------------------------------------------- the compact lists

template <typename T>
void EquipmentFilterPopupLite<T>::OnCreate() {
    UIBase::OnCreate();
    this->uiPosition = eUIPosition::Popup;
    if (this->_backgroundButton) {
        this->_backgroundButton->onClick.DisconnectOwner(this);
        this->_backgroundButton->OnClick(this, [this] { this->PlayHideAnimation(); });
    }
    this->SetPanelTouchable(false);
    if (this->_popupCanvasGroup) this->_popupCanvasGroup->alpha = 0;
    if (this->_backgroundCanvasGroup) this->_backgroundCanvasGroup->alpha = 0;
    if (this->_popupContainer) this->_popupContainer->SetLocalScale({0, 0});
}

template <typename T>
void EquipmentFilterPopupLite<T>::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Parameter 0 is the callback and parameter 2 the node to open at. The anchor is looked at
    // only when the callback is present, and a null node leaves the container where it is.
    if (const auto* callback = params.Get<Picked>(0)) {
        _onFilterCallback = *callback;
        // The list opens at the filter button when it is given.
        if (params.Count() >= 3)
            if (const auto* anchor = params.Get<engine::Node*>(2); anchor && *anchor && this->_popupContainer)
                MoveTo(this->_popupContainer.Get(), (*anchor)->Position());
    }
    // _currentFilter isn't reset on opening or closing, so a popup that is opened again marks its
    // last choice. The buttons must exist before that look is applied.
    Build();
    UpdateSelectionLook();
    this->PlayShowAnimation();
}

template <typename T>
void EquipmentFilterPopupLite<T>::DestroyButtons() {
    if (_allButton) {
        // The click handler captures this popup, so it is removed before the node is destroyed.
        // The reference is then emptied, which lets Build, Closed and OnDestroy each call this
        // without checking whether it already ran.
        if (auto* button = _allButton->template GetComponent<engine::Button>()) button->onClick.Clear();
        _allButton->Destroy();
    }
    _allButton = {};
    DestroyAll(_filterButtons);
}

template <typename T>
void EquipmentFilterPopupLite<T>::Build() {
    // Removing the old set first keeps a second opening from doubling the list.
    DestroyButtons();
    if (!_allButtonTemplate.empty() && _allFilterContainer)
        if (engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_allButtonTemplate, _allFilterContainer.Get())) {
            _allButton = engine::Ref<engine::Node>(node);
            if (auto* button = node->GetComponent<engine::Button>())
                button->OnClick(this, [this] { OnAll(); });
            if (auto* label = node->GetComponentInChildren<engine::UiText>(true)) label->SetText(AllLabel());
        }
    engine::Node* container = ValueContainer();
    // The All button above doesn't depend on this check, so a list without value buttons can still
    // clear the filter.
    if (_valueButtonTemplate.empty() || !container) return;
    for (T value : Values()) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_valueButtonTemplate, container);
        auto* button = node ? node->GetComponent<EquipmentFilterLiteButton>() : nullptr;
        if (!button) continue;
        node->SetName(std::string(engine::EnumName(value)));
        // The type of value selects the matching Initialize overload, and with it the kind of
        // button.
        button->Initialize(value, "", ValueLabel(value), [this](T picked) { OnPick(picked); });
        _filterButtons.emplace_back(button);
    }
}

template <typename T>
void EquipmentFilterPopupLite<T>::UpdateSelectionLook() {
    if (_allButton)
        if (auto* image = _allButton->template GetComponent<engine::UiImage>())
            image->SetEnabled(!_currentFilter);
    for (auto& button : _filterButtons) {
        if (!button) continue;
        std::optional<T> value;
        // A compact button stores both a rarity and a slot type, so the getter has to follow T;
        // reading the other one would compare a value that was never set for this list.
        if constexpr (std::is_same_v<T, EquipmentRarity>)
            value = button->Rarity();
        else
            value = button->EquipmentType();
        button->SetSelected(_currentFilter && value == _currentFilter);
    }
}

// The mark is moved before the callback and the exit, so the new choice is visible while the popup
// leaves. OnAll takes the same path but passes nullopt, which tells the caller that no filter
// applies.
template <typename T>
void EquipmentFilterPopupLite<T>::OnPick(T value) {
    _currentFilter = value;
    UpdateSelectionLook();
    if (_onFilterCallback) _onFilterCallback(value);
    this->PlayHideAnimation();
}

template <typename T>
void EquipmentFilterPopupLite<T>::OnAll() {
    _currentFilter.reset();
    UpdateSelectionLook();
    if (_onFilterCallback) _onFilterCallback(std::nullopt);
    this->PlayHideAnimation();
}

template <typename T>
void EquipmentFilterPopupLite<T>::Closed(const UIParams& params) {
    UIBase::Closed(params);
    DestroyButtons();
}

// Overrides the base version, so it has to stop the animation itself before removing the buttons.
template <typename T>
void EquipmentFilterPopupLite<T>::OnDestroy() {
    this->StopAnimation();
    DestroyButtons();
}

// The template's bodies live in this source file, so other sources can link only against the types
// instantiated here. A further type needs its own line, a matching Initialize overload on the
// button and a getter choice in UpdateSelectionLook.
template class EquipmentFilterPopupLite<EquipmentRarity>;
template class EquipmentFilterPopupLite<EquipmentType>;

std::string EquipmentFilterPopupLiteUI::AllLabel() const { return UIText::Get(kAllLabelKey); }

std::string EquipmentFilterPopupLiteUI::ValueLabel(EquipmentRarity value) const {
    return UIText::Get(EquipmentTypeExtensions::RarityNameKey(value));
}

std::vector<EquipmentRarity> EquipmentFilterPopupLiteUI::Values() const {
    // Transcend must remain the highest rarity, since a value after it would get no button.
    return AllValues<EquipmentRarity>(static_cast<int>(EquipmentRarity::Transcend));
}

std::string EquipmentTypeFilterPopupLiteUI::AllLabel() const { return UIText::Get(kAllLabelKey); }

std::string EquipmentTypeFilterPopupLiteUI::ValueLabel(cb::EquipmentType value) const {
    return EquipmentScreens::TypeName(value);
}

std::vector<cb::EquipmentType> EquipmentTypeFilterPopupLiteUI::Values() const {
    // Boots is the upper end in the same way: a slot type numbered after it would be missing from
    // the list.
    return AllValues<cb::EquipmentType>(static_cast<int>(cb::EquipmentType::Boots));
}

}  // namespace cb
