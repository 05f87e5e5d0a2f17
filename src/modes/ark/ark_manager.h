// The seasonal Ark mode. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

class ArkManager : public BaseManager {
public:
    static constexpr int32_t kFirstArkStageId = 6001;
    static constexpr int32_t kLastArkStageId = 6999;

    static bool IsArkStageID(int32_t stageId) {
        return stageId >= kFirstArkStageId && stageId <= kLastArkStageId;
    }
    bool IsArkMode() const;
    // Whether the mode's own pass removes its adverts.
    bool IsArkAdRemovalActive() const;
    // The balance of one of the mode's own currencies; 0 for the season token itself.
    int32_t GetCurrency(ECurrencyType type) const;
    void EnterArkMode();
    void ExitArkMode();
    engine::Task<> StartArkGame(int32_t stageId);
};

}  // namespace cb
