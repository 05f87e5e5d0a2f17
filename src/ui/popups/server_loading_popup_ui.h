// The overlay that asks the player to wait while a request or a save is in flight: a turning
// indicator and a short message above everything. The delayed form opens it at once (it takes
// touches) but shows it only when the wait outlasts its delay. In the title scene it stays unseen.
// There is no counting: one Hide closes it however many Shows came before.
#pragma once
#include <optional>
#include <string>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Node;
class Tween;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class ServerLoadingPopupUI : public UIBase {
public:
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::Node> _loadingIndicator;
    engine::Ref<engine::UiGroup> _canvasGroup;
    float _rotationDuration = 1;
    FIELDS(_messageText, _loadingIndicator, _canvasGroup, _rotationDuration)

    static constexpr float kDefaultDelaySeconds = 5;

    static ServerLoadingPopupUI* Show(const std::string& message = {});
    static ServerLoadingPopupUI* ShowWithDelayedVisibility(const std::string& message, float delaySeconds);
    static void Hide();

    void SetMessage(const std::string& message);
    void SetAlpha(float alpha);
    void CancelDelayedVisibility();
    const std::string& BaseMessage() const { return _baseMessage; }
    float Alpha() const;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void StartRotation();
    void StopWaiting();
    void ApplySceneVisibility();
    void EnterDelayedVisibility(float delaySeconds);
    engine::Task<> RevealAfterAsync(float delaySeconds, engine::CancelToken token);

    std::string _baseMessage;
    engine::Ref<engine::Tween> _rotationTween;
    bool _isDelayedMode = false;
    engine::Fresh<std::optional<engine::CancelSource>> _delayedVisibilityCts;
};

}  // namespace cb
