// The HUD's line of how much of the stage's snakes is destroyed, in percent.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace cb {

class StageManager;
struct SnakePercentageEventData;

class ProgressUI : public engine::Component {
public:
    engine::Ref<engine::UiText> progressText;
    FIELDS(progressText)

    // "{0} : {1:0}%" of the prefix and the destroyed share (100 minus the snakes' percentage left).
    static std::string FormatProgress(const std::string& prefix, float remainingPercentage);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleSnakePercentageChanged(const SnakePercentageEventData& data);
    void Show(float remainingPercentage);

    std::string _prefixLocalize;
    engine::Ref<StageManager> _stageManager;
    bool _subscribed = false;
};

}  // namespace cb
