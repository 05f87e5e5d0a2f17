// The wiring that each ticket event's roulette, quest, pass and ticket-shop services share: each
// holds its event's manager and asks it for the coalesced save, the badges' check, whether the event
// runs, its season, its roulette counters and, for quest XP, its pass. The event's own classes name
// their record's fields.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/object/ref.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"
#include "events/kit/ticket_package_shop.h"
#include "events/kit/ticket_roulette.h"

namespace cb {

template <class Manager>
class EventQuestService : public EventQuests, protected EventQuestHost {
protected:
    void Bind(Manager* manager, std::function<bool()> isEventActive, EventQuestSettings settings) {
        _manager = engine::Ref<Manager>(manager);
        _isEventActive = std::move(isEventActive);
        EventQuests::Initialize(this, std::move(settings));
    }
    bool IsEventRunning() const override { return _isEventActive && _isEventActive(); }
    void RequestSave() override {
        if (_manager) _manager->RequestSave();
    }
    void RefreshBadges() override {
        if (_manager) _manager->RefreshEventBadges();
    }
    void AddPassXP(int32_t amount) override {
        if (_manager && _manager->PassService()) _manager->PassService()->AddXP(amount, true);
    }

    engine::Ref<Manager> _manager;
    std::function<bool()> _isEventActive;
};

template <class Manager>
class EventPassService : public EventPass, protected EventPassHost {
protected:
    void Bind(Manager* manager, engine::Ref<CurrencyManager> currencyManager, EventPassSettings settings) {
        _manager = engine::Ref<Manager>(manager);
        EventPass::Initialize(this, std::move(currencyManager), std::move(settings));
    }
    bool IsEventRunning() const override { return _manager && _manager->IsEventActive(); }
    void RequestSave() override {
        if (_manager) _manager->RequestSave();
    }
    void RefreshBadges() override {
        if (_manager) _manager->RefreshEventBadges();
    }

    engine::Ref<Manager> _manager;
};

// Where a ticket event's record keeps its package counts; each is none while the manager holds no
// record.
struct TicketShopFields {
    std::function<std::vector<ShopPurchaseEntry>*()> daily, season;
    std::function<int64_t*()> lastDailyReset;
};

template <class Manager, class Record>
TicketShopFields ShopFieldsOf(Manager* manager, std::vector<ShopPurchaseEntry> Record::* daily,
                              std::vector<ShopPurchaseEntry> Record::* season,
                              int64_t Record::* lastDailyReset) {
    const engine::Ref<Manager> owner(manager);
    auto reach = [owner]<class T>(T Record::* field) {
        return [owner, field]() -> T* {
            return owner && owner->HasSaveData() ? &(owner->GetSaveData().get()->*field) : nullptr;
        };
    };
    return {reach(daily), reach(season), reach(lastDailyReset)};
}

template <class Manager>
class EventTicketShopService : public TicketPackageShop, protected TicketPackageHost {
protected:
    void Bind(Manager* manager, std::function<bool()> isEventActive, TicketPackageSettings settings,
              TicketShopFields fields) {
        _manager = engine::Ref<Manager>(manager);
        _fields = std::move(fields);
        TicketPackageShop::Initialize(this, std::move(isEventActive), std::move(settings));
    }
    std::vector<ShopPurchaseEntry>* DailyPurchases() override { return _fields.daily(); }
    std::vector<ShopPurchaseEntry>* SeasonPurchases() override { return _fields.season(); }
    int64_t* LastDailyResetDate() override { return _fields.lastDailyReset(); }
    int32_t SeasonNumber() const override { return _manager ? _manager->CurrentSeasonNumber() : 0; }
    void RequestSave() override {
        if (_manager) _manager->RequestSave();
    }
    void SaveImmediately() override {
        if (_manager) _manager->SaveImmediateAsync(false).Forget();
    }
    void RefreshBadges() override {
        if (_manager) _manager->RefreshEventBadges();
    }

    engine::Ref<Manager> _manager;

private:
    TicketShopFields _fields;
};

// The counters and claims of a ticket roulette live in its event's record: the manager keeps them,
// and checks the event's badges. Which box is the jackpot and what a jackpot resets stay the
// event's own.
template <class Manager>
class EventRouletteService : public TicketRoulette, protected TicketRouletteHost {
protected:
    void Bind(Manager* manager, engine::Ref<CurrencyManager> currencyManager,
              TicketRouletteSettings settings) {
        _manager = engine::Ref<Manager>(manager);
        TicketRoulette::Initialize(this, std::move(currencyManager), std::move(settings));
    }
    void AddTicketUsage(int32_t amount) override {
        if (_manager) _manager->AddTicketUsage(amount);
    }
    int32_t GetSeasonTotalSpins() const override { return _manager ? _manager->GetSeasonTotalSpins() : 0; }
    int32_t GetSpinsSinceLastJackpot() const override {
        return _manager ? _manager->GetSpinsSinceLastJackpot() : 0;
    }
    bool IsGuaranteedDue() const override { return _manager && _manager->CanClaimGuaranteedReward(); }
    bool IsProgressRewardClaimed(int32_t index) const override {
        return _manager && _manager->IsProgressRewardClaimed(index);
    }
    void RecordProgressRewardClaim(int32_t index) override {
        if (_manager) _manager->ClaimProgressReward(index);
    }
    void RecordJackpot(const RouletteSpinResult& result) override {
        if (_manager) _manager->RecordSpinResultAsync(result).Forget();
    }
    void RefreshBadges() override {
        if (_manager) _manager->RefreshEventBadges();
    }

    engine::Ref<Manager> _manager;
};

}  // namespace cb
