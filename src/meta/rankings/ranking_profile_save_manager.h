// Keeps the player's public profile on the server: whenever something it shows may have changed
// (a lobby set-up, the profile, an equip, a chip, a skin), it builds the whole snapshot anew from
// the live managers and hands it to the save service as the kind RankingProfile. Nothing is cached
// or compared: the save service's one pending record per kind keeps the uploads to one a batch.
#pragma once
#include <cstdint>
#include <optional>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "server/services/ranking_records.h"

namespace cb {

class BunkerSkinManager;
class Chip;
class ChipManager;
class Equipment;
class EquipmentManager;
class PlayerDataManager;
class SaveDataManager;
class SkinManager;
class UnitSkinManager;
struct ProfileChangedEventData;
struct SaveOperationData;

class RankingProfileSaveManager : public BaseManager {
public:
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The snapshot of the player as the live managers see it now; none without the player data
    // or the skin manager. Sections of a missing optional manager stay empty.
    std::optional<RankingProfileSnapshotData> BuildSnapshot() const;
    static std::optional<RankingEquipmentPayload> ConvertEquipmentToPayload(const Equipment* item);
    static std::optional<RankingChipPayload> ConvertChipToPayload(const Chip* chip);

private:
    void FindManagers();
    void Subscribe();
    void Unsubscribe();
    void ScheduleSave();
    void OnProfileChanged(const ProfileChangedEventData&) { ScheduleSave(); }
    void OnSaveCompleted(const SaveOperationData& data);

    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<EquipmentManager> _equipmentManager;
    engine::Ref<ChipManager> _chipManager;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
};

}  // namespace cb
