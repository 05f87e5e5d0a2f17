// The RevoruzeDazer conveyor: seven boxes on a closed track of eight positions, four along the top
// running left to right and three along the bottom running right to left. The box at the bottom
// action position shows the current row and the boxes behind it the rows that follow. An advance
// slides every box one position on; the box that leaves at the bottom end jumps, hidden, to the
// start of the top row and takes the next row. Rows are known by sheet index only, through the two
// callbacks the screen hands it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/data/table_converters.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "events/revoruze_dazer/revoruze_dazer_records.h"

namespace engine {
class Tween;
}  // namespace engine

namespace cb {

class RevoruzeDazerSlotItemUI;

class RevoruzeDazerConveyorController : public engine::Component {
public:
    using DataProvider = std::function<const RevoruzeDazerTableDataData*(int32_t)>;
    using NextSheetIndexProvider = std::function<int32_t(int32_t)>;

    static constexpr int32_t SLOT_COUNT = 7, TRACK_POS_COUNT = 8, TOP_SLOT_COUNT = 4, BOTTOM_SLOT_COUNT = 3;
    static constexpr int32_t POS_TOP_MASK_OUT = 0, POS_TOP_LEFT = 1, POS_TOP_MID = 2, POS_CORNER_TOP = 3,
                             POS_CORNER_BOTTOM = 4, POS_BOTTOM_ACTION = 5, POS_BOTTOM_DUMMY = 6,
                             POS_BOTTOM_MASK_OUT = 7;

    std::vector<engine::Ref<RevoruzeDazerSlotItemUI>> _slots;
    float _slideDuration = 1;
    FIELDS(_slots, _slideDuration)

    // Measures the track from the boxes' places and fills it with the start row at the action position.
    void Initialize(DataProvider dataProvider, NextSheetIndexProvider nextSheetIndexProvider,
                    int32_t startSheetIdx);
    // Moves every box one position on; done when the move has ended or was cut off.
    engine::Task<> AdvanceAsync(bool skipAnimation);
    void MarkClaimedAt(int32_t sheetIdx);
    engine::Task<> PlayClaimAnimationAtAsync(int32_t sheetIdx, bool skipAnimation);
    int32_t GetNextActionSheetIdx() const;
    int32_t GetSheetIdxAtPos(EConveyorSeqPos seqPos) const;
    // A new band enters at the hidden top position.
    void RebindOffscreenContainers(int32_t newFirstSheetIdx);
    // The positions from startPos up to the hidden top show the new band from its entry row on.
    void OverrideNewSequenceFromPos(EConveyorSeqPos startPos, int32_t newFirstSheetIdx);

    // The track position an EConveyorSeqPos names, or -1.
    static int32_t TrackPositionOf(EConveyorSeqPos seqPos);
    bool IsMeasured() const { return _measured; }

private:
    void OnDisable() override;
    bool HasAllSlots() const;
    bool MeasureTrack();
    int32_t SlotAtPos(int32_t pos) const;
    int32_t NextOf(int32_t sheetIdx) const;
    void BindSlot(int32_t slot, int32_t sheetIdx, bool claimed);
    void ApplyDrawOrder();
    void ApplyActionFlags();
    void HideTopCells();
    void KillTweens();

    DataProvider _dataProvider;
    NextSheetIndexProvider _nextSheetIndexProvider;
    std::array<int32_t, SLOT_COUNT> _slotSheetIndices{};
    std::array<int32_t, SLOT_COUNT> _slotToPos{};
    std::array<engine::Vec2, TRACK_POS_COUNT> _posCoords{};
    bool _measured = false;
    std::vector<engine::Ref<engine::Tween>> _tweens;
};

}  // namespace cb
