/*
 * Hands out the views of one template and takes them back in two stages. RecycleItem only parks a
 * view, still active, where GetItem looks first; ClearTmpRecycledItem then switches off what
 * nobody took and moves it to the free list. An update therefore has to end with that call, or
 * parked views stay visible.
 */
#include "ui/framework/grid_item_pool.h"

#include "engine/scene/node.h"
#include "ui/framework/loop_grid_view_item.h"

namespace cb {

GridItemPool::GridItemPool(engine::Node* prefab, engine::Node* itemParent, int initCreateCount)
    : _prefabObj(prefab), _prefabName(prefab->Name()), _itemParent(itemParent) {
    // The template itself is switched off, so CreateItem has to switch each clone on.
    prefab->SetActive(false);
    for (int i = 0; i < initCreateCount; ++i) {
        LoopGridViewItem* item = CreateItem();
        item->GetNode()->SetActive(false);
        _pooledItemList.emplace_back(item);
    }
}

LoopGridViewItem* GridItemPool::CreateItem() {
    engine::Node* node = _prefabObj->Clone(_itemParent.Get());
    node->SetName(_prefabName);
    node->SetActive(true);
    node->SetLocal({0, 0}, 0, {1, 1});
    auto* item = node->GetOrAddComponent<LoopGridViewItem>();
    item->ItemPrefabName = _prefabName;
    return item;
}

LoopGridViewItem* GridItemPool::GetItem(int wantedIndex) {
    ++_curItemIdCount;
    LoopGridViewItem* item = nullptr;
    if (!_tmpPooledItemList.empty()) {
        // Without a view of the wanted index, the one parked last is taken. Parked views are still
        // active, so only those from the free list need activating.
        auto chosen = _tmpPooledItemList.end() - 1;
        for (auto it = _tmpPooledItemList.begin(); it != _tmpPooledItemList.end(); ++it)
            if (*it && (*it)->ItemIndex == wantedIndex) chosen = it;
        item = chosen->Get();
        _tmpPooledItemList.erase(chosen);
    }
    while (!item && !_pooledItemList.empty()) {
        engine::Ref<LoopGridViewItem> last = _pooledItemList.back();
        _pooledItemList.pop_back();
        // A view destroyed while it was free leaves an empty reference, which is dropped and the
        // next one tried.
        if (last) {
            item = last.Get();
            item->GetNode()->SetActive(true);
        }
    }
    if (!item) item = CreateItem();
    item->ItemId = _curItemIdCount;
    return item;
}

void GridItemPool::RecycleItem(LoopGridViewItem* item) { _tmpPooledItemList.emplace_back(item); }

void GridItemPool::ClearTmpRecycledItem() {
    for (auto& item : _tmpPooledItemList) {
        if (!item) continue;
        item->GetNode()->SetActive(false);
        _pooledItemList.push_back(item);
    }
    _tmpPooledItemList.clear();
}

}  // namespace cb
