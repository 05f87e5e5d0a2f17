// The rules of a ticket roulette: a spin spends tickets, draws one slot by weight and grants its
// reward; a multi-spin repeats single spins; the season's used tickets unlock progress rewards.
// The lasting counters live in the owner's record, reached through the host; the roulette keeps
// only its rows. Spins never throw: a refused or failed spin is a result with its message.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/kit/ticket_roulette_rows.h"

namespace cb {

class CurrencyManager;
class ShopManager;

// What the roulette asks of the event that owns it.
class TicketRouletteHost {
public:
    virtual ~TicketRouletteHost() = default;
    virtual void AddTicketUsage(int32_t amount) = 0;
    virtual int32_t GetSeasonTotalSpins() const = 0;
    virtual int32_t GetSpinsSinceLastJackpot() const = 0;
    // A skin-box slot of this box is the jackpot (a hero-skin box).
    virtual bool IsJackpotBox(int32_t rewardBoxId) const = 0;
    virtual void ResetGuaranteedOnJackpot() = 0;
    // Whether a multi-spin stops here: the guaranteed reward is due.
    virtual bool IsGuaranteedDue() const = 0;
    virtual bool IsProgressRewardClaimed(int32_t index) const = 0;
    virtual void RecordProgressRewardClaim(int32_t index) = 0;
    // Records a jackpot on the game server; nothing waits for it.
    virtual void RecordJackpot(const RouletteSpinResult& result) = 0;
    virtual void RefreshBadges() = 0;
};

// Every difference between the events' roulettes.
struct TicketRouletteSettings {
    ECurrencyType ticketCurrency = ECurrencyType::None;
    std::string slotFolder;
    std::string progressFolder;
    std::string_view notLoadedMessage;  // the refusal of a spin without rows
    // Where the slot rows come from when they are not a folder of packed rows (a balance table).
    std::function<std::vector<RouletteSlotRow>()> slotSource;
};

class TicketRoulette {
public:
    static constexpr const char* kManagerMissing = "Manager not initialized";
    static constexpr const char* kNotEnoughTickets = "Not enough tickets";
    static constexpr const char* kSelectFailed = "Failed to select reward";
    static constexpr const char* kGrantFailed = "Failed to grant reward";

    virtual ~TicketRoulette() = default;

    // Every successful spin, and every claimed progress reward.
    engine::Signal<const RouletteSpinResult&> OnSpinCompleted;
    engine::Signal<int32_t> OnProgressRewardClaimed;

    ECurrencyType SpinCostCurrency() const { return _settings.ticketCurrency; }

    // One spin of `ticketCount` tickets; complete when it returns.
    engine::Task<RouletteSpinResult> SpinAsync(int32_t ticketCount,
                                               std::optional<RouletteSkinChoices> choices);
    // Up to `spinCount` single spins; stops after a failed one, and before any spin while the
    // guaranteed reward is due (a jackpot drawn then would withdraw it).
    engine::Task<std::vector<RouletteSpinResult>> MultiSpinAsync(int32_t spinCount,
                                                                 std::optional<RouletteSkinChoices> choices);
    RouletteSpinResult Spin(int32_t ticketCount, const RouletteSkinChoices* choices);

    bool CanClaimProgressReward(int32_t progressIndex) const;
    int32_t GetRequiredTicketsForProgress(int32_t progressIndex) const;
    engine::Task<RouletteProgressClaim> ClaimProgressRewardAsync(int32_t progressIndex);
    engine::Task<RouletteProgressClaimAll> ClaimAllProgressRewardsAsync();
    RouletteProgressClaim ClaimProgressReward(int32_t progressIndex);
    std::vector<int32_t> GetClaimableProgressIndices() const;
    std::vector<RouletteProgressRewardInfo> GetProgressRewardList() const;
    // The progress track's row of that index, or none.
    std::optional<RouletteProgressRewardInfo> GetProgressRewardInfo(int32_t progressIndex) const;
    std::vector<RouletteProgressRow> GetAllProgressRewardData() const;
    const RouletteProgressRow* GetProgressRewardDataByIndex(int32_t index) const;
    bool IsProgressDataLoaded() const { return _isProgressDataLoaded; }
    bool IsDataLoaded() const { return _isDataLoaded; }
    std::vector<RouletteSlotRow> GetAllSlotData() const;

    void Dispose();

    // Replaces the rows, for tests.
    void UseRowsForTest(std::vector<RouletteSlotRow> slots, std::vector<RouletteProgressRow> progress);
    // The next draw lands on the slot of that index, for scripts; one draw only.
    void ForceNextDrawForTest(int32_t slotIndex) { _forcedDraw = slotIndex; }

protected:
    void Initialize(TicketRouletteHost* host, engine::Ref<CurrencyManager> wallet,
                    TicketRouletteSettings settings);
    // The first slot in slot order whose weight is the smallest, or none.
    const RouletteSlotRow* LowestWeightSlot() const;
    // Whether a drawn slot is the jackpot: by default a skin box that the host calls a jackpot box.
    virtual bool IsJackpotSlot(const RouletteSlotRow& slot) const;
    TicketRouletteHost* Host() const { return _host; }

private:
    void LoadRouletteData();
    void LoadProgressRewardData();
    void AdoptSlots(std::vector<RouletteSlotRow> rows);
    void AdoptProgress(std::vector<RouletteProgressRow> rows);
    const RouletteSlotRow* SelectRewardByWeight();
    // The slot's skin choice, when the player made one that is an entry of the slot's box.
    std::optional<ECurrencyType> ChosenSkin(const RouletteSlotRow& slot,
                                            const RouletteSkinChoices* choices) const;

    TicketRouletteSettings _settings;
    TicketRouletteHost* _host = nullptr;
    engine::Ref<CurrencyManager> _currencyManager;
    std::vector<RouletteSlotRow> _rouletteData;
    int64_t _totalWeight = 0;
    int32_t _lowestWeight = INT32_MAX;  // of the slot rows; the largest int before a load
    bool _isDataLoaded = false;
    std::vector<RouletteProgressRow> _progressRewardData;
    bool _isProgressDataLoaded = false;
    std::optional<int32_t> _forcedDraw;
};

}  // namespace cb
