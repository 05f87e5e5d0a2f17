#include "meta/minions/minion_preview_renderer.h"

#include "core/managers/unbuilt.h"

namespace cb {

void MinionPreviewRenderer::ShowPreview(int32_t) { UNBUILT("minion previews"); }

}  // namespace cb
