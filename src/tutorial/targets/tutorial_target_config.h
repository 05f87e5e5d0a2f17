// The fixed settings of every tutorial target: where the default search finds its button, the
// finger's animation distance, and whether a tap skips the generic press of the button.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/events/tutorial_step.h"

namespace cb {

struct TutorialTargetConfig {
    ETutorialTarget target = ETutorialTarget::None;
    std::string buttonPath;
    std::vector<std::string> alternativePaths;
    float animationDistance = 30;
    // Reserved for the target's analytics; nothing sends it.
    std::string firebaseEventName;
    bool requiresSpecialHandling = false;
};

class TutorialNavigationConfig {
public:
    // The target's settings; none for None and values outside the targets.
    static std::optional<TutorialTargetConfig> GetConfig(ETutorialTarget target);

private:
    static const std::map<ETutorialTarget, TutorialTargetConfig>& Configs();
};

}  // namespace cb
