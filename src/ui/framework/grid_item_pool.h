// The views of one item template of a recycling grid. Views given back during an update stay
// active until the update ends, so a view taken again in the same update keeps its state, and the
// one that last showed the wanted index is preferred.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"

namespace engine {
class Node;
}

namespace cb {

class LoopGridViewItem;

class GridItemPool {
public:
    GridItemPool(engine::Node* prefab, engine::Node* itemParent, int initCreateCount);

    LoopGridViewItem* GetItem(int wantedIndex);
    void RecycleItem(LoopGridViewItem* item);
    // End of an update: what was given back goes inactive and free.
    void ClearTmpRecycledItem();

private:
    LoopGridViewItem* CreateItem();

    engine::Ref<engine::Node> _prefabObj;
    std::string _prefabName;
    engine::Ref<engine::Node> _itemParent;
    std::vector<engine::Ref<LoopGridViewItem>> _tmpPooledItemList;
    std::vector<engine::Ref<LoopGridViewItem>> _pooledItemList;
    int _curItemIdCount = 0;
};

}  // namespace cb
