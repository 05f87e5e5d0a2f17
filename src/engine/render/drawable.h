// Base of every component that draws: where it sorts (a named sorting layer and an order in it),
// and its part in a camera's pass. Live drawables are drawn by every camera whose culling mask
// holds their node's layer, unless a canvas has claimed them to draw in its own pass.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/render/draw_types.h"
#include "engine/scene/component.h"

namespace engine {

class DrawList;
class SortingGroup;

// A named sorting layer's rank, looked up again only when the name or the list of layers changes.
class LayerRank {
public:
    int16_t Of(const std::string& name) const;

private:
    mutable std::string name_;
    mutable uint32_t layers_ = 0;  // the layers' version it was ranked at; 0: never
    mutable int16_t rank_ = 0;
};

class Drawable : public Component {
public:
    std::string sortingLayer;  // empty: "Default"
    int order = 0;
    // Drawn in colour by a camera that greys its picture (Camera::greyBlend).
    bool keepsColour = false;

    SortKey Key() const;
    // A canvas that draws this itself claims it; cameras then leave it out.
    void SetClaimed(bool claimed) { claimed_ = claimed; }
    bool Claimed() const { return claimed_; }

    // Adds this drawable to a pass, inside the sort group of its nearest SortingGroup.
    void SubmitTo(DrawList& list);

    FIELDS(sortingLayer, order)

protected:
    // Culls itself against the pass and writes its triangles.
    virtual void Submit(DrawList& list) = 0;

private:
    friend class Graphics;  // keeps graphicsSlot_
    void OnEnable() final;
    void OnDisable() final;

    // Where Graphics holds this while it is live, so that it is let go without a search.
    size_t graphicsSlot_ = 0;
    // The nearest SortingGroup above, found again only when this node or an ancestor is attached
    // anew or a group comes, starts or stops (other nodes coming and going, as they do every frame
    // of a battle, leave it standing); a copy finds its own.
    struct GroupCache {
        Ref<SortingGroup> group;
        bool found = false;
        uint64_t ancestry = 0, groups = 0;  // the versions it was found at; 0: never
        GroupCache() = default;
        GroupCache(const GroupCache&) {}
        GroupCache& operator=(const GroupCache&) {
            group = {};
            found = false;
            ancestry = groups = 0;
            return *this;
        }
    };
    SortingGroup* NearestGroup();
    GroupCache groupCache_;
    LayerRank rank_;
    bool claimed_ = false;
};

// Draws everything under its node as one drawable at its own layer and order, so the parts of a
// character stay together between other things.
class SortingGroup : public Component {
public:
    std::string sortingLayer;
    int order = 0;

    SortKey Key() const;

    FIELDS(sortingLayer, order)

private:
    LayerRank rank_;
    // Each tells the drawables below that their group may have changed; one added turned off is
    // still the nearest group, found when it wakes.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
