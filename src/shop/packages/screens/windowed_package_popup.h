// The popup of a windowed offer: the manager's current offer as one cell and a countdown to the
// end of the window. It follows the manager's offer changes (the next product after a purchase)
// and closes when no offer is left. The equipment, revival and gem popups differ in whether they
// start the rotation, and in the gem popup closing itself at the end of its window.
#pragma once
#include <string>

#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/screens/package_cells.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace cb {

struct WindowedPopupRules {
    bool activatesOnOpen = true;
    bool closesAtZero = false;
};

template <class Manager, class Item, class Row>
class WindowedPackagePopup : public UIBase {
public:
    engine::Ref<engine::Node> _itemContainer;
    std::string _itemTemplate;
    engine::Ref<engine::UiText> _timerText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _emptyRoot;
    FIELDS(_itemContainer, _itemTemplate, _timerText, _closeButton, _emptyRoot)

    const engine::Ref<Item>& CurrentItem() const { return _currentItem; }

protected:
    explicit WindowedPackagePopup(WindowedPopupRules rules) : _rules(rules) {}

    void OnCreate() override {
        UIBase::OnCreate();
        uiPosition = eUIPosition::Popup;
    }
    void Opened(const UIParams& params) override {
        UIBase::Opened(params);
        _packageManager = Managers::Find<Manager>();
        if (!_packageManager) return ClosePopup();
        _packageManager->OnPackageChanged.DisconnectOwner(this);
        _packageManager->OnPackageChanged.Connect(this, &WindowedPackagePopup::OnPackageChanged);
        if constexpr (requires(Manager& m) { m.ActivateIfEligible(); })
            if (_rules.activatesOnOpen) _packageManager->ActivateIfEligible();
        if (_closeButton) {
            _closeButton->onClick.Clear();
            _closeButton->OnClick(this, &WindowedPackagePopup::OnCloseClicked);
        }
        BuildItem();
        _counting = true;
        _beat.Reset();
        WriteTimer();
    }
    void Closed(const UIParams& params) override {
        UIBase::Closed(params);
        StopListening();
    }
    void OnDestroy() override { StopListening(); }
    void Update() override {
        if (_counting && _beat.Tick()) WriteTimer();
    }
    virtual void OnCloseClicked() {
        ClosePopup();
        PackageCells::PlayClick();
    }
    void ClosePopup() {
        _counting = false;
        if (auto ui = UIManager::Find()) ui->Hide(this);
    }

private:
    void OnPackageChanged(const Row* row) {
        if (_rules.closesAtZero && (!row || WindowEnded())) return ClosePopup();
        BuildItem();
    }
    // Another caller (the lobby's icon, once a second) may roll the window past its end before
    // this countdown reads zero; a window that is no longer open has ended all the same.
    bool WindowEnded() const { return !_packageManager->IsWithinActiveWindow(); }
    void BuildItem() {
        const Row* row = _packageManager ? _packageManager->GetCurrentPackage() : nullptr;
        if (_emptyRoot) _emptyRoot->SetActive(!row);
        if (!row || !_itemContainer || _itemTemplate.empty()) return ClosePopup();
        PackageCells::DestroyChildren(_itemContainer.Get());
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_itemTemplate, _itemContainer.Get());
        _currentItem = engine::Ref<Item>(node ? node->GetComponent<Item>() : nullptr);
        if (_currentItem) _currentItem->Initialize(row, _packageManager.Get());
    }
    void WriteTimer() {
        if (!_packageManager) return;
        const engine::TimeSpan left = _packageManager->GetRemainingTime();
        if (_timerText) _timerText->SetText(PackageClock::FormatHours(left));
        if (_rules.closesAtZero && (left.Ticks() <= 0 || WindowEnded())) ClosePopup();
    }
    void StopListening() {
        _counting = false;
        if (_packageManager) _packageManager->OnPackageChanged.DisconnectOwner(this);
    }

    WindowedPopupRules _rules;
    engine::Ref<Manager> _packageManager;
    engine::Ref<Item> _currentItem;
    bool _counting = false;
    SecondBeat _beat;
};

}  // namespace cb
