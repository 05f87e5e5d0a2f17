// A snake's head picture by its enemy id, for a screen that lists the enemies of the duel mode.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class UiImage;
}

namespace cb {

class VanguardEnemyIconSlot : public engine::Component {
public:
    static constexpr std::string_view SnakeStageFolder = "Normal";

    engine::Ref<engine::UiImage> _iconImage;
    FIELDS(_iconImage)

    // Starts loading the enemy's head and returns; a missing enemy or picture keeps the old one.
    void Setup(int32_t enemyId);

private:
    engine::Task<> LoadIconAsync(int32_t enemyId);
};

}  // namespace cb
