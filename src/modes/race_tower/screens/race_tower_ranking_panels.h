// The panels of the race tower's ranking popup: the tower's server ranking (podium, list, own row),
// the weekly buff that each rank band earns, and the prizes of floors that someone has reached.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/race_tower/race_tower_tables.h"
#include "server/services/race_tower_records.h"
#include "server/services/ranking_records.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class CurrencyManager;
class ItemDisplayComponent;
class LoopGridView;
class LoopGridViewItem;
class RaceTowerBuffIcon;
class RaceTowerManager;
class RankingDisplaySlot;
class ServerManager;

// Fed by ServerManager: LoadAsync starts a fetch for one race, and ApplyData takes a reply by
// pointer, so it can be handed none, while FillOwnRow takes a reference and can run only once
// there is a reply.
class RaceTowerRankingPanel : public engine::Component {
public:
    static constexpr const char* kRowTemplate = "RankingDisplaySlot";

    engine::Ref<BaseTopRankSlot> _top1Slot, _top2Slot, _top3Slot;
    engine::Ref<LoopGridView> _loopGridView;
    engine::Ref<engine::Node> _loadingOverlay;
    engine::Ref<RankingDisplaySlot> _myRankingSlot;
    FIELDS(_top1Slot, _top2Slot, _top3Slot, _loopGridView, _loadingOverlay, _myRankingSlot)

    // The stage board's row made from a tower entry; the attack is not carried over.
    static RankingItem ToRankingItem(const RaceTowerRankingItem& entry);

    void Initialize(engine::Ref<ServerManager> server) { _serverManager = std::move(server); }
    // The popup starts this with Forget and does not wait for it. A tap on another race or tab can
    // therefore start a further load while this one is still under way.
    engine::Task<> LoadAsync(EUnitRaceType race);
    void ApplyData(const RaceTowerRankResponse* reply);
    void Cleanup();
    // A reference to the panel's own list, not a copy: a later change to the list shows through it
    // and invalidates iterators taken from it.
    const std::vector<RaceTowerRankingItem>& Rows() const { return _rankingItems; }

private:
    void ClearDisplay();
    void FillPodium();
    void FillOwnRow(const RaceTowerRankResponse& reply);
    void FillGrid();
    LoopGridViewItem* ItemAt(LoopGridView& grid, int index);

    engine::Ref<ServerManager> _serverManager;
    std::vector<RaceTowerRankingItem> _rankingItems;
    // Holds at most one reply per race, by value. A pointer to an entry stays good while other
    // races are added, but not once its own entry is erased or the map is cleared. Look up with
    // find, since operator[] would add a default reply for a race that has none.
    std::map<EUnitRaceType, RaceTowerRankResponse> _cache;
    bool _isGridViewInited = false;
};

class RaceTowerRankRewardSlot : public engine::Component {
public:
    // Ranks 1 to 3 are the ones with a medal. By the index rule of _topRankSprites, rank 3 takes
    // entry 2, so three sprites cover them.
    static constexpr int32_t TopRankCount = 3;

    engine::Ref<engine::UiText> _rankRangeText, _buffNameText, _buffDescText;
    engine::Ref<RaceTowerBuffIcon> _buffIconImage;
    engine::Ref<engine::UiImage> _rankBadgeImage;
    std::vector<std::string> _topRankSprites;  // entry r-1 is the medal of rank r
    FIELDS(_rankRangeText, _buffNameText, _buffDescText, _buffIconImage, _rankBadgeImage, _topRankSprites)

    void Setup(const RaceTowerRankRewardDataSO& row, const RaceTowerBuffDataSO& buff);
    static std::string FormatRankRange(int32_t start, int32_t end);
};

// Unlike its two sibling panels it is given no ServerManager, and Build is a plain call, not a
// task: the popup runs it to the end before going on.
class RaceTowerRankRewardPanel : public engine::Component {
public:
    static constexpr const char* kSlotTemplate = "RaceTowerRankRewardSlot";

    engine::Ref<engine::Node> _listRoot, _loadingOverlay;
    // Signed, while TakeSlot and the pool's size count in size_t: a negative value compared with
    // them would turn into a huge one.
    int32_t _poolSize = 10;
    FIELDS(_listRoot, _loadingOverlay, _poolSize)

    void Initialize(engine::Ref<RaceTowerManager> manager);
    void Build(EUnitRaceType race);
    void HideAll();
    void Cleanup();
    const std::vector<engine::Ref<RaceTowerRankRewardSlot>>& Pool() const { return _pool; }

private:
    RaceTowerRankRewardSlot* TakeSlot(size_t index);

    engine::Ref<RaceTowerManager> _manager;
    std::vector<engine::Ref<RaceTowerRankRewardSlot>> _pool;
    // None is free to mark that no race has been built yet, because the popup turns a None race
    // into a real one before it calls Build.
    EUnitRaceType _builtRaceType = EUnitRaceType::None;
};

class RaceTowerServerPrizeSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _stageText, _nameText;
    engine::Ref<engine::UiImage> _profileFrameImage, _profileIconImage;
    engine::Ref<ItemDisplayComponent> _rewardItem;
    engine::Ref<engine::Node> _claimedObject, _vfxObject;
    FIELDS(_stageText, _nameText, _profileFrameImage, _profileIconImage, _rewardItem, _claimedObject,
           _vfxObject)

    void Setup(const RaceTowerServerPriceDataSO& row, const RaceTowerServerPrizeItem* achiever, bool claimed,
               std::function<void()> onClaim);
    // Takes no argument, so which prize is claimed depends on the callback that Setup was last
    // given.
    void OnClickClaim();

private:
    void OnDestroy() override;
    void ShowAchiever(const RaceTowerServerPrizeItem* achiever);

    // Kept after Setup returns, so whatever the callback captures must live as long as the slot
    // holds it. Calling an empty std::function throws, so test it first.
    std::function<void()> _onClaim;
};

class RaceTowerServerPrizePanel : public engine::Component {
public:
    static constexpr const char* kSlotTemplate = "RaceTowerServerPrizeSlot";

    engine::Ref<engine::Node> _listRoot, _loadingOverlay;
    int32_t _poolSize = 10;
    FIELDS(_listRoot, _loadingOverlay, _poolSize)

    void Initialize(engine::Ref<ServerManager> server, engine::Ref<RaceTowerManager> manager,
                    engine::Ref<CurrencyManager> wallet);
    engine::Task<> LoadAsync(EUnitRaceType race);
    void BuildSlots();
    void ClaimAllServerPrizes();
    // Const, so asking whether a prize can be claimed leaves the panel and its cache as they were.
    bool CanClaimServerPrize(const RaceTowerServerPriceDataSO& row) const;
    void Cleanup();
    // The cached reply of a race: none before a fetch, null content for a failed one.
    void SetCachedReplyForTests(EUnitRaceType race, std::optional<RaceTowerServerPrizeResponse> reply);

private:
    RaceTowerServerPrizeSlot* TakeSlot(size_t index);
    void HideSlots();
    // With no race parameter, the answer depends on _currentRaceType. A race without an entry and
    // a race whose fetch failed can both come back only as null; a caller that must tell them
    // apart has to look in _cache.
    const RaceTowerServerPrizeResponse* CachedReply() const;

    engine::Ref<ServerManager> _serverManager;
    engine::Ref<RaceTowerManager> _manager;
    engine::Ref<CurrencyManager> _currencyManager;
    EUnitRaceType _currentRaceType = EUnitRaceType::Human;
    std::vector<engine::Ref<RaceTowerServerPrizeSlot>> _pool;
    // Here too operator[] is a trap: for a race not yet fetched it would insert an empty optional,
    // which reads as a failed fetch.
    std::map<EUnitRaceType, std::optional<RaceTowerServerPrizeResponse>> _cache;
};

}  // namespace cb
