// The returning player's tables and save record ("returnevent"), whose field names are the stored
// document's keys. Dates are the 64-bit binary encoding of a UTC date-time; 0 is unset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "meta/quests/daily_quest_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

CB_ENUM(EReturnMissionRewardType, int32_t, None = 0, Progress = 1, Login = 2)

// A mission under one event day; its text takes one argument, the target (or the tier's name).
struct ReturnMissionQuestDataData {
    int32_t index = 0;
    int32_t dayIndex = 0;
    std::string missionName;
    EDailyQuestCondition condition{};
    int32_t requiredValue = 0;
    bool isCumulative = false;
    int32_t passExp = 0;
    FIELDS(index, dayIndex, missionName, condition, requiredValue, isCumulative, passExp)
};

// A point milestone (Progress: requiredPoints are points) or an attendance day (Login: the day).
struct ReturnMissionRewardDataData {
    int32_t index = 0;
    EReturnMissionRewardType returnMissionRewardType{};
    int32_t requiredPoints = 0;
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
    FIELDS(index, returnMissionRewardType, requiredPoints, rewardType, rewardAmount)
};

template <class Row>
struct ReturnEventTable {
    std::vector<Row> datas;
    FIELDS(datas)
};

struct ReturnEventQuestProgress {
    int32_t questId = 0;
    int32_t current = 0;
    bool isCompleted = false;
    bool isRewardClaimed = false;
    FIELDS(questId, current, isCompleted, isRewardClaimed)
};

// One claim: "quest" (rewardType -1, the points as amount), "milestone" or "attendance".
struct ReturnEventClaimRecord {
    std::string kind;
    int32_t id = 0;
    int32_t rewardType = 0;
    int32_t rewardAmount = 0;
    bool grantSucceeded = false;
    int64_t claimedAtUtc = 0;
    FIELDS(kind, id, rewardType, rewardAmount, grantSucceeded, claimedAtUtc)
};

struct ReturnEventSaveData {
    int64_t eventStartDate = 0;
    int64_t activatedDate = 0;  // the moment of activation, not its date
    int32_t totalPassExp = 0;
    std::vector<ReturnEventQuestProgress> questProgress;
    std::vector<int32_t> claimedMilestoneIndices;
    std::vector<int32_t> claimedAttendanceDays;
    int64_t lastLoginCountedDate = 0;
    bool hasOpenedEvent = false;
    bool hasClaimedAnyReward = false;
    int64_t lastAttendancePopupShownDate = 0;
    int32_t schemaVersion = 0;
    int64_t lastSaveClientTimeUtc = 0;
    std::string lastSaveAppVersion;
    std::vector<ReturnEventClaimRecord> claimHistory;
    FIELDS(eventStartDate, activatedDate, totalPassExp, questProgress, claimedMilestoneIndices,
           claimedAttendanceDays, lastLoginCountedDate, hasOpenedEvent, hasClaimedAnyReward,
           lastAttendancePopupShownDate, schemaVersion, lastSaveClientTimeUtc, lastSaveAppVersion,
           claimHistory)
};

// The returning player's three reports, to the attribution service alone, each once per record.
struct ReturnEventAnalytics {
    static void Activated(bool isReturnedUser, const std::string& returningExpiredDate);
    static void FirstOpened(int32_t daysSinceActivation);
    static void FirstRewardClaimed(const std::string& rewardKind, int32_t daysSinceActivation);
};

}  // namespace cb
