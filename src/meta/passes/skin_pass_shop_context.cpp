// The skin pass's exchange tab: one list of counts for every cycle, kept in the pass's progress
// record.
#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "events/event_shop/event_shop_contexts.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/content_unlock_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

// Serves the skin pass tab of the event shop from the pass's own progress record, which each
// method looks up afresh through Progress(). The purchase counts and the new-tab flag live there,
// so the class holds just its two cached managers. Without a record the reads fall back to a count
// of 0, a tab that is not new and no remaining time, and the writes do nothing. A write changes
// the record in place and then starts a save that nobody waits for.
class SkinPassEventShopContext : public EventShopContextBase {
public:
    static constexpr const char* kSkinPassId = "SkinBattlePass";

    bool IsAvailable() override;
    EventShopTabPresentation GetPresentation() override;
    int32_t GetPurchasedCount(const EventShopDataSO& item) override;
    void IncrementPurchasedCount(const EventShopDataSO& item) override;
    // Empty because the counts run for a whole season; OnSeasonChanged is what clears them.
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t newSeason) override;
    bool IsTabNew() override;
    void MarkTabSeen() override;

private:
    BattlePassManager* Passes();
    BattlePassProgressSaveData* Progress();
    engine::Ref<BattlePassManager> _passes;
    engine::Ref<ContentUnlockManager> _contents;
};

BattlePassManager* SkinPassEventShopContext::Passes() { return Cached(_passes); }

BattlePassProgressSaveData* SkinPassEventShopContext::Progress() {
    BattlePassManager* passes = Passes();
    return passes ? passes->GetBattlePassProgress(std::string(kSkinPassId)) : nullptr;
}

// Behind the same gate as the skin pass, and the skin-pass schedule's own conditions.
bool SkinPassEventShopContext::IsAvailable() {
    ContentUnlockManager* contents = Cached(_contents);
    if (!contents || !contents->IsContentUnlocked(EContentType::Feature_RankingBoard)) return false;
    if (!MeetsUnlockConditions(ScheduleOf(EEventType::SkinPass).get())) return false;
    // Leftover currency is enough to keep the tab open, even when there is no progress record to
    // read.
    return Progress() != nullptr || Held(C::SkinPassCurrency) > 0;
}

EventShopTabPresentation SkinPassEventShopContext::GetPresentation() {
    std::optional<engine::TimeSpan> left;
    if (const BattlePassProgressSaveData* progress = Progress()) {
        // Without the server clock the device's UTC time stands in, so the remaining time can
        // still be shown.
        auto clock = Managers::Find<ServerTimeManager>();
        const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
        left = Positive(engine::DateTime::FromBinary(progress->endTime) - now);
    }
    return {Title("skinpass_shop", "Skin Pass", false), CurrencyName(C::SkinPassCurrency),
            C::SkinPassCurrency, "", left};
}

int32_t SkinPassEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return 0;
    // The first entry with the item's id decides, and a negative stored count reads as 0.
    for (const SkinPassShopPurchaseEntry& entry : progress->skinPassShopPurchases)
        if (entry.itemId == item.itemID) return std::max(0, entry.count);
    return 0;
}

void SkinPassEventShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return;
    auto& list = progress->skinPassShopPurchases;
    auto entry =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.itemId == item.itemID; });
    // The same floor as in GetPurchasedCount, applied before adding: a stored 4 becomes 5, a
    // stored -2 becomes 1. An item bought for the first time gets a new entry.
    if (entry != list.end())
        entry->count = std::max(0, entry->count) + 1;
    else
        list.push_back({item.itemID, 1});
    // Passes() cannot be null here, as Progress() gave a record and it only does so through that
    // manager.
    Passes()->SaveBattlePassDataAsync().Forget();
}

void SkinPassEventShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return;
    // Old counts would use up the new season's purchases, so they go in the same save that marks
    // the tab as new again.
    progress->skinPassShopPurchases.clear();
    progress->skinPassEventShopTabNew = true;
    Passes()->SaveBattlePassDataAsync().Forget();
}

bool SkinPassEventShopContext::IsTabNew() {
    const BattlePassProgressSaveData* progress = Progress();
    return progress && progress->skinPassEventShopTabNew;
}

void SkinPassEventShopContext::MarkTabSeen() {
    BattlePassProgressSaveData* progress = Progress();
    // A tab already seen returns here, so opening it again does not start another save.
    if (!progress || !progress->skinPassEventShopTabNew) return;
    progress->skinPassEventShopTabNew = false;
    Passes()->SaveBattlePassDataAsync().Forget();
}

const EventShopContextRegistration kSkinPass(EEventType::SkinPass,
                                             &MakeShopContext<SkinPassEventShopContext>);

}  // namespace

}  // namespace cb
