// The duel mode's season modules: passive bonuses won on the season pass and lost at the season's
// wipe. The save record keeps which the player owns and which act; each kind of module is read
// through one query: the catch-up cards' times, the round's starting picks, the chest rerolls and
// a longer patrol cap.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/tasks/task.h"
#include "modes/vanguard/vanguard_module_art_map.h"

namespace cb {

struct VanguardSaveData;

class VanguardModuleService {
public:
    void Initialize(VanguardSaveData* save, std::function<engine::Task<>()> saveAsync,
                    std::vector<VanguardModuleDataSO> moduleData);

    // The module row of that id; none for an id the table does not hold.
    const VanguardModuleDataSO* GetModuleData(int32_t moduleId) const;
    const std::vector<VanguardModuleDataSO>& GetAllModuleData() const { return _moduleData; }
    // The acting modules' rows in the record's order; an id listed twice counts twice.
    std::vector<const VanguardModuleDataSO*> GetAllActiveModules() const;
    std::vector<const VanguardModuleDataSO*> GetActiveModulesByType(EModuleType type) const;
    // The sum of one effect number over the acting modules of a kind.
    float CalculateModuleEffect(EModuleType type, size_t effectIndex) const;
    // The catch-up cards' times of the first acting module that names any; none otherwise.
    const std::vector<float>* GetCatchupCardTimes() const;
    int32_t GetRoundStartCardCount() const;
    int32_t GetChipGachaRefreshCount() const;
    // The longest patrol cap of the acting modules; false when none gives one.
    bool TryGetPatrolMaxHoursCap(int32_t& hours) const;
    // The effect values of the first module row of that type that has any (the card info's texts).
    std::optional<std::vector<float>> GetFirstEffectValues(int32_t moduleType) const;
    // Owns and activates a module once; saves and tells the bus.
    engine::Task<> AddModuleAsync(int32_t moduleId);

private:
    VanguardSaveData* _save = nullptr;
    std::function<engine::Task<>()> _saveAsync;
    std::vector<VanguardModuleDataSO> _moduleData;
};

}  // namespace cb
