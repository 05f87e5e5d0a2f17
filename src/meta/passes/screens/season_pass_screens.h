// The stand-alone daily and horde pass screens. They read the packed row assets and take each
// row's XP as that level's own, summing it, where the panels and the manager read a threshold:
// so they show other numbers than the panels, as they always have. Each open settles an expired
// season first.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_ui.h"

namespace cb {

template <class Row>
class SeasonPassScreen : public BattlePassUI {
public:
    void Opened(const UIParams& params) override;
    // The running sum at a level: 0 up to level 0, the last level's beyond it.
    int32_t GetCumulativeXP(int32_t level) const;

protected:
    virtual const char* PassId() const = 0;
    virtual std::string_view RowFolder() const = 0;
    // The open's word when it granted an unseen season's leftovers.
    virtual std::string OpeningRestartToast() const = 0;
    virtual bool ToastWhenExpiredWhileOpen() const = 0;

    void UpdateBattlePassDisplay() override;
    void UpdateLevelProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateOverallProgress(const BattlePassProgressSaveData& progress) override;
    void CreateBattlePassItems() override;
    void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) override;
    engine::Task<> HandleBattlePassExpired() override;

    engine::Task<> HandleExpiredAndOpenAsync(engine::CancelToken token);
    void LoadRows();
    void CalculateCumulativeXPTable();

    std::optional<std::vector<Row>> _rows;
    int32_t _maxLevel = 0;
    std::map<int32_t, int32_t> _cumulativeXPTable;
};

class DailyBattlePassUI : public SeasonPassScreen<DailyBattlePassSO> {
public:
    static constexpr const char* DAILY_BATTLE_PASS_TYPE_ID = "DailyBattlePass";

protected:
    const char* PassId() const override { return DAILY_BATTLE_PASS_TYPE_ID; }
    std::string_view RowFolder() const override { return PassTablePaths::DailyRows; }
    std::string GetBattlePassTitle() override;
    std::string OpeningRestartToast() const override;
    bool ToastWhenExpiredWhileOpen() const override { return true; }
};

class HordeBattlePassUI : public SeasonPassScreen<HordeBattlePassSO> {
public:
    static constexpr const char* HORDE_BATTLE_PASS_TYPE_ID = "HordeBattlePass";

protected:
    const char* PassId() const override { return HORDE_BATTLE_PASS_TYPE_ID; }
    std::string_view RowFolder() const override { return PassTablePaths::HordeRows; }
    std::string GetBattlePassTitle() override;
    std::string OpeningRestartToast() const override;
    bool ToastWhenExpiredWhileOpen() const override { return false; }
};

}  // namespace cb
