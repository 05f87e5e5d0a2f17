// A live event's pass: levels reached by pass XP counted as totals, each with a free and a premium
// reward; the premium track opens with one store product. Every gain of the event's XP currency
// while the event runs is pass XP. The lasting state lives in the owner's record, reached through
// the host; the pass keeps only its rows.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
struct CurrencyChangedEventData;

struct EventPassRow {
    int32_t level = 0;
    ECurrencyType firstRewardType = ECurrencyType::None;  // the free track
    int32_t firstRewardValue = 0;
    ECurrencyType secondRewardType = ECurrencyType::None;  // the premium track
    int32_t secondRewardValue = 0;
    int32_t battlePassLevelXP = 0;  // the total XP that stands at this level
    FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, battlePassLevelXP)
};

// What of one level was claimed; a level without an entry has nothing claimed.
struct EventPassRewardEntry {
    int32_t level = 0;
    bool freeClaimed = false;
    bool premiumClaimed = false;
    FIELDS(level, freeClaimed, premiumClaimed)
};

struct EventPassProgress {
    int32_t CurrentXP = 0;
    int32_t CurrentLevel = 0;
    bool PremiumUnlocked = false;
};

// The record's pass fields, and what the pass asks of its event.
class EventPassHost {
public:
    struct Fields {
        int32_t* xp;
        int32_t* level;
        bool* premiumUnlocked;
        std::vector<EventPassRewardEntry>* claimed;
    };
    virtual ~EventPassHost() = default;
    // None without a record.
    virtual std::optional<Fields> PassFields() = 0;
    virtual bool IsEventRunning() const = 0;
    virtual void RequestSave() = 0;
    virtual void RefreshBadges() = 0;
};

struct EventPassSettings {
    std::string folder;
    ECurrencyType xpCurrency = ECurrencyType::None;
    std::string premiumProductId;
};

class EventPass {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    virtual ~EventPass() = default;

    engine::Signal<int32_t, int32_t> OnXPChanged;  // total XP, level
    engine::Signal<int32_t> OnLevelUp;
    engine::Signal<int32_t, bool> OnRewardClaimed;  // level, premium

    const std::vector<EventPassRow>& GetPassData() const { return _passData; }
    EventPassProgress GetProgress();
    int32_t GetMaxLevel() const { return _passData.empty() ? 0 : _passData.back().level; }
    int32_t GetRequiredXPForLevel(int32_t level) const;
    bool IsPremiumUnlocked();
    const std::string& GetPremiumProductId() const { return _settings.premiumProductId; }
    // The level that a total of XP stands at.
    int32_t CalculateLevel(int32_t totalXP) const;
    void AddXP(int32_t amount, bool saveImmediately);

    bool CanClaimReward(int32_t level, bool isPremium);
    bool TryGetClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed);
    bool TryClaimReward(int32_t level, bool isPremium, Rewards& rewards);
    bool TryClaimAllRewards(Rewards& rewards);
    bool HasClaimableReward();
    // Opens the premium track; whether it is open afterwards. Repeating it changes nothing.
    bool UnlockPremium(bool saveImmediately);
    void ResetForNewSeason();

    // The owner hears the bus and hands the pass each currency change; the pass takes them only
    // while subscribed.
    void SubscribeToEvents() { _eventsSubscribed = true; }
    void UnsubscribeFromEvents() { _eventsSubscribed = false; }
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void Dispose();

    void UseRowsForTest(std::vector<EventPassRow> rows);

protected:
    void Initialize(EventPassHost* host, engine::Ref<CurrencyManager> wallet, EventPassSettings settings);

private:
    void LoadPassData(std::vector<EventPassRow> rows);
    void SyncLevelFromXP(bool dispatchLevelUp);
    EventPassRewardEntry* FindEntry(std::vector<EventPassRewardEntry>& claimed, int32_t level) const;
    const EventPassRow* RowOf(int32_t level) const;
    // Grants one track's reward of a row; whether the wallet took it.
    bool Grant(const EventPassRow& row, bool isPremium, Rewards& rewards);
    static void MarkClaimed(std::vector<EventPassRewardEntry>& claimed, int32_t level, bool isPremium);

    EventPassHost* _host = nullptr;
    engine::Ref<CurrencyManager> _currencyManager;
    EventPassSettings _settings;
    std::vector<EventPassRow> _passData;
    std::map<int32_t, int32_t> _levelThresholds;
    bool _eventsSubscribed = false;
};

}  // namespace cb
