// One row of a stage's clear list: the player's place, nickname, attack power, profile icon and
// frame, and the units they fielded, each shown by a unit row with its rank from the cards chosen.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "server/services/stage_records.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ClearListItemComponent : public engine::Component {
public:
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::UiText> _nicknameText;
    engine::Ref<engine::UiText> _attackPowerText;
    engine::Ref<engine::UiImage> _userIconImage;
    engine::Ref<engine::UiImage> _userFrameImage;
    engine::Ref<engine::Node> _unitsContainer;
    engine::TemplateRef _unitStatsDisplayPrefab;
    FIELDS(_rankText, _nicknameText, _attackPowerText, _userIconImage, _userFrameImage, _unitsContainer,
           _unitStatsDisplayPrefab)

    engine::Task<> SetupAsync(ClearListItem item, int rank);

private:
    void OnDestroy() override;
    void ShowProfilePicture(const engine::Ref<engine::UiImage>& image, const std::string& path);
    void ClearUnitRows();

    ClearListItem _clearData;
    std::vector<engine::Ref<engine::Node>> _unitDisplayObjects;
};

}  // namespace cb
