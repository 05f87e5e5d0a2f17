// The Ark's exchange tab: counts that ignore stamps and that only the Ark season empties.
#include <algorithm>

#include "core/managers/managers.h"
#include "events/event_shop/event_shop_contexts.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

// Connects the shared event shop to the Ark: purchase counts and the tab's new mark live in the
// Ark record, and balances are those of the ArkManager. The manager may be absent, in which case
// questions answer 0 or false and changes do nothing. Methods that edit the record themselves also
// save it.
class ArkEventShopContext : public EventShopContextBase {
public:
    bool IsAvailable() override;
    EventShopTabPresentation GetPresentation() override;
    int32_t GetPurchasedCount(const EventShopDataSO& item) override;
    void IncrementPurchasedCount(const EventShopDataSO& item) override;
    // A new day changes nothing here, even for rows whose cycle is Daily.
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t newSeason) override;
    bool IsTabNew() override;
    void MarkTabSeen() override;

    // A row priced in the Ark's own currencies, all but its exchange currency, is paid from the
    // Ark's balance; its rewards go to the wallet once the Ark is there.
    bool KeepsOwnBalance() const override { return true; }
    bool PaysFromOwnBalance(ECurrencyType cost) const override { return cost != C::ArkCurrency; }
    int32_t OwnBalance(ECurrencyType currency) override {
        ArkManager* ark = Ark();
        return ark ? ark->GetCurrency(currency) : 0;
    }
    bool SpendOwnBalance(ECurrencyType currency, int32_t amount) override {
        ArkManager* ark = Ark();
        return ark && ark->SpendCurrency(currency, amount);
    }
    void RefundOwnBalance(ECurrencyType currency, int32_t amount) override {
        if (ArkManager* ark = Ark()) ark->AddCurrency(currency, amount);
    }
    // Asked apart from the balance, because rewards need the manager even when the price is not
    // paid from it.
    bool CanGrantRewards() override { return Ark() != nullptr; }

private:
    ArkManager* Ark();
    // The Ark record's two lists, and one list's count of an item and one purchase more.
    ArkSaveDataType* EnsureLists();
    static int32_t GetEntryCount(const std::vector<ArkEventShopPurchaseEntry>& list, int32_t itemId);
    static void AddOrUpdateEntry(std::vector<ArkEventShopPurchaseEntry>& list, int32_t itemId);
    engine::Ref<ArkManager> _ark;
    engine::Ref<ContentUnlockManager> _contents;
};

ArkManager* ArkEventShopContext::Ark() { return Cached(_ark); }

bool ArkEventShopContext::IsAvailable() {
    ArkManager* ark = Ark();
    if (!ark) return false;
    ContentUnlockManager* contents = Cached(_contents);
    // Only an unlock manager that says the Ark is locked hides the tab; a missing one does not.
    if (contents && !contents->IsContentUnlocked(EContentType::Dungeon_Ark)) return false;
    // Leftover exchange currency keeps the tab open outside the season, so a player holding a
    // single unit can still come and spend it.
    return Held(C::ArkCurrency) > 0 || ark->IsArkScheduleActive();
}

EventShopTabPresentation ArkEventShopContext::GetPresentation() {
    ArkManager* ark = Ark();
    std::optional<engine::TimeSpan> left;
    // The tab may be open without an active season, and then it carries no countdown.
    if (ark && ark->IsArkScheduleActive()) left = ark->GetTimeRemaining();
    return {Title("ark_title_text", "ZezoViva", false), CurrencyNameOrKey(C::ArkCurrency), C::ArkCurrency, "",
            left};
}

// Adds nothing to the record despite its name. The pointer is to the manager's mutable record, so
// edits made through it are real; it is null without a manager.
ArkSaveDataType* ArkEventShopContext::EnsureLists() {
    ArkManager* ark = Ark();
    return ark ? ark->MutableSaveData() : nullptr;
}

int32_t ArkEventShopContext::GetEntryCount(const std::vector<ArkEventShopPurchaseEntry>& list,
                                           int32_t itemId) {
    // The first entry with the id decides, and a negative stored count reads as 0.
    for (const ArkEventShopPurchaseEntry& entry : list)
        if (entry.itemId == itemId) return std::max(0, entry.count);
    return 0;
}

void ArkEventShopContext::AddOrUpdateEntry(std::vector<ArkEventShopPurchaseEntry>& list, int32_t itemId) {
    auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.itemId == itemId; });
    // The clamp comes before the addition, so a stored -3 becomes 1 and not -2. An item bought for
    // the first time gets a new entry with count 1 and stamp 0.
    if (entry != list.end())
        entry->count = std::max(0, entry->count) + 1;
    else
        list.push_back({itemId, 1, 0});
}

// Daily rows in one list and all others in the other, read whatever their stamps: only the Ark
// season's reset empties them.
int32_t ArkEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    ArkSaveDataType* record = EnsureLists();
    if (!record) return 0;
    return GetEntryCount(item.shopCycleType == EShopCycleType::Daily ? record->arkEventShopDailyPurchases
                                                                     : record->arkEventShopSeasonPurchases,
                         item.itemID);
}

void ArkEventShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    ArkSaveDataType* record = EnsureLists();
    if (!record) return;
    // The list must be chosen by the same test as in GetPurchasedCount; otherwise a purchase would
    // land where its count is never looked up, and the item's limit would not see it.
    AddOrUpdateEntry(item.shopCycleType == EShopCycleType::Daily ? record->arkEventShopDailyPurchases
                                                                 : record->arkEventShopSeasonPurchases,
                     item.itemID);
    // No second null check, since EnsureLists yields a record only through the manager.
    Ark()->Save();
}

// Raises the new mark and leaves both purchase lists alone. The season number is not needed, as
// entries are not told apart by season.
void ArkEventShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    ArkManager* ark = Ark();
    ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    if (!record) return;
    record->arkEventShopTabNew = true;
    ark->Save();
}

bool ArkEventShopContext::IsTabNew() {
    ArkManager* ark = Ark();
    const ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    return record && record->arkEventShopTabNew;
}

void ArkEventShopContext::MarkTabSeen() {
    ArkManager* ark = Ark();
    ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    // A tab already seen returns early, which spares a save each time it is opened.
    if (!record || !record->arkEventShopTabNew) return;
    record->arkEventShopTabNew = false;
    ark->Save();
}

// A namespace-scope object, so its constructor runs during static initialisation and hands over
// the maker for Ark events. The context class is local to this file and is reached from outside
// through this registration.
const EventShopContextRegistration kArk(EEventType::Ark, &MakeShopContext<ArkEventShopContext>);

}  // namespace

}  // namespace cb
