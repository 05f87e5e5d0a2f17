// A canvas: the root of a tree of widgets drawn over the world in canvas units (1440 x 3040, y up).
// Several may be live; they draw by sort order, lowest first, and take touches from the front
// (highest) back. Its node's rectangle is the whole canvas.
#pragma once
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;

    // Live canvases, back to front: by sort order, then by when they woke.
    static std::vector<Canvas*> All();
    // The same into a list the caller has (a ScratchList for the frame's passes over the canvases).
    static void All(std::vector<Canvas*>& out);

    template <typename V>
    void VisitFields(V&& visit) {
        visit("sortOrder", sortOrder);
    }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint64_t sequence_ = 0;
};

}  // namespace engine
