// The game's loose numeric constants (chances, limits, prices) by id or name, from the balance
// table "BalanceData" or, when the device has no server copy, the packed copy. A missing value
// reads 0: callers check HasData and keep a default of their own.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"

namespace cb {

class BalanceDataManager;

struct BalanceValueData {
    int32_t id = 0;
    std::string name;
    float value = 0;
    FIELDS(id, name, value)
};

struct BalanceValueDataWrapper {
    std::vector<BalanceValueData> datas;
    FIELDS(datas)
};

class BalanceValueManager : public BaseManager {
public:
    static constexpr std::string_view BALANCE_TABLE_NAME = "BalanceData";
    // The packed copy (assets/tables/core/balance_data.json).
    static constexpr std::string_view LOCAL_BALANCE_PATH = "JsonFiles/BalanceData";
    static constexpr float DEFAULT_VALUE = 0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    float GetValue(int32_t id) const;
    float GetValueByName(std::string_view name) const;
    const BalanceValueData* GetData(int32_t id) const;
    const BalanceValueData* GetDataByName(std::string_view name) const;
    bool HasData(int32_t id) const { return GetData(id) != nullptr; }
    bool HasDataByName(std::string_view name) const { return GetDataByName(name) != nullptr; }
    bool IsLoaded() const { return _dataLoaded; }

    engine::Task<> ReloadBalanceDataAsync();
    // Replaces both maps with the rows of a table text; keeps them when the text does not read.
    void ParseBalanceData(std::string_view json);

private:
    engine::Task<> LoadBalanceDataAsync();

    std::vector<BalanceValueData> _rows;  // the maps point into it
    std::unordered_map<int32_t, const BalanceValueData*> _balanceValueDataById;
    std::unordered_map<std::string, const BalanceValueData*> _balanceValueDataByName;
    engine::Ref<BalanceDataManager> _balanceDataManager;
    bool _dataLoaded = false;
};

}  // namespace cb
