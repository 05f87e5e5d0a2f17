// The stat line of a profile frame, shared by the profile popup and the frame detail: "frame
// effect" texts with the frame's value written with at most two decimals.
#pragma once
#include <string>

#include "core/data/profile_catalogue.h"
#include "core/text/localization_manager.h"
#include "engine/values/composite_format.h"

namespace cb {

// The text key of a frame's stat; none for a frame without one.
inline const char* FrameEffectKey(EFrameParameter parameter) {
    switch (parameter) {
        case EFrameParameter::ATK:
            return "frame_effect_1";
        case EFrameParameter::finalATK:
            return "frame_effect_2";
        case EFrameParameter::finalATK_event:
            return "frame_effect_2_event";
        default:
            return nullptr;
    }
}

// Empty for a frame without a stat.
inline std::string FrameEffectText(EFrameParameter parameter, float value) {
    const char* key = FrameEffectKey(parameter);
    if (!key) return {};
    return LocalizationManager::GetLocalizedTextFormat(key, engine::Compose("{0:0.##}", value));
}

}  // namespace cb
