// The shop screen's current tab, and the selection boxes that shops and live events grant by id.
#pragma once
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "shop/selection/selection_box_data.h"

namespace cb {

CB_ENUM(EShopTabType, int32_t, General = 0, TimeLimited = 1, Event = 2)

class ShopManager : public BaseManager {
public:
    static constexpr std::string_view kBoxFolder = "ScriptableObjects/SelectionBoxData";
    static constexpr std::string_view kEntryFolder = "ScriptableObjects/SelectionBoxGroupData";
    // The wait for the gacha manager to exist: checks, and the unscaled time between them.
    static constexpr int kGachaWaitChecks = 50;
    static constexpr int kGachaWaitStepMs = 100;

    engine::Task<> InitializeAsync() override;

    EShopTabType CurrentTab() const { return _currentTab; }
    // Makes the tab current and tells the listeners; the current tab again does nothing.
    void ChangeShopTab(EShopTabType tab);
    bool IsShopTabUnlocked(EShopTabType /*tab*/) const { return true; }
    // Raised with the new tab; listeners end with their owner.
    engine::Signal<EShopTabType> OnShopTabChanged;

    bool TryGetSkinSelectionBox(int32_t boxId, SelectionBoxDataSO& box);
    // The group's entries by currency; empty for a group without entries.
    const std::vector<SelectionBoxGroupDataSO>& GetSkinSelectionEntries(int32_t groupId);
    // Whether `pick` is one of the entries of box `boxId`.
    bool IsEntryOfBox(int32_t boxId, ECurrencyType pick);

private:
    void BuildSkinSelectionCache();

    EShopTabType _currentTab = EShopTabType::General;
    std::map<int32_t, SelectionBoxDataSO> _boxes;
    std::map<int32_t, std::vector<SelectionBoxGroupDataSO>> _entries;
    bool _cacheBuilt = false;
};

}  // namespace cb
