// The seasonal Ark mode. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

class ArkManager : public BaseManager {
public:
    static constexpr int32_t kFirstArkStageId = 6001;
    static constexpr int32_t kLastArkStageId = 6999;

    static bool IsArkStageID(int32_t stageId) {
        return stageId >= kFirstArkStageId && stageId <= kLastArkStageId;
    }
    bool IsArkMode() const;
    void EnterArkMode();
    void ExitArkMode();
    engine::Task<> StartArkGame(int32_t stageId);
};

}  // namespace cb
