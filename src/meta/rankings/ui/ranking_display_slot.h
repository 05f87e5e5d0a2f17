// One row of the stage ranking, and the base of the ranking rows of other modes: the player's
// profile icon and frame, the medal of ranks 1 to 3, the name in the membership's colour, the best
// cleared stage and the rank. A tap opens the player's profile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"
#include "server/services/ranking_records.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RankingDisplaySlot : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileFrameImage;
    engine::Ref<engine::UiImage> _topRankingImage;
    std::vector<std::string> _topRankingSprites;  // entry r-1 is the medal of rank r
    engine::Ref<engine::UiText> _userName;
    engine::Ref<engine::UiText> _maxClearStage;
    engine::Ref<engine::UiText> _rankingText;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName,
           _maxClearStage, _rankingText)

    void Init(const RankingItem& rankingItem);
    void SetTopRankingImage(int32_t rank);
    // Fire and forget; a row filled again meanwhile keeps the picture of its new entry.
    engine::Task<> LoadProfileIconAsync(int32_t iconIndex);
    engine::Task<> LoadProfileFrameAsync(int32_t frameIndex);

    // The press too, so that the scroll view around the row does not take it.
    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;

    const std::optional<RankingItem>& CurrentItem() const { return _currentRankingItem; }

protected:
    // The cleared stage's number within its ladder (2015 reads "15").
    virtual void LoadStageInfo(int32_t stageID);
    virtual void OpenUserDetailPopup();

    std::optional<RankingItem> _currentRankingItem;

private:
    uint32_t _showing = 0;  // counts the fillings, so that a late picture load can tell it is stale
};

}  // namespace cb
