// What every minion screen shares: texts, colours and sprites by rarity and race, the cache of
// minion icons, and the table of the preview templates that screens show a minion with.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/minions/minion_rows.h"

namespace cb {

class BaseMinionController;

class MinionUtility {
public:
    static constexpr const char* uncommonColorTextCode = "6FAD2C";
    static constexpr const char* rareColorTextCode = "45A0D5";
    static constexpr const char* epicColorTextCode = "A844EA";
    static constexpr const char* legendaryColorTextCode = "C29B39";
    static constexpr const char* mythicColorTextCode = "B72425";
    static constexpr const char* nextColorTextCode = "FDE64A";    // values after an upgrade
    static constexpr const char* headerColorTextCode = "5BF940";  // headers of the upgrade widgets

    static std::vector<EUnitRaceType> RaceTypeValues();
    static std::string GetRaceType(EUnitRaceType race);
    static std::optional<Sprite> GetFrameByRaceType(EUnitRaceType race);
    static std::string GetLocalizedRarity(EMinionRarity rarity);
    static std::string GetLocalizedWithColoredByRarity(EMinionRarity rarity);
    // The operation's name is spelled as the screens have always called it.
    static std::string GetMinionLevelFrameSprtie(EMinionRarity rarity);
    static std::optional<Sprite> GetMinionSkillIcon(const MinionSkillDataSO* skill);
    static std::optional<Sprite> GetMinionSkillFrameByRarity(EMinionRarity rarity);
    static std::optional<Sprite> GetRaritySprite(EMinionRarity rarity);
};

// Minion icons by id: the row's icon, else the picture of its battle object. A found icon is kept
// for the run; a failed look-up is asked again next time.
class MinionIconProvider {
public:
    static MinionIconProvider& Instance();
    static void ResetStatics();

    std::optional<Sprite> GetIcon(int32_t minionId, const MinionDataSO* row);
    // The minion controller at the root of the minion's battle template; kept once found.
    BaseMinionController* GetPrefab(int32_t minionId, const MinionDataSO* row);

private:
    std::unordered_map<int32_t, Sprite> _iconCache;
    std::unordered_map<int32_t, engine::Ref<BaseMinionController>> _prefabCache;
};

// The preview template of each minion, set up with the art: "ScriptableObjects/MinionUIPrefabRegistry".
struct MinionUIPrefabEntry {
    int32_t _minionId = 0;
    std::string _prefab;  // a template name
    FIELDS(_minionId, _prefab)
};
struct MinionUIPrefabRegistrySO {
    static constexpr const char* kPath = "ScriptableObjects/MinionUIPrefabRegistry";
    std::vector<MinionUIPrefabEntry> _entries;
    FIELDS(_entries)

    const MinionUIPrefabEntry* GetEntry(int32_t minionId) const;
    std::string GetPrefab(int32_t minionId) const;
};

}  // namespace cb
