// Every minion table, read once, with the indices that the minion manager answers from: minions by
// id (in load order), skill rows by id and by skill type, level rows by level, the three grade
// tables by (rarity, rank), recruit drops and the minion ids of each race.
#pragma once
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/values/ordered_map.h"
#include "meta/minions/minion_rows.h"

namespace cb {

class ResourceManager;

class MinionTables {
public:
    static constexpr std::string_view kMinionFolder = "ScriptableObjects/MinionData";
    static constexpr std::string_view kDropFolder = "ScriptableObjects/MinionDropData";
    static constexpr std::string_view kSkillTable = "MinionSkillData";
    static constexpr std::string_view kUpgradeTable = "MinionUpgradeData";
    static constexpr std::string_view kUncommonGradeTable = "UncommonMinionGradeData";
    static constexpr std::string_view kRareGradeTable = "RareMinionGradeData";
    static constexpr std::string_view kEpicGradeTable = "EpicMinionGradeData";

    // Reads the minion and drop assets, then the five balance tables (the server's first, the
    // packed copy otherwise), and builds the indices. Without the resource service nothing is read.
    void Load(ResourceManager* resources);

    // Tests and tools: the rows in place of the assets; the indices are rebuilt.
    void SetRows(std::vector<MinionDataSO> minions, std::vector<MinionSkillDataSO> skills,
                 std::vector<MinionUpgradeDataSO> levels, std::vector<MinionGradeDataSO> uncommon,
                 std::vector<MinionGradeDataSO> rare, std::vector<MinionGradeDataSO> epic,
                 std::vector<MinionDropDataSO> drops = {});

    // Reads one balance table text into rows: an unreadable text gives none, a row that fails to
    // convert ends the reading with the rows before it.
    static std::vector<MinionSkillDataSO> ReadSkillRows(std::string_view json);
    static std::vector<MinionUpgradeDataSO> ReadUpgradeRows(std::string_view json);
    static std::vector<MinionGradeDataSO> ReadGradeRows(EMinionRarity startRarity, std::string_view json);

    const engine::OrderedMap<int32_t, MinionDataSO>& Minions() const { return _minions; }
    const MinionDataSO* Minion(int32_t id) const { return _minions.Find(id); }
    const MinionSkillDataSO* Skill(int32_t id) const;
    // The rows of a skill type sorted by rarity (stable); empty for an unknown type or None.
    const std::vector<const MinionSkillDataSO*>& SkillsOfType(EMinionSkillType type) const;
    const MinionUpgradeDataSO* Level(int32_t level) const;
    const std::vector<MinionUpgradeDataSO>& Levels() const { return _levels; }
    const std::vector<MinionDropDataSO>& Drops() const { return _drops; }
    // The grade table that a start rarity reads: Epic and above share one; none for other values.
    const std::vector<MinionGradeDataSO>* GradeRows(EMinionRarity startRarity) const;
    const MinionGradeDataSO* Grade(EMinionRarity startRarity, EMinionRarity rarity, int32_t rank) const;
    const std::vector<int32_t>& MinionsOfRace(EUnitRaceType race) const;

private:
    using GradeKey = std::pair<int32_t, float>;  // (rarity, rank); the rank is held as a float
    using GradeIndex = std::map<GradeKey, const MinionGradeDataSO*>;

    void Clear();
    void BuildIndices();
    const GradeIndex* GradeIndexOf(EMinionRarity startRarity) const;
    static int GradeTableOf(EMinionRarity startRarity);

    engine::OrderedMap<int32_t, MinionDataSO> _minions;
    std::vector<MinionDropDataSO> _drops;
    std::vector<MinionSkillDataSO> _skills;
    std::vector<MinionUpgradeDataSO> _levels;
    std::vector<MinionGradeDataSO> _uncommonGrades, _rareGrades, _epicGrades;

    std::unordered_map<int32_t, const MinionSkillDataSO*> _skillById;
    std::unordered_map<int32_t, std::vector<const MinionSkillDataSO*>> _skillsByType;
    std::unordered_map<int32_t, const MinionUpgradeDataSO*> _levelByLevel;
    GradeIndex _uncommonIndex, _rareIndex, _epicIndex;
    std::unordered_map<int32_t, std::vector<int32_t>> _minionsByRace;
};

}  // namespace cb
