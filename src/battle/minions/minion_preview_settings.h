// How the lobby's preview shows one minion: every minion's battle template carries one record.
#pragma once
#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace cb {

struct MinionPreviewSettings {
    float _previewScale = 1.5f;
    engine::Vec2 _previewOffset;  // local position given to the preview image
    float _cameraDistance = 5;
    float _cameraSize = 0.33f;  // base orthographic size
    FIELDS(_previewScale, _previewOffset, _cameraDistance, _cameraSize)
};

}  // namespace cb
