// While a node tree is deep-copied, handles copied along with it that point into the source tree
// are retargeted to the matching copies, so a copied enemy's Ref to its own barrel names the new
// barrel. Node::Clone opens the scope; nothing else needs to.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Object;
class RefBase;

class CloneScope {
public:
    // `sources` are every object of the tree being copied; nesting is not supported.
    explicit CloneScope(std::vector<const Object*> sources);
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
    std::unordered_map<const Object*, Object*> copies_;
    std::vector<RefBase*> pending_;
    bool finished_ = false;
};

}  // namespace engine
