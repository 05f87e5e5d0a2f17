// One row of a minion's battle record: its portrait in the frame of its rarity, its promotion
// stars, its total damage and its damage per second.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct MinionDamageStats;

class MinionStatsDisplayComponent : public engine::Component {
public:
    static constexpr size_t kMinStarImages = 4;

    engine::Ref<engine::UiImage> _minionIcon;
    engine::Ref<engine::UiImage> _rarityBackground;
    engine::Ref<engine::UiText> _totalDamageText;
    engine::Ref<engine::UiText> _dpsText;
    std::vector<engine::Ref<engine::UiImage>> _starImages;
    std::string _starFillSprite;
    std::string _starEmptySprite;
    FIELDS(_minionIcon, _rarityBackground, _totalDamageText, _dpsText, _starImages, _starFillSprite,
           _starEmptySprite)

    // Without the minion service the row stays as its template left it.
    void Setup(int32_t minionId, std::shared_ptr<MinionDamageStats> stats);

private:
    void RefreshIcon();
    void RefreshRarity();
    void RefreshStars();
    void RefreshDamage();

    int32_t _minionId = 0;
    std::shared_ptr<MinionDamageStats> _stats;
};

}  // namespace cb
