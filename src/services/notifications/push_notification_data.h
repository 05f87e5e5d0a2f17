// The table of fixed notifications, and one row of it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct PushNotificationDataData {
    std::string pushNoteID;
    std::string title_KR;
    std::string desc_KR;
    int pushTime = 0;  // hours from now, or the hour of the next day when fixedTime
    bool fixedTime = false;
    bool useGrouping = false;
    bool isActive = false;
    FIELDS(pushNoteID, title_KR, desc_KR, pushTime, fixedTime, useGrouping, isActive)
};

struct PushNotificationDataSO {
    std::vector<PushNotificationDataData> dataList;
    FIELDS(dataList)

    std::optional<PushNotificationDataData> GetData(const std::string& pushNoteID) const;
    std::vector<PushNotificationDataData> GetActiveData() const;
};

}  // namespace cb
