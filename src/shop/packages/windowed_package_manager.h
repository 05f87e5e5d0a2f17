// The shared design of the windowed offers: a chain of rows, one current offer in each window,
// advanced by each purchase and cleared when the window rolls. The equipment, revival and gem
// packages each say which rows qualify, what a purchase grants, and what opens their popup.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "shop/packages/package_window.h"
#include "shop/packages/windowed_package_data.h"

namespace cb {

template <class Row>
class WindowedPackageManager : public BaseManager {
public:
    WindowedPackageManager(ESaveDataType kind, int32_t defaultActiveHours, int32_t defaultCooldownHours)
        : _window(kind, defaultActiveHours, defaultCooldownHours) {}

    void Cleanup() override {
        BaseManager::Cleanup();
        OnPackageChanged.Clear();
        OnPackagePurchased.Clear();
    }

    std::vector<std::string> GetAllProductIds() const {
        std::vector<std::string> ids;
        for (const Row& row : _packages) ids.push_back(row.productId);
        return ids;
    }
    const Row* GetPackage(const std::string& productId) const {
        for (const Row& row : _packages)
            if (row.productId == productId) return &row;
        return nullptr;
    }
    const Row* GetPackageData(const std::string& productId) const { return GetPackage(productId); }
    const std::vector<Row>& Packages() const { return _packages; }

    // Refreshes the window, makes sure an offer is chosen, and returns it.
    const Row* GetCurrentPackage() {
        RefreshWindow();
        EnsureCurrentPackageSelected();
        return _currentPackage;
    }
    // Chooses an offer when there is none, without rolling the window.
    bool HasPurchasablePackage() {
        EnsureCurrentPackageSelected();
        return _currentPackage && CanPurchase(*_currentPackage);
    }
    bool IsIconActive() {
        if (!IsPlatformAllowed()) return false;
        RefreshWindow();
        EnsureCurrentPackageSelected();
        return _window.IsOpen() && _currentPackage && CanPurchase(*_currentPackage);
    }
    bool IsWithinActiveWindow() const { return _window.IsOpen(); }
    engine::TimeSpan GetRemainingTime() const { return _window.Remaining(); }
    engine::DateTime GetStartTime() const { return _window.Start(); }
    engine::DateTime GetEndTime() const { return _window.End(); }
    engine::DateTime GetServerNow() const { return PackageWindow::Now(); }
    int32_t GetActiveHours() const {
        if (_currentPackage) return _currentPackage->activeHours;
        return _packages.empty() ? _window.DefaultActiveHours() : _packages.front().activeHours;
    }
    int32_t GetCooldownHours() const {
        if (_currentPackage) return _currentPackage->cooldownHours;
        return _packages.empty() ? _window.DefaultCooldownHours() : _packages.front().cooldownHours;
    }
    int32_t GetPurchaseCount(const std::string& productId) const {
        return _window.Record().GetPurchaseCount(productId);
    }
    bool IsPurchaseLimitReached(const std::string& productId) const {
        const Row* row = GetPackage(productId);
        if (!row || row->purchaseLimit < 1) return false;
        return GetPurchaseCount(productId) >= row->purchaseLimit;
    }
    void MarkPopupShown() {
        _window.Record().MarkPopupShown();
        _window.Save();
    }
    const std::shared_ptr<WindowedPackageSaveData>& GetSaveData() const { return _window.SharedRecord(); }
    // A loaded record replaces the live one; its offer is chosen again on first need.
    void LoadFromSaveData(std::shared_ptr<WindowedPackageSaveData> record) {
        if (!record) return;
        _window.Replace(std::move(record));
        _currentPackage = nullptr;
    }

    // The grant of a paid order: counted, and the offer moves on for the rest of the window. A
    // product that stands twice in the table is granted from its first row.
    void HandlePurchaseComplete(const std::string& productId) {
        const Row* row = GetPackage(productId);
        if (!row) return;
        GrantRewards(*row);
        _window.Record().IncrementPurchase(productId);
        AdvanceToNextPackage(productId);
        _window.Save();
        OnPackagePurchased.Emit(productId);
        OnPackageChanged.Emit(_currentPackage);
    }
    // Starts the rotation at once, whatever the conditions; for developers.
    void EnsureDevWindow() {
        if (_window.Record().hasActivated) return;
        _window.Activate(GetActiveHours());
        _currentPackage = nullptr;
    }

    virtual bool CanPurchase(const Row& row) const = 0;
    virtual bool IsPlatformAllowed() const { return true; }

    // Tests hand the rows over instead of the packed ones.
    void SetRows(std::vector<Row> rows) {
        _packages = std::move(rows);
        _currentPackage = nullptr;
        _rowsGiven = true;
    }

    // The new current offer, or none.
    engine::Signal<const Row*> OnPackageChanged;
    engine::Signal<std::string> OnPackagePurchased;

protected:
    // Whether a row may become the current offer.
    virtual bool Qualifies(const Row& row) const = 0;
    virtual void GrantRewards(const Row& row) = 0;

    void RefreshWindow() {
        if (_window.Refresh(GetActiveHours(), GetCooldownHours())) _currentPackage = nullptr;
    }
    void EnsureCurrentPackageSelected() {
        const std::string& stored = _window.Record().currentProductId;
        if (_currentPackage && _currentPackage->productId == stored &&
            !IsPurchaseLimitReached(_currentPackage->productId))
            return;
        // A stored offer stays current while held back, until its limit or the window's roll.
        if (!stored.empty())
            if (const Row* row = GetPackage(stored); row && !IsPurchaseLimitReached(stored)) {
                _currentPackage = row;
                return;
            }
        _currentPackage = FindNextAvailablePackage({});
        _window.Record().currentProductId = _currentPackage ? _currentPackage->productId : std::string();
        if (_currentPackage) OnPackageChanged.Emit(_currentPackage);
    }
    const Row* FindNextAvailablePackage(const std::string& currentProductId) const {
        for (const Row& row : _packages)
            if ((currentProductId.empty() || row.productId != currentProductId) && Qualifies(row))
                return &row;
        return nullptr;
    }
    void AdvanceToNextPackage(const std::string& productId) {
        _currentPackage = FindNextAvailablePackage(productId);
        _window.Record().currentProductId = _currentPackage ? _currentPackage->productId : std::string();
    }

    PackageWindow _window;
    std::vector<Row> _packages;
    const Row* _currentPackage = nullptr;
    bool _rowsGiven = false;
};

}  // namespace cb
