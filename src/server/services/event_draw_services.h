// The live events' shared draw records, one service per event, each with the same two operations:
// post a notable win (the reply is the season's list) and read the list of a season. An event
// without a record sends nothing.
#pragma once
#include <optional>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/draw_records.h"

namespace cb {

enum class EEventType : int32_t;

// What the five events share: the record body and the two requests.
class DrawRecordService : public BaseServerService {
protected:
    static engine::Json RecordBody(const DrawRecordBase& record,
                                   std::optional<int32_t> spinsSinceLastJackpot);
    // `missingRecord` is the refusal of an absent record; without one an absent record is sent as
    // an empty one, which fails for its missing reward. Only a capsule sends its spin count.
    template <typename Item, typename Record>
    engine::Task<ServerReply<std::vector<Item>>> PostAsync(std::string path, std::optional<Record> record,
                                                           std::string missingRecord, bool sendSpins = false);
    template <typename Item>
    engine::Task<ServerReply<std::vector<Item>>> ListAsync(std::string path, int32_t seasonNumber,
                                                           int32_t count);
};

class EventLuckyRollService : public DrawRecordService {
public:
    static constexpr const char* LUCKYROLL_RECORD_ENDPOINT = "/luckyroll/record";
    static constexpr const char* LUCKYROLL2_RECORD_ENDPOINT = "/luckyshot/record";
    static constexpr const char* LUCKYROLL_RECORD_LIST_ENDPOINT = "/luckyroll/getRank";
    static constexpr const char* LUCKYROLL2_RECORD_LIST_ENDPOINT = "/luckyshot/getRank";

    // The second edition keeps its records apart under "/luckyshot/".
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> SendLuckyRollRecordAsync(
        std::optional<LuckyRollRecordRequest> recordData, bool isLuckyRoll2);
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetLuckyRollRecordListAsync(
        int32_t seasonNumber, int32_t count, bool isLuckyRoll2);
};

class EventLuckyCapsuleService : public DrawRecordService {
public:
    static constexpr const char* LUCKYCAPSULE_RECORD_ENDPOINT = "/luckycapsule/record";
    static constexpr const char* LUCKYCAPSULE_RECORD_LIST_ENDPOINT = "/luckycapsule/getRank";

    // The event type selects nothing: every capsule event shares the paths.
    static const char* GetRecordEndpoint(EEventType) { return LUCKYCAPSULE_RECORD_ENDPOINT; }
    static const char* GetRecordListEndpoint(EEventType) { return LUCKYCAPSULE_RECORD_LIST_ENDPOINT; }

    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> SendRecordAsync(
        std::optional<LuckyCapsuleRecordRequest> recordData, EEventType eventType);
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetRecordListAsync(int32_t seasonNumber,
                                                                                       int32_t count,
                                                                                       EEventType eventType);
};

class EventLuckyMinionService : public DrawRecordService {
public:
    static constexpr const char* LUCKYMINION_RECORD_ENDPOINT = "/luckyminion/record";
    static constexpr const char* LUCKYMINION_RECORD_LIST_ENDPOINT = "/luckyminion/getRank";

    engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> SendLuckyMinionRecordAsync(
        std::optional<LuckyMinionRecordRequest> recordData);
    engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> GetLuckyMinionRecordListAsync(
        int32_t seasonNumber, int32_t count);
};

class EventBurgerPyramidService : public DrawRecordService {
public:
    static constexpr const char* BURGER_PYRAMID_RECORD_ENDPOINT = "/burgerpyramid/record";
    static constexpr const char* BURGER_PYRAMID_RECORD_LIST_ENDPOINT = "/burgerpyramid/getRank";

    engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>> SendBurgerPyramidRecordAsync(
        std::optional<BurgerPyramidRecordRequest> recordData);
    engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>> GetBurgerPyramidRecordListAsync(
        int32_t seasonNumber, int32_t count);
};

class EventDozedoveService : public DrawRecordService {
public:
    static constexpr const char* DOZEDOVE_DRAW_RECORD_ENDPOINT = "/luckydraw/record";
    static constexpr const char* DOZEDOVE_DRAW_RECORD_SEARCH_ENDPOINT = "/luckydraw/getRank";

    engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>> SendDozedoveDrawRecordDataAsync(
        std::optional<EventDozedoveRewardData> rewardData);
    engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>> GetDozedoveDrawRecordListAsync(
        int32_t seasonNumber, int32_t count);
};

}  // namespace cb
