// The contents-continue track: a preview of the contents that open at coming player levels, each
// with a one-time reward that the player claims once the level is reached, and a shortcut to the
// content after the claim. The claimed entries are the only saved state.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"

namespace cb {

enum class ECurrencyType : int32_t;
enum class EAcquisitionRouteType : int32_t;

CB_ENUM(EContentsContinueUIMode, int32_t, ItemSlot = 0, Timeline = 1)

// One entry of the packed table ContentsContinueData.
struct ContentsContinueDataSO {
    int32_t index = 0;
    int32_t levelCount = 0;
    ECurrencyType currencyType{};
    int32_t amount = 0;
    std::string title;  // text keys
    std::string desc;
    std::string desc2;
    std::string iconPath;
    float iconScale = 0;
    std::vector<EAcquisitionRouteType> routes;  // the first one is the shortcut
    FIELDS(index, levelCount, currencyType, amount, title, desc, desc2, iconPath, iconScale, routes)
    JSON_NAMES(routes = EAcquisitionRouteType)
};
using ContentsContinueDataData = ContentsContinueDataSO;

// The "contentscontinue" save document.
struct ContentsContinueSaveDataType {
    std::vector<int32_t> claimedContentIndices;
    FIELDS(claimedContentIndices)
};

struct ContentsContinueClaimChangedEventData {
    int32_t ContentIndex = 0;
};

class ContentsContinueManager : public BaseManager {
public:
    using CurrencyMap = engine::OrderedMap<ECurrencyType, int32_t>;

    static constexpr int32_t HIDE_LEVEL_OFFSET = 10;
    static constexpr int32_t kNoHideLevel = -2147483647 - 1;
    static constexpr std::string_view kTablePath = "ContentsContinueData";

    engine::Task<> InitializeAsync() override;

    // Sorted by level, then index; both screens and every query use this list.
    const std::vector<ContentsContinueDataData>& GetActiveContents() const { return _activeContents; }
    bool IsClaimed(int32_t index) const { return _claimedIndices.count(index) > 0; }
    bool HasUnclaimedReward() const;
    bool ClaimContentReward(int32_t index, CurrencyMap& obtainedRewards);
    bool IsAllRewardsClaimed() const;
    int32_t HideLevel() const;
    void LoadFromSaveData(const std::vector<int32_t>& claimedContentIndices);
    ContentsContinueSaveDataType GetSaveData() const;

    EContentsContinueUIMode UIMode = EContentsContinueUIMode::ItemSlot;

    // For tests: rows in place of the packed table.
    void SetTable(std::vector<ContentsContinueDataSO> rows);

private:
    void LoadTable();
    void SaveClaimData();
    int32_t PlayerLevel(bool& known) const;

    std::vector<ContentsContinueDataData> _allContents;
    std::vector<ContentsContinueDataData> _activeContents;
    std::set<int32_t> _claimedIndices;
    ContentsContinueClaimChangedEventData _claimChangedEventData;
};

}  // namespace cb
