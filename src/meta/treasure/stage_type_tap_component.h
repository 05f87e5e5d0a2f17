// The pair of tabs that switches between normal and elite stages. The elite tab stays locked until
// the content gate opens elite stages; each tab carries the badge of its type's unclaimed boxes.
// Changes are announced through one notice shared by every instance, so two screens that each
// carry the tabs hear each other.
#pragma once
#include "battle/flow/battle_types.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
struct PlayerLevelChangedData;

class StageTypeTapComponent : public engine::Component {
public:
    static constexpr engine::Color SELECTED_COLOR{1, 1, 1, 1};
    static constexpr engine::Color UNSELECTED_COLOR{0.5f, 0.5f, 0.5f, 1};
    static constexpr float kLockedToastSeconds = 0.1f;
    static constexpr std::string_view kNormalBoxRedDot = "Lobby.TreasureBox.Normal";
    static constexpr std::string_view kEliteBoxRedDot = "Lobby.TreasureBox.Elite";

    engine::Ref<engine::Button> _normalButton, _eliteButton;
    engine::Ref<engine::UiImage> _normalIcon, _eliteIcon;
    engine::Ref<engine::Node> _normalIndicator, _eliteIndicator;
    engine::Ref<engine::UiText> _normalLabel, _eliteLabel;
    engine::Ref<RedDotComponent> _normalRedDot, _eliteRedDot;
    engine::Ref<engine::Node> _eliteSelectedDecoration;
    engine::Ref<engine::Node> _eliteLockImage;
    engine::Ref<engine::Button> _eliteLockButton;
    FIELDS(_normalButton, _eliteButton, _normalIcon, _eliteIcon, _normalIndicator, _eliteIndicator,
           _normalLabel, _eliteLabel, _normalRedDot, _eliteRedDot, _eliteSelectedDecoration, _eliteLockImage,
           _eliteLockButton)

    // Shared by every instance.
    static engine::Signal<EStageType>& OnStageTypeChanged();

    // From code: no lock and no same-type check; the notice is raised every time.
    void SelectTab(EStageType stageType);
    // As if the player pressed the elite tab.
    void InvokeEliteButton() { OnTabPressed(EStageType::Elite); }
    EStageType GetCurrentSelectedType() const { return _selectedType; }

private:
    void Start() override;
    void OnDestroy() override;

    void OnTabPressed(EStageType stageType);
    void OnNormalPressed() { OnTabPressed(EStageType::Normal); }
    void OnElitePressed() { OnTabPressed(EStageType::Elite); }
    void ShowLockedNotice();
    void UpdateEliteLock();
    void OnPlayerLevelChanged(const PlayerLevelChangedData&) { UpdateEliteLock(); }
    static bool IsEliteOpen();
    void BindRedDot(engine::Ref<RedDotComponent>& dot, engine::Ref<engine::Button>& button,
                    std::string_view nodeId);
    void SetTabLook(bool normalSelected);

    EStageType _selectedType = EStageType::Normal;
};

}  // namespace cb
