#include "shop/packages/package_window.h"

#include <algorithm>

#include "shop/packages/package_clock.h"
#include "shop/packages/package_save.h"

namespace cb {

int32_t WindowedPackageSaveData::GetPurchaseCount(const std::string& productId) const {
    for (const WindowedPackagePurchaseData& entry : purchaseDataList)
        if (entry.productId == productId) return entry.purchaseCount;
    return 0;
}

void WindowedPackageSaveData::IncrementPurchase(const std::string& productId) {
    for (WindowedPackagePurchaseData& entry : purchaseDataList)
        if (entry.productId == productId) {
            ++entry.purchaseCount;
            return;
        }
    purchaseDataList.push_back({productId, 1});
}

engine::DateTime PackageWindow::Now() { return PackageClock::Now(); }
engine::DateTime PackageWindow::Start() const { return PackageClock::FromStored(_record->startTimeBinary); }
engine::DateTime PackageWindow::End() const { return PackageClock::FromStored(_record->endTimeBinary); }

void PackageWindow::SetWindow(engine::DateTime start, engine::DateTime end) {
    _record->startTimeBinary = PackageClock::ToStored(start);
    _record->endTimeBinary = PackageClock::ToStored(end);
}

bool PackageWindow::Refresh(int32_t activeHours, int32_t cooldownHours) {
    if (!_record->hasActivated) return false;
    const engine::DateTime now = Now();
    if (_record->endTimeBinary == 0) {
        SetWindow(now, now.AddHours(activeHours));
        Save();
        return false;
    }
    const engine::DateTime end = End();
    if (now <= end) return false;
    // A row whose period has no length would roll forever: the default hours stand in for it.
    if (static_cast<int64_t>(activeHours) + cooldownHours <= 0) {
        activeHours = _defaultActiveHours;
        cooldownHours = _defaultCooldownHours;
    }
    const engine::TimeSpan active = engine::TimeSpan::FromHours(activeHours);
    const engine::TimeSpan period =
        engine::TimeSpan::FromHours(static_cast<double>(activeHours) + cooldownHours);
    // The first window after the old end ends one period later; skip whole periods until it does
    // not lie before now.
    const int64_t behind = (now - end).Ticks();
    const int64_t periods = (behind + period.Ticks() - 1) / period.Ticks();
    const engine::DateTime newEnd = end + engine::TimeSpan(periods * period.Ticks());
    SetWindow(newEnd - active, newEnd);
    _record->currentProductId.clear();
    Save();
    return true;
}

void PackageWindow::Activate(int32_t activeHours) {
    const engine::DateTime now = Now();
    _record->hasActivated = true;
    SetWindow(now, now.AddHours(activeHours));
    _record->currentProductId.clear();
}

bool PackageWindow::IsOpen() const {
    if (!_record->hasActivated || _record->startTimeBinary == 0 || _record->endTimeBinary == 0) return false;
    const engine::DateTime now = Now();
    return Start() <= now && now <= End();
}

engine::TimeSpan PackageWindow::Remaining() const {
    const engine::DateTime now = Now();
    const engine::DateTime end = End();
    return end > now ? end - now : engine::TimeSpan::Zero();
}

void PackageWindow::Save() const { SavePackageRecord(_kind, _record); }

}  // namespace cb
