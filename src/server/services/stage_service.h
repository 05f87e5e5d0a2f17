// Finished battles reported to the server (a normal stage, a horde dungeon run, an Ark stage) and
// the clear records that other players left on a stage. A missing record sends nothing.
#pragma once
#include <optional>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/stage_records.h"

namespace cb {

class StageService : public BaseServerService {
public:
    static constexpr const char* STAGE_CLEAR_ENDPOINT = "/stage/clear";
    static constexpr const char* STAGE_SEARCH_ENDPOINT = "/stage/getRank";
    static constexpr const char* INFINITY_STAGE_CLEAR_ENDPOINT = "/infinityStage/clear";
    static constexpr const char* ARK_STAGE_CLEAR_ENDPOINT = "/ark/clear";

    engine::Task<ServerReply<>> SendStageClearDataAsync(std::optional<StageClearData> clearData);
    engine::Task<ServerReply<std::vector<ClearListItem>>> GetStageClearListAsync(int32_t stageId);
    engine::Task<ServerReply<>> SendInfinityStageResultAsync(
        std::optional<InfinityStageResultData> resultData);
    engine::Task<ServerReply<>> SendArkResultAsync(std::optional<ArkStageResultData> resultData);
};

}  // namespace cb
