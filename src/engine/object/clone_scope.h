// While a node tree is deep-copied, handles copied along with it that point into the source tree
// are retargeted to the matching copies, so a copied enemy's Ref to its own barrel names the new
// barrel. Node::Clone opens the scope; nothing else needs to.
#pragma once
#include <span>
#include <utility>
#include <vector>

#include "engine/values/scratch_list.h"

namespace engine {

class Object;
class RefBase;

class CloneScope {
public:
    // `sources` are every object of the tree being copied; nesting is not supported.
    explicit CloneScope(std::span<const Object* const> sources);
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;
    ~CloneScope();

    void Map(const Object* source, Object* copy);
    // Points every recorded handle at the copy of its target; called once all copies exist.
    void Finish();

    static CloneScope* Current();
    void Record(RefBase* ref);
    void Forget(RefBase* ref);

private:
    using Copy = std::pair<const Object*, Object*>;
    std::vector<Copy>::iterator LowerBound(const Object* source);
    // The copy's place of a source of the tree, or null for an object outside it.
    Copy* Find(const Object* source);

    // Every source with its copy, ordered by the source's address. The lists are borrowed: a pool
    // that makes a new object in a busy frame copies a tree of tens of objects.
    ScratchList<Copy> copies_;
    ScratchList<RefBase*> pending_;
    bool finished_ = false;
};

}  // namespace engine
