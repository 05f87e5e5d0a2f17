// What the ticket purchase popup needs of a dungeon whose entry tickets it sells for gems and for
// adverts, each a few times a day.
#pragma once
#include <cstdint>

#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace cb {

class IDungeonTicketPurchase {
public:
    static constexpr int32_t MAX_DAILY_AD_TICKET_COUNT = 5;
    static constexpr int32_t MAX_DAILY_BUY_TICKET_COUNT = 5;
    static constexpr int32_t TICKET_BUY_GEM_COST = 60;

    virtual ~IDungeonTicketPurchase() = default;
    virtual ECurrencyType TicketCurrencyType() const = 0;
    virtual int32_t DailyRemainBuyTicketCount() const = 0;
    virtual int32_t DailyRemainADTicketCount() const = 0;
    // Starts the day's purchase counters afresh once the server day has moved on.
    virtual void CheckDailyPurchaseCountReset() = 0;
    virtual engine::Task<> ADPurchaseTicket() = 0;
    virtual void GemPurchaseTicket() = 0;
};

}  // namespace cb
