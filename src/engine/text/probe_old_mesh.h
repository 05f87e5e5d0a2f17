// Measuring aid, never for main: the text mesh's old form (a buffer a batch, a spare list), built
// beside the new at each rebuild, a coin picking which goes first and is timed.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/text/text_mesh.h"

namespace engine {

struct OldTextBatch {
    int page = 0;
    bool outlines = false;
    std::vector<Vertex> vertices;
};

struct OldTextMesh {
    std::vector<OldTextBatch> batches;
    bool keepsQuads = false;
    std::vector<QuadSource> quads;
    std::vector<InlineSprite> sprites;
    float spriteAlpha = 1;
    std::vector<OldTextBatch> spareBatches;
};

// Rebuilds both, the coin's pick first, and counts the first one's ticks on its side.
void ProbeRebuildBoth(TextMesh& mesh, OldTextMesh& old, const TextLayout& layout, const TextLook& look,
                      FontLibrary& fonts, float pixelsPerUnit);
void ProbeSay();

}  // namespace engine
