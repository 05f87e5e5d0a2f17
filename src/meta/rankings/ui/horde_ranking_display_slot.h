// One row of a horde ranking, and the player's own row under it: icon and frame, the medal of
// ranks 1 to 3, the name in the membership's colour, the season score and the rank. A row of the
// recycling grid; a tap opens the player's profile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"
#include "server/services/ranking_records.h"
#include "ui/framework/loop_grid_view_item.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HordeRankingDisplaySlot : public LoopGridViewItem, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileFrameImage;
    engine::Ref<engine::UiImage> _topRankingImage;
    std::vector<std::string> _topRankingSprites;
    engine::Ref<engine::UiText> _userName;
    engine::Ref<engine::UiText> _maxScore;
    engine::Ref<engine::UiText> _rankingText;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName, _maxScore,
           _rankingText)

    void Init(const HordeRankingItem& item);

    // The press too, so that the grid's scroll view does not take it.
    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;

    // The profile popup's row: the id, name, icon, frame, rank, attack and membership.
    static RankingItem ConvertToRankingItem(const HordeRankingItem& item);
    const std::optional<HordeRankingItem>& CurrentData() const { return _currentData; }

private:
    engine::Task<> LoadProfileIconAsync(uint32_t showing, int32_t iconIndex);
    engine::Task<> LoadProfileFrameAsync(uint32_t showing, int32_t frameIndex);

    std::optional<HordeRankingItem> _currentData;
    uint32_t _showing = 0;  // a pooled row filled again drops the pictures of its earlier entry
};

}  // namespace cb
