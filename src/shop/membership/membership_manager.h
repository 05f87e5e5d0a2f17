// The player's VIP and VVIP memberships: bought in the store, by the VVIP sale, or received as
// membership days. Ages them against the server clock, pays one daily reward per membership and
// server day, and answers what the memberships grant (stamina cap, patrol bonuses, battle speeds,
// advert removal, the nickname's style). Its whole state is the one record of kind Membership.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/features/membership_benefits.h"
#include "core/managers/base_manager.h"
#include "engine/tasks/lazy_task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "shop/membership/membership_data.h"
#include "shop/membership/membership_save_data.h"

namespace cb {

class ServerTimeManager;

// One membership the player holds, as kept in memory. The row is a plain pointer that owns
// nothing, so the table row must outlive the record.
struct ActiveMembershipData {
    std::string ProductId;
    const MembershipDataSO* MembershipData = nullptr;
    engine::DateTime PurchaseTime;
    engine::DateTime ExpirationTime;
    bool IsActive = true;
    bool IsPermanent = false;
    // MinValue lies before any server time, so a record that was never claimed compares as older
    // than the current day without a separate flag.
    engine::DateTime LastDailyRewardClaimTime = engine::DateTime::MinValue();
};

class MembershipManager : public BaseManager, public MembershipBenefits {
public:
    static constexpr std::string_view kMembershipFolder = "ScriptableObjects/MembershipData";
    // Time-limited products come first, permanent ones after, VIP before VVIP in both pairs. A
    // tier's permanent index is therefore its time-limited index plus 2: VIP 1 and 3, VVIP 2 and
    // 4.
    static constexpr int32_t INDEX_VIP_TIME_LIMITED = 1;
    static constexpr int32_t INDEX_VVIP_TIME_LIMITED = 2;
    static constexpr int32_t INDEX_VIP_PERMANENT = 3;
    static constexpr int32_t INDEX_VVIP_PERMANENT = 4;
    static constexpr double kExpiryCheckSeconds = 60;
    static constexpr int kExpiredGraceDays = 7;
    static constexpr int32_t kDiscountMinLoginDays = 8;
    static constexpr float kDiscountOfferChance = 0.3f;
    static constexpr float kToastSeconds = 3;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    void PreWarmMembershipDataLoad() override;

    // Grants.
    engine::Task<bool> ActivateMembershipAsync(std::string productId);
    bool ActivateMembershipByDays(ECurrencyType currencyType, int32_t days) override;
    void ActivateArkAdRemoval(int32_t days);

    // Queries.
    std::vector<ActiveMembershipData> ActiveMemberships;
    bool IsMembershipActive(const std::string& productId) const;
    // Takes the time-limited product's id even when the question is about the permanent offer: the
    // card asks it to decide whether the permanent product goes at its upgrade price.
    bool HasEverPurchasedTimeLimited(const std::string& timeLimitedProductId) const;
    const MembershipDataSO* GetMembershipDataByIndex(int32_t index) const;
    int32_t GetTotalStaminaLimitIncrease() override;
    int32_t GetTotalPatrolRewardIncreaseRate();
    int32_t GetTotalPatrolMaxTimeIncrease();
    bool HasUnlimitedQuickPatrol();
    bool HasSpeedUnlock();
    bool HasTripleSpeedUnlock();
    bool HasAdRemoval() override;
    // Answered from a benefit, not from a product id: whatever makes HasUnlimitedQuickPatrol true
    // also makes the player count as VIP.
    bool HasVIP() { return HasUnlimitedQuickPatrol(); }
    // Follows HasAdRemoval, so a change to what removes adverts also changes who counts as VVIP.
    bool HasVVIP() { return HasAdRemoval(); }
    bool IsArkAdRemovalActive() const;
    int32_t GetAppliedPassType() override;
    bool CanShowVVIPDiscountPackage();
    // Needs the row alone and no manager. The card compares the result with 2 to choose the VVIP
    // title.
    static int32_t GetMembershipTier(const MembershipDataSO* row);

    // The daily reward.
    bool CanClaimDailyReward(const std::string& productId) const;
    bool HasClaimableDailyReward() const;
    // The result may be empty. The card starts a countdown only when a time comes back.
    std::optional<engine::DateTime> GetNextClaimTime(const std::string& productId) const;
    std::vector<std::pair<ECurrencyType, int32_t>> GetDailyRewardInfo(const std::string& productId) const;
    // The id is taken by value: the card passes a local string and forgets the task, which may
    // still be running when that string is gone.
    engine::Task<bool> ClaimDailyMembershipRewardAsync(std::string productId);

    // The saved record.
    std::shared_ptr<MembershipSaveDataType> GetMembershipDataForSave() const;
    void LoadFromSaveData(const MembershipSaveDataType* record);
    void ResetToDefaultValues();

    const std::vector<std::shared_ptr<MembershipDataSO>>& Rows() const { return _rows; }
    // Tests hand the table over instead of the packed rows.
    void SetTables(std::vector<MembershipDataSO> rows);

private:
    // Passes every update on without a condition, so any limit on how often the records are
    // examined has to sit inside CheckExpiredMemberships.
    void Update() override { CheckExpiredMemberships(); }

    const MembershipDataSO* GetMembershipData(const std::string& productId) const;
    // A discounted offer is bought under its own store id, which is not the row's productId, so
    // such a purchase can't be matched by productId alone.
    const MembershipDataSO* GetMembershipDataByDiscountProductId(const std::string& productId) const;
    bool ValidateServerTime() const;
    engine::DateTime Now() const;
    void RecordTimeLimitedPurchase(const std::string& productId);
    void ApplyMembershipActivation(const MembershipDataSO& row, int32_t days);
    void DeactivateLinkedTimeLimitedMembership(const MembershipDataSO& permanentRow);
    ActiveMembershipData* FindRecord(const std::string& productId);
    const ActiveMembershipData* FindRecord(const std::string& productId) const;
    // The time is a parameter, so one reading of the clock can judge several records and they
    // can't fall on different sides of a day change.
    bool IsCurrent(const ActiveMembershipData& record, engine::DateTime now) const;
    bool ClaimedToday(const ActiveMembershipData& record, engine::DateTime now) const;
    const std::vector<const ActiveMembershipData*>& GetActiveMemberships();
    const std::vector<const ActiveMembershipData*>& GetActiveMembershipsDeduplicatedByTier();
    // A field's sum over the active memberships, one of each tier.
    int32_t SumOverTiers(int32_t MembershipDataSO::* field);
    void CheckExpiredMemberships();
    void RunExpiryCheck();
    engine::Task<> SaveMembershipDataAsync();
    // Returns without waiting for the save, so the caller can't tell from it when the record is
    // written.
    void StartSave() { SaveMembershipDataAsync().Forget(); }
    engine::Task<bool> LoadOnceAsync();
    void LoadMembershipData();
    engine::Task<> LoadSavedMembershipDataAsync();
    using RewardTally = engine::OrderedMap<ECurrencyType, int32_t>;
    static void AddRewardAmount(RewardTally& rewards, ECurrencyType type, int32_t amount);
    void ShowToast(const char* key) const;

    engine::Ref<ServerTimeManager> _serverTime;
    std::vector<std::shared_ptr<MembershipDataSO>> _rows;
    // Saved as a list of its own beside the active memberships, so a product can stay here after
    // its record is gone.
    std::vector<std::string> _timeLimitedPurchaseHistory;
    // Belongs to no membership record and is saved in its own field. MinValue is in the past,
    // which reads as not running.
    engine::DateTime _arkAdRemovalExpiration = engine::DateTime::MinValue();
    engine::DateTime _lastCheckDate = engine::DateTime::MinValue();
    double _lastCheckGameTime = 0;
    // These lists hold pointers, not copies. When a vector grows or loses elements, pointers to
    // its elements can dangle, so the lists must be refilled after the records they point at move.
    std::vector<const ActiveMembershipData*> _current;
    std::vector<const ActiveMembershipData*> _byTier;
    std::set<int32_t> _tiersSeen;
    std::optional<engine::Task<bool>> _loadTask;
};

}  // namespace cb
