// One bunker skill in the bunker screen's list: its level, its description with the current value
// and an upgrade button, in a locked or a learned look. The button only reports the press.
#pragma once
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkillManager;
class RedDotComponent;
enum class EBunkerSkillType : int32_t;

class BunkerSkillItemUI : public engine::Component {
public:
    using ClickCallback = std::function<void(EBunkerSkillType)>;

    engine::Ref<engine::UiText> _skillLevelText, _skillDescriptionText;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::UiText> _upgradeButtonText;
    engine::Ref<RedDotComponent> _upgradeButtonRedDot;
    engine::Ref<engine::Node> _lockedGroup, _unlockedGroup;
    FIELDS(_skillLevelText, _skillDescriptionText, _upgradeButton, _upgradeButtonText, _upgradeButtonRedDot,
           _lockedGroup, _unlockedGroup)

    void Initialize(EBunkerSkillType skill, ClickCallback onClick);
    void RefreshUI();
    static std::string BadgeNode(EBunkerSkillType skill);

private:
    void Awake() override;
    void OnPressed();

    EBunkerSkillType _skillType{};
    ClickCallback _onClickCallback;
    engine::Ref<BunkerSkillManager> _bunkerSkillManager;
};

}  // namespace cb
