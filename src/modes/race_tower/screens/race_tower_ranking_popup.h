// The race tower's ranking popup: a tab a race, and three panels for the chosen tower (its server
// ranking, the weekly buff of each rank band, and the prizes of floors someone has reached). It
// opens on the prizes when one waits to be claimed. Also the announcement of the rank buffs that
// the weekly rank check has just granted, one buff a tap.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RaceTowerBuffInfoComponent;
class RaceTowerManager;
class RaceTowerRankingPanel;
class RaceTowerRankRewardPanel;
class RaceTowerServerPrizePanel;
struct RaceTowerBuffDataSO;

CB_ENUM(ERaceTowerRankTab, int32_t, Ranking = 0, RankReward = 1, ServerPrize = 2)

class RaceTowerRankingPopup : public UIBase {
public:
    using ERaceTowerRankTab = ::cb::ERaceTowerRankTab;

    engine::Ref<engine::Button> _closeButton, _backgroundClose;
    engine::Ref<engine::Button> _rankingTabButton, _rankRewardTabButton, _serverPrizeTabButton;
    engine::Ref<engine::Node> _rankingTabDim, _rankRewardTabDim, serverPrizeTabDim;
    engine::Ref<RaceTowerRankingPanel> _rankingPanel;
    engine::Ref<RaceTowerRankRewardPanel> _rankRewardPanel;
    engine::Ref<RaceTowerServerPrizePanel> _serverPrizePanel;
    std::vector<engine::Ref<engine::Button>> _raceTabButtons;
    std::vector<engine::Ref<engine::UiImage>> _raceTabImages;
    std::string _selectedRaceSprite, _unselectedRaceSprite;
    FIELDS(_closeButton, _backgroundClose, _rankingTabButton, _rankRewardTabButton, _serverPrizeTabButton,
           _rankingTabDim, _rankRewardTabDim, serverPrizeTabDim, _rankingPanel, _rankRewardPanel,
           _serverPrizePanel, _raceTabButtons, _raceTabImages, _selectedRaceSprite, _unselectedRaceSprite)

    void ShowTab(ERaceTowerRankTab tab, EUnitRaceType race = EUnitRaceType::None);
    void OnRaceTabClicked(EUnitRaceType race);
    void OnClickClose();
    void LoadCurrentTabAsync(EUnitRaceType race);
    void RefreshRaceTabVisuals();
    void RegisterRaceTabRedDots();
    void SetupRaceTabs();
    ERaceTowerRankTab CurrentTab() const { return _currentTab; }
    EUnitRaceType CurrentRaceType() const { return _currentRaceType; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    engine::Ref<RaceTowerManager> _manager;
    EUnitRaceType _currentRaceType = EUnitRaceType::Human;
    ERaceTowerRankTab _currentTab = ERaceTowerRankTab::Ranking;
};

class RaceTowerRankRewardPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _title;
    engine::Ref<engine::Button> _backGroundCloseButton;
    engine::Ref<RaceTowerBuffInfoComponent> _raceTowerBuffInfoComponent;
    engine::Ref<engine::Node> _VFX;
    FIELDS(_title, _backGroundCloseButton, _raceTowerBuffInfoComponent, _VFX)

    void ShowNextBuff();
    void OnBackgroundClicked();
    size_t QueuedCount() const { return _buffQueue.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;

    std::deque<std::pair<const RaceTowerBuffDataSO*, int32_t>> _buffQueue;
};

}  // namespace cb
