/*
 * Posts draw records of the live events and reads back their season lists. The event services only
 * choose an endpoint, an item type and a refusal text; the shared base does the rest. A post
 * passes through PostAsync, which checks readiness and the record, lets RecordBody build the JSON
 * and then sends it, so a bad record is refused before any request goes out. A list request goes
 * through ListAsync straight to SendAsync.
 */
#include "server/services/event_draw_services.h"

#include "server/request_api.h"

namespace cb {
namespace {

// These texts do more than inform: passing a non-empty one is what makes PostAsync refuse an
// absent record by itself.
constexpr const char* kRecordDataNull = "Record data is null";
constexpr const char* kRewardDataNull = "Clear data is null";

}  // namespace

// The reward goes as exactly its id and count; a record without a reward is an error.
engine::Json DrawRecordService::RecordBody(const DrawRecordBase& record,
                                           std::optional<int32_t> spinsSinceLastJackpot) {
    // PostAsync catches this and turns the text into an error reply. The test must come before the
    // reward is dereferenced below.
    if (!record.rewardItem) throw std::invalid_argument("the record has no reward item");
    engine::Json body = engine::Json::MakeObject();
    body["level"] = record.level;
    body["profile_border"] = record.profile_border;
    body["profile_icon"] = record.profile_icon;
    body["applied_pass_type"] = record.applied_pass_type;
    body["select_count"] = record.select_count;
    body["season_number"] = record.season_number;
    // The key is left out when no count is given, while a count of 0 is still sent as 0.
    if (spinsSinceLastJackpot) body["spins_since_last_jackpot"] = *spinsSinceLastJackpot;
    engine::Json reward = engine::Json::MakeObject();
    reward["item_id"] = record.rewardItem->item_id;
    reward["item_count"] = record.rewardItem->item_count;
    body["rewardItem"] = std::move(reward);
    return body;
}

// Item is named by the caller and Record is deduced from the optional. The template is defined in
// this source file, so a service in another one could not use it without an explicit instantiation
// here. Readiness is checked first, so a service that is not ready gives that refusal even when
// the record is absent too.
template <typename Item, typename Record>
engine::Task<ServerReply<std::vector<Item>>> DrawRecordService::PostAsync(std::string path,
                                                                          std::optional<Record> record,
                                                                          std::string missingRecord,
                                                                          bool sendSpins) {
    if (auto refused = NotReady<std::vector<Item>>()) co_return refused;
    if (!record && !missingRecord.empty()) {
        LogError("the record is empty");
        co_return ErrorReply<std::vector<Item>>(missingRecord);
    }
    // An absent record gets this far only with an empty refusal text. The default record has no
    // reward, so RecordBody throws and the caller gets that error instead.
    Record sent = record.value_or(Record{});
    std::optional<int32_t> spins;
    // This has to be a compile-time test: records derived directly from DrawRecordBase, such as
    // the burger pyramid's, have no spin field, and a plain if would not compile for them.
    if constexpr (std::is_base_of_v<RouletteRecordBase, Record>)
        if (sendSpins) spins = sent.spins_since_last_jackpot;
    engine::Json body;
    try {
        body = RecordBody(sent, spins);
    } catch (const std::exception& error) {
        co_return ErrorReply<std::vector<Item>>(error.what());
    }
    // The send stands outside the try, so only failures in building the body become error replies
    // here.
    co_return co_await SendAsync<std::vector<Item>>(std::move(path), std::move(body));
}

// Makes no readiness check of its own and passes season and count on unchecked, whatever their
// values.
template <typename Item>
engine::Task<ServerReply<std::vector<Item>>> DrawRecordService::ListAsync(std::string path,
                                                                          int32_t seasonNumber,
                                                                          int32_t count) {
    engine::Json body = engine::Json::MakeObject();
    body["season_number"] = seasonNumber;
    body["count"] = count;
    return SendAsync<std::vector<Item>>(std::move(path), std::move(body));
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>>
EventLuckyRollService::SendLuckyRollRecordAsync(std::optional<LuckyRollRecordRequest> recordData,
                                                bool isLuckyRoll2) {
    // The spin flag keeps its default of false, so the spin count in the record is not sent.
    return PostAsync<LuckyRollRecordListItem>(
        isLuckyRoll2 ? LUCKYROLL2_RECORD_ENDPOINT : LUCKYROLL_RECORD_ENDPOINT, recordData, kRecordDataNull);
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>>
EventLuckyRollService::GetLuckyRollRecordListAsync(int32_t seasonNumber, int32_t count, bool isLuckyRoll2) {
    return ListAsync<LuckyRollRecordListItem>(
        isLuckyRoll2 ? LUCKYROLL2_RECORD_LIST_ENDPOINT : LUCKYROLL_RECORD_LIST_ENDPOINT, seasonNumber, count);
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> EventLuckyCapsuleService::SendRecordAsync(
    std::optional<LuckyCapsuleRecordRequest> recordData, EEventType eventType) {
    // The empty text leaves an absent record to fail in RecordBody, and true adds the spin count
    // to the body. The replies use the lucky roll's item type.
    return PostAsync<LuckyRollRecordListItem>(GetRecordEndpoint(eventType), recordData, "", true);
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> EventLuckyCapsuleService::GetRecordListAsync(
    int32_t seasonNumber, int32_t count, EEventType eventType) {
    return ListAsync<LuckyRollRecordListItem>(GetRecordListEndpoint(eventType), seasonNumber, count);
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>>
EventLuckyMinionService::SendLuckyMinionRecordAsync(std::optional<LuckyMinionRecordRequest> recordData) {
    // Although this record carries a spin count, it is left out here as well.
    return PostAsync<LuckyMinionRecordListItem>(LUCKYMINION_RECORD_ENDPOINT, recordData, kRecordDataNull);
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>>
EventLuckyMinionService::GetLuckyMinionRecordListAsync(int32_t seasonNumber, int32_t count) {
    return ListAsync<LuckyMinionRecordListItem>(LUCKYMINION_RECORD_LIST_ENDPOINT, seasonNumber, count);
}

engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>>
EventBurgerPyramidService::SendBurgerPyramidRecordAsync(
    std::optional<BurgerPyramidRecordRequest> recordData) {
    return PostAsync<BurgerPyramidRecordListItem>(BURGER_PYRAMID_RECORD_ENDPOINT, recordData,
                                                  kRecordDataNull);
}

engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>>
EventBurgerPyramidService::GetBurgerPyramidRecordListAsync(int32_t seasonNumber, int32_t count) {
    return ListAsync<BurgerPyramidRecordListItem>(BURGER_PYRAMID_RECORD_LIST_ENDPOINT, seasonNumber, count);
}

engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>>
EventDozedoveService::SendDozedoveDrawRecordDataAsync(std::optional<EventDozedoveRewardData> rewardData) {
    // The refusal text differs from the other events' here, so a caller comparing messages must
    // expect this one.
    return PostAsync<EventDozedoveRewardListItem>(DOZEDOVE_DRAW_RECORD_ENDPOINT, rewardData, kRewardDataNull);
}

engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>>
EventDozedoveService::GetDozedoveDrawRecordListAsync(int32_t seasonNumber, int32_t count) {
    return ListAsync<EventDozedoveRewardListItem>(DOZEDOVE_DRAW_RECORD_SEARCH_ENDPOINT, seasonNumber, count);
}

}  // namespace cb
