// The panels of the passes whose rows hold a season threshold: the minion, skin, daily and horde
// passes. Each loads its own table, draws its bars from the thresholds, settles an expired season
// each time it is shown, and sells its paid tracks in the store (the horde pass's second track
// for gems). What the four do differently is a handful of hooks below.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_panel_base.h"

namespace engine {
class Button;
}

namespace cb {

template <class Row>
class SeasonPassPanel : public BattlePassPanelBase {
public:
    void ShowPanel() override;
    void CleanupPanel() override;
    // The XP at which a level is reached: 0 up to level 1, the last level's beyond it.
    int32_t GetCumulativeXP(int32_t level) const;
    const std::vector<Row>* Rows() const { return _rows ? &*_rows : nullptr; }

protected:
    // The rows in file order; the panel sorts them.
    virtual std::vector<Row> LoadTableRows() = 0;
    // Whether a showing that restarted the season with rewards says so.
    virtual bool ToastWhenShowingRestarts() const { return true; }
    // Whether the restart while the panel is shown says so.
    virtual bool ToastWhenExpiredWhileShown() const { return false; }
    // The level-part XP label: none, clamped ("MAX" at the end), or the XP above the threshold.
    enum class XpLabel { None, Clamped, Unclamped };
    virtual XpLabel LevelXpLabel() const { return XpLabel::None; }
    // Whether a reward opened for its details opens the item detail popup.
    virtual bool OpensItemDetail() const { return false; }
    virtual void PlayTrackClick();
    virtual std::string PurchaseToastKey() const { return "toast_unlock"; }
    virtual bool PurchaseCallsTrackUnlocked() const { return false; }

    void UpdateLevelProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateOverallProgress(const BattlePassProgressSaveData& progress) override;
    void CreateBattlePassItems() override;
    void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) override;
    void OnUnlockSecondTrackClicked() override;
    void OnUnlockThirdTrackClicked() override;
    void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) override;
    void OnBattlePassLevelUp(const std::string& passTypeId, int32_t level) override;
    void OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex) override;
    void OnBattlePassExpired(const std::string& passTypeId) override;
    engine::Task<> HandleBattlePassExpired() override;

    engine::Task<> HandleExpiredAndShowAsync(engine::CancelToken token);
    void LoadBattlePassData();
    void CalculateCumulativeXPTable();
    void UpdateItemsProgress();
    void ShowItemDetailPopup(ECurrencyType type, int32_t amount);

    std::optional<std::vector<Row>> _rows;
    int32_t _maxLevel = 0;
    std::map<int32_t, int32_t> _cumulativeXPTable;
    bool _hasHandledExpiredOnShow = false;
};

class MinionBattlePassPanel : public SeasonPassPanel<MinionPassDataSO> {
public:
    static constexpr const char* MINION_BATTLE_PASS_TYPE_ID = "MinionBattlePass";
    engine::Ref<engine::UiText> _dailyXPLimitText;
    PASS_PANEL_FIELDS(_dailyXPLimitText)

protected:
    void OnPanelCreated() override;
    std::vector<MinionPassDataSO> LoadTableRows() override;
    std::string GetBattlePassTitle() override;
    void UpdateProgressInfo(const BattlePassProgressSaveData& progress) override;
    XpLabel LevelXpLabel() const override { return XpLabel::Clamped; }
    void PlayTrackClick() override;
    std::string PurchaseToastKey() const override { return "purchase_completed"; }
    bool PurchaseCallsTrackUnlocked() const override { return true; }
    std::string GetRedDotNodeID() override;
    void UpdateRedDotStatusInternal() override;
    void UpdateDailyXPLimitDisplay();
};

class SkinPassPanel : public SeasonPassPanel<SkinBattlePassSO> {
public:
    static constexpr const char* SKIN_BATTLE_PASS_TYPE_ID = "SkinBattlePass";
    engine::Ref<engine::Button> _exchangeShopButton;
    PASS_PANEL_FIELDS(_exchangeShopButton)

    void ShowExchangeShopPopup();

protected:
    void OnPanelCreated() override;
    void SetupButtons() override;
    std::vector<SkinBattlePassSO> LoadTableRows() override;
    std::string GetBattlePassTitle() override;
    XpLabel LevelXpLabel() const override { return XpLabel::Unclamped; }
};

class DailyBattlePassPanel : public SeasonPassPanel<DailyBattlePassSO> {
public:
    static constexpr const char* DAILY_BATTLE_PASS_TYPE_ID = "DailyBattlePass";

protected:
    void OnPanelCreated() override;
    std::vector<DailyBattlePassSO> LoadTableRows() override;
    std::string GetBattlePassTitle() override;
    bool ToastWhenShowingRestarts() const override { return false; }
    bool ToastWhenExpiredWhileShown() const override { return true; }
    bool OpensItemDetail() const override { return true; }
};

class HordeBattlePassPanel : public SeasonPassPanel<HordeBattlePassSO> {
public:
    static constexpr const char* HORDE_BATTLE_PASS_TYPE_ID = "HordeBattlePass";
    static constexpr int32_t kSecondTrackGems = 980;
    // The gem price of the second track, with the text's inline gem.
    static constexpr std::string_view kGemPriceFormat = "<sprite name=Gem> {0}";

    int32_t SecondTrackUnlockCost() const override { return kSecondTrackGems; }

protected:
    void OnPanelCreated() override;
    std::vector<HordeBattlePassSO> LoadTableRows() override;
    std::string GetBattlePassTitle() override;
    bool OpensItemDetail() const override { return true; }
    void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) override;
    void OnUnlockSecondTrackClicked() override;
};

}  // namespace cb
