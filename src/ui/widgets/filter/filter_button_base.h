// The buttons of an inventory's filter rows: one toggle per value of a dimension (slot, rarity,
// tier, unit) and one all-button per row. They keep no selection: a value button reports (value,
// on or off) to its owner, who keeps the filter options; switching a value on clears the row's
// all-button, switching the all-button on clears every value.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

// The two templates refer to each other. The name is enough here, because the call into it depends
// on T and is resolved only when the template is instantiated.
template <typename T>
class FilterAllButton;

namespace filter_detail {
inline void ShowCheck(const engine::Ref<engine::UiImage>& check, bool on) {
    if (check) check->GetNode()->SetActive(on);
}
// An empty text gives way to the fallback, which the all-buttons pass as "All".
inline void WriteLabel(const engine::Ref<engine::UiText>& label, const std::string& text,
                       std::string_view empty) {
    if (label) label->SetText(text.empty() ? std::string(empty) : text);
}
}  // namespace filter_detail

// A value button's usual owner keeps the chosen values in a set: in while the button is on.
template <typename T>
std::function<void(T, bool)> KeepChosenIn(std::set<T>& chosen) {
    // The set is held by reference, so it must outlive every button given this function. Repeated
    // reports do no harm: inserting a value already there, or erasing one that is absent, changes
    // nothing.
    return [&chosen](T value, bool on) {
        if (on)
            chosen.insert(value);
        else
            chosen.erase(value);
    };
}

// One value's toggle. Each part may be left unset, but without _toggle the button only shows its
// icon and label and never reports.
template <typename T>
class FilterButtonBase : public engine::Component {
public:
    using Changed = std::function<void(T, bool)>;

    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::UiImage> _checkOverlay;
    engine::Ref<engine::UiText> _label;
    FIELDS(_toggle, _iconImage, _checkOverlay, _label)

    virtual void Initialize(T data, const std::string& icon, const std::string& label, Changed onChanged,
                            FilterAllButton<T>* allButton) {
        _data = data;
        _onFilterChanged = std::move(onChanged);
        _allButton = engine::Ref<FilterAllButton<T>>(allButton);
        // An empty icon leaves the present sprite alone, while an empty label hides the label's
        // node.
        if (_iconImage && !icon.empty()) _iconImage->SetSprite(icon);
        if (_label) {
            _label->GetNode()->SetActive(!label.empty());
            if (!label.empty()) _label->SetText(label);
        }
        if (!_toggle) return;
        // Cleared first so that a button initialized again for another value reports once, not
        // once per call. This also drops listeners that others put on the toggle.
        _toggle->onValueChanged.Clear();
        _toggle->onValueChanged.Connect(this, [this](bool on) { OnToggleChanged(on); });
        // The check is matched to the toggle as it stands, without telling the owner; an owner
        // whose button starts on must already know it.
        filter_detail::ShowCheck(_checkOverlay, _toggle->isOn);
    }

    // The owner hears of the value before the all-button goes off. Switching a value off leaves
    // the all-button as it is, even when it was the last one on.
    virtual void OnToggleChanged(bool isOn) {
        filter_detail::ShowCheck(_checkOverlay, isOn);
        if (_onFilterChanged) _onFilterChanged(_data, isOn);
        if (isOn && _allButton) _allButton->OnFilterButtonSelected();
    }

    // Sets the toggle quietly; with invokeEvent the change is reported even when the state stays.
    void SetToggleState(bool isOn, bool invokeEvent) {
        // The quiet set followed by one explicit Emit gives exactly one report, whether or not the
        // state changed. Without invokeEvent the owner hears nothing and has to bring its own
        // options into line.
        if (_toggle) _toggle->SetIsOn(isOn, false);
        filter_detail::ShowCheck(_checkOverlay, isOn);
        if (invokeEvent && _toggle) _toggle->onValueChanged.Emit(isOn);
    }

    // A value-initialized T until Initialize has run.
    T Data() const { return _data; }

protected:
    void OnDestroy() override {
        if (_toggle) _toggle->onValueChanged.Clear();
    }

private:
    T _data{};
    Changed _onFilterChanged;
    engine::Ref<FilterAllButton<T>> _allButton;
};

// The all-button that value buttons know of and switch off. Its own switch to on clears the row
// through SetToggleState on each button.
template <typename T>
class FilterAllButton : public engine::Component {
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::UiText> _label;
    engine::Ref<engine::UiImage> _checkOverlay;
    FIELDS(_toggle, _label, _checkOverlay)

    void Initialize(const std::string& label, std::vector<FilterButtonBase<T>*> filterButtons) {
        Bind(label, std::move(filterButtons), true);
    }
    // The label only; the owner wires the toggle itself.
    void Initialize(const std::string& label) { filter_detail::WriteLabel(_label, label, "All"); }
    // For an owner that resets its options itself: the value buttons go off and lose their checks,
    // but their Changed functions are not called.
    void InitializeWithNoInvoke(const std::string& label, std::vector<FilterButtonBase<T>*> filterButtons) {
        Bind(label, std::move(filterButtons), false);
    }

    // This does not loop back: when the toggle goes off, OnAllToggleChanged hides the check and
    // returns before it reaches the value buttons.
    void OnFilterButtonSelected() {
        if (_toggle && _toggle->isOn) _toggle->SetIsOn(false);
    }
    void SetToggleState(bool isOn) {
        if (_toggle) _toggle->SetIsOn(isOn);
    }

protected:
    void OnDestroy() override {
        if (_toggle) _toggle->onValueChanged.Clear();
    }

private:
    void Bind(const std::string& label, std::vector<FilterButtonBase<T>*> filterButtons, bool report) {
        _filterButtons.clear();
        for (auto* button : filterButtons) _filterButtons.emplace_back(button);
        filter_detail::WriteLabel(_label, label, "All");
        if (!_toggle) return;
        // Binding again replaces the listener, and `report` is fixed in it until the next binding.
        _toggle->onValueChanged.Clear();
        _toggle->onValueChanged.Connect(this, [this, report](bool on) { OnAllToggleChanged(on, report); });
    }
    void OnAllToggleChanged(bool isOn, bool report) {
        filter_detail::ShowCheck(_checkOverlay, isOn);
        // Only a switch to on clears the row. Say values 1 and 3 are chosen through KeepChosenIn
        // and `report` is true: every button of the row reports off, 1 and 3 are erased, the other
        // erasures do nothing, and the set ends empty.
        if (!isOn) return;
        for (auto& button : _filterButtons)
            if (button) button->SetToggleState(false, report);
    }

    std::vector<engine::Ref<FilterButtonBase<T>>> _filterButtons;
};

// The lighter all-buttons: a value button never switches these off.
template <typename T>
class FilterAllButtonBase : public engine::Component {
public:
    engine::Ref<engine::UiText> _label;

    virtual void Initialize(const std::string& label, std::vector<FilterButtonBase<T>*> filterButtons) {
        _filterButtons.clear();
        for (auto* button : filterButtons) _filterButtons.emplace_back(button);
        filter_detail::WriteLabel(_label, label, "All");
        SetupListeners();
    }
    // Leaves the list of value buttons as it was, so OnAllSelected still reaches those from an
    // earlier call.
    virtual void Initialize(const std::string& label) {
        filter_detail::WriteLabel(_label, label, "All");
        SetupListeners();
    }
    // Reports every button as off, including those that were off already.
    virtual void OnAllSelected() {
        for (auto& button : _filterButtons)
            if (button) button->SetToggleState(false, true);
    }
    virtual void OnFilterButtonSelected() = 0;
    virtual void SetSelected(bool selected) = 0;

protected:
    // Runs at every Initialize, so an implementation has to replace its listener, not add another.
    virtual void SetupListeners() = 0;
    virtual void CleanupListeners() = 0;
    void OnDestroy() override { CleanupListeners(); }

    std::vector<engine::Ref<FilterButtonBase<T>>> _filterButtons;
};

// An all-button without a toggle: the click only calls the owner's callback. Clearing the row, for
// instance with OnAllSelected, and marking this button selected are left to that callback.
template <typename T>
class FilterAllClickButton : public FilterAllButtonBase<T> {
public:
    using FilterAllButtonBase<T>::_label;
    engine::Ref<engine::Button> _button;
    FIELDS(_label, _button)

    using FilterAllButtonBase<T>::Initialize;
    // The using-declaration above keeps the base's overloads callable; declaring this one alone
    // would hide them.
    void Initialize(const std::string& label, std::function<void()> onClickCallback) {
        _onClickCallback = std::move(onClickCallback);
        FilterAllButtonBase<T>::Initialize(label);
    }
    void OnFilterButtonSelected() override { SetSelected(false); }
    // Only remembers the flag for IsSelected; nothing is redrawn.
    void SetSelected(bool selected) override { _isSelected = selected; }
    bool IsSelected() const { return _isSelected; }

protected:
    void SetupListeners() override {
        if (!_button) return;
        _button->onClick.Clear();
        _button->onClick.Connect(this, [this] {
            // Looked up at the click, so a callback replaced later takes effect without connecting
            // again.
            if (_onClickCallback) _onClickCallback();
        });
    }
    void CleanupListeners() override {
        if (_button) _button->onClick.Clear();
    }

private:
    std::function<void()> _onClickCallback;
    bool _isSelected = false;
};

template <typename T>
class FilterAllToggleButton : public FilterAllButtonBase<T> {
public:
    using FilterAllButtonBase<T>::_label;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::UiImage> _checkOverlay;
    FIELDS(_label, _toggle, _checkOverlay)

    using FilterAllButtonBase<T>::Initialize;
    void Initialize(const std::string& label, std::vector<FilterButtonBase<T>*> filterButtons,
                    bool invokeEvents) {
        // The listener reads this member when the toggle changes. The base's two-argument
        // Initialize leaves it alone, so the last choice stays in force, or true if none was made.
        _invokeEvents = invokeEvents;
        FilterAllButtonBase<T>::Initialize(label, std::move(filterButtons));
    }
    void OnFilterButtonSelected() override {
        if (_toggle && _toggle->isOn) _toggle->SetIsOn(false);
    }
    void SetSelected(bool selected) override { SetToggleState(selected); }
    void SetToggleState(bool isOn) {
        if (_toggle) _toggle->SetIsOn(isOn);
    }

protected:
    void SetupListeners() override {
        if (!_toggle) return;
        _toggle->onValueChanged.Clear();
        _toggle->onValueChanged.Connect(this, [this](bool on) {
            filter_detail::ShowCheck(_checkOverlay, on);
            // Going off, by hand or through OnFilterButtonSelected, changes the check and leaves
            // the value buttons alone.
            if (!on) return;
            for (auto& button : this->_filterButtons)
                if (button) button->SetToggleState(false, _invokeEvents);
        });
    }
    void CleanupListeners() override {
        if (_toggle) _toggle->onValueChanged.Clear();
    }

private:
    bool _invokeEvents = true;
};

}  // namespace cb
