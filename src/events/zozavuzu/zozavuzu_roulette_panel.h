// The Zozavuzu board inside the hub page: the level group's slots on a fixed set of cells, the
// jackpot on its own display, and a spin animated by a light that runs over the open cells, fastest
// early on, and slows onto the winner. The rules are the manager's.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/kit/target_display_component.h"
#include "events/zozavuzu/zozavuzu_records.h"

namespace engine {
class Node;
}

namespace cb {

class ItemDisplayComponent;
class ZozavuzuManager;
struct JackpotTableData;

class ZozavuzuSlotItemUI : public engine::Component {
public:
    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Node> _highlightVFX, _winVFX, _dimOverlay;
    FIELDS(_itemDisplay, _highlightVFX, _winVFX, _dimOverlay)

    void Setup(const JackpotTableData& row, bool isClaimed);
    void SetHighlight(bool on);
    void SetWinEffect(bool on);
    void SetClaimed(bool on);
    int32_t DataIndex() const { return _dataIndex; }

private:
    int32_t _dataIndex = -1;
};

// The jackpot's display, with a glow after a jackpot win and the chase light when it takes part.
class ZozavuzuTargetDisplayComponent : public TargetDisplayComponent {
public:
    engine::Ref<engine::Node> _targetEffect, _rouletteHighlightEffect;
    FIELDS(_heroSkinRoot, _heroSkinDisplay, _unitSkinRoot, _unitSkinImage, _minionPreviewRoot,
           _minionPreviewRenderer, _relicIconRoot, _relicIcon, _itemDisplay, _currencyRoot, _cycleInterval,
           _tweenDuration, _displayButton, _targetEffect, _rouletteHighlightEffect)

    void PlayTargetEffect();
    void StopTargetEffect();
    void PlayRouletteHighlight();
    void StopRouletteHighlight();
};

// Who takes part in one animated spin: the open cells in board order, then the jackpot's display
// when it is off the board; the light's steps are the kit's chase schedule over them.
struct ZozavuzuChaseCells {
    std::vector<int32_t> activeCells;  // board positions of the open cells
    int32_t displayPosition = -1;      // the display's position, -1 when it does not take part
    int32_t count = 0;
    int32_t winningPosition = -1;
};

class ZozavuzuRoulettePanel : public engine::Component {
public:
    engine::Ref<engine::Node> _contentRoot;
    std::vector<engine::Ref<ZozavuzuSlotItemUI>> _slots;
    engine::Ref<ZozavuzuTargetDisplayComponent> _targetItemDisplay;
    float _initialInterval = 0.05f;
    float _finalInterval = 0.4f;
    int32_t _minCycles = 3, _maxCycles = 4;
    float _minDuration = 3, _maxDuration = 4;
    FIELDS(_contentRoot, _slots, _targetItemDisplay, _initialInterval, _finalInterval, _minCycles, _maxCycles,
           _minDuration, _maxDuration)

    engine::Signal<const ZozavuzuSpinResult&> OnSpinCompleted;
    engine::Signal<> OnSpinStateChanged;

    void Initialize(ZozavuzuManager* manager);
    void SetContentVisible(bool visible);
    void SetupAfterPrepare();
    void TriggerSpin();
    void CancelAnimation() { _animCts.Cancel(); }
    void OnHide();
    bool IsSpinning() const { return _isSpinning; }

private:
    void OnDestroy() override;
    void InitializeSlots();
    void RefreshSlotStates();
    void SetupTargetItemDisplay();
    void SetTargetItemDisplay(ECurrencyType rewardType, const JackpotTableData* target);
    engine::Task<> SpinAsync();
    engine::Task<> PlayRouletteAnimation(int32_t winningIndex, std::set<int32_t> preSpinClaimed,
                                         bool includeTargetDisplay, engine::CancelToken token);
    void LightAt(const ZozavuzuChaseCells& cells, int32_t position, bool on);
    void StopAllLights();
    void FinishSpin(const ZozavuzuSpinResult& result);
    ZozavuzuSlotItemUI* CellShowing(int32_t index) const;

    engine::Ref<ZozavuzuManager> _manager;
    bool _isSpinning = false;
    bool _suppressStateRefresh = false;
    bool _silentFinish = false;
    engine::CancelSource _animCts;
    std::vector<ECurrencyType> _cycleTargets;  // the display's skin cycle, kept while it runs
};

}  // namespace cb
