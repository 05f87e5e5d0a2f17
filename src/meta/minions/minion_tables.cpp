/*
 * Fills the minion tables and answers lookups on them. Load takes minion and drop rows from assets
 * and turns five balance texts into rows through ReadRows and the parsers, while SetRows takes
 * finished rows instead. Both begin with Clear and end with BuildIndices, because most indices
 * hold pointers into the row vectors and go stale once those change. The lookups then search the
 * indices only, and a miss gives null or a shared empty list. Grade lookups first turn the start
 * rarity into one of three tables.
 */
#include "meta/minions/minion_tables.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/static_tables.h"
#include "engine/records/record_json.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {

// Runs during static initialisation, so the row types and path aliases are registered before Load
// asks for its folders. The left-hand names include the folder constants that Load passes on, so
// renaming one side means renaming the other.
const bool kRegistered = [] {
    RegisterRowAsset<MinionDataSO>("minion row");
    RegisterRowAsset<MinionDropDataSO>("minion drop row");
    const std::pair<const char*, const char*> aliases[] = {
        {"ScriptableObjects/MinionData", "tables/minions/minions"},
        {"ScriptableObjects/MinionDropData", "tables/minions/drops"},
        {"JsonFiles/MinionSkillData", "tables/minions/MinionSkillData"},
        {"JsonFiles/MinionUpgradeData", "tables/minions/MinionUpgradeData"},
        {"JsonFiles/UncommonMinionGradeData", "tables/minions/UncommonMinionGradeData"},
        {"JsonFiles/RareMinionGradeData", "tables/minions/RareMinionGradeData"},
        {"JsonFiles/EpicMinionGradeData", "tables/minions/EpicMinionGradeData"},
    };
    for (auto [game, asset] : aliases) ResourceManager::RegisterAlias(game, asset);
    return true;
}();

// The server's table when it has one, the packed copy otherwise.
std::string TableText(std::string_view tableName) {
    // Only an empty server text leads to the packed copy. A server text that is present but
    // unreadable is still the one returned, and ReadRows then gives no rows for it.
    std::string text = StaticTables::BalanceText(tableName);
    if (text.empty()) text = StaticTables::PackedText(StaticTables::PackedJsonPath(tableName));
    return text;
}

// The rows of a {"datas":[...]} text, converted one by one; a row that does not convert ends the
// reading and keeps the rows before it.
template <class Raw, class Row, class Convert>
std::vector<Row> ReadRows(std::string_view json, Convert convert) {
    // Rows gather outside the try block so that those converted before a failure survive it. With
    // three items of which the second fails to convert, the result holds just the first.
    std::vector<Row> rows;
    if (json.empty()) return rows;
    try {
        const engine::Json document = engine::Json::Parse(json);
        if (!document.IsObject()) return rows;
        const engine::Json* datas = document.Find("datas");
        // Valid JSON without a "datas" array counts as an empty table, not as an error.
        if (!datas || !datas->IsArray()) return rows;
        for (const engine::Json& item : datas->AsArray())
            rows.push_back(convert(engine::FromJson<Raw>(item)));
    } catch (const std::exception&) {
    }
    return rows;
}

// The three grade tables name their cost field differently but share the rest, so their parsers
// meet here and give one row type.
MinionGradeDataSO GradeRow(int32_t id, int32_t rarity, int32_t rank, int32_t inheritance, float bonus,
                           int32_t cost) {
    return {id, static_cast<EMinionRarity>(rarity), rank, inheritance, bonus, cost};
}

// Lookups return lists by reference, so a miss needs an empty list that outlives the call.
const std::vector<const MinionSkillDataSO*> kNoSkills;
const std::vector<int32_t> kNoMinions;

}  // namespace

// The values are matched by position, so their order here must follow the members of the row type.
// The casts keep the table's numbers as they are, without a range check.
MinionSkillDataSO MinionSkillDataSOParser::FromJson(const MinionSkillDataJsonData& raw) {
    return {raw.id,
            static_cast<EMinionSkillType>(raw.skillType),
            raw.isBaseAttack,
            raw.iconPath,
            raw.skillName,
            raw.skllDesc,
            static_cast<EMinionRarity>(raw.skillRarity),
            raw.arg1,
            raw.arg2,
            raw.arg3,
            raw.arg4,
            raw.arg5,
            raw.arg6,
            raw.arg7};
}
// A level row carries two prices, each a currency type followed by its amount: the fragments
// first, then the second currency.
MinionUpgradeDataSO MinionUpgradeDataSOParser::FromJson(const MinionUpgradeDataJsonData& raw) {
    return {raw.level,
            raw.atkInc,
            static_cast<ECurrencyType>(raw.fragment),
            raw.fragmentAmount,
            static_cast<ECurrencyType>(raw.currencyType),
            raw.currencyAmount};
}
MinionGradeDataSO UncommonMinionGradeDataSOParser::FromJson(const UncommonMinionGradeDataJsonData& raw) {
    return GradeRow(raw.id, raw.minionRarity, raw.rank, raw.atkInheritance, raw.eliteBossDmgBonus,
                    raw.uncommonFragmentCost);
}
MinionGradeDataSO RareMinionGradeDataSOParser::FromJson(const RareMinionGradeDataJsonData& raw) {
    return GradeRow(raw.id, raw.minionRarity, raw.rank, raw.atkInheritance, raw.eliteBossDmgBonus,
                    raw.rareFragmentCost);
}
MinionGradeDataSO EpicMinionGradeDataSOParser::FromJson(const EpicMinionGradeDataJsonData& raw) {
    return GradeRow(raw.id, raw.minionRarity, raw.rank, raw.atkInheritance, raw.eliteBossDmgBonus,
                    raw.EpicFragmentCost);
}

std::vector<MinionSkillDataSO> MinionTables::ReadSkillRows(std::string_view json) {
    return ReadRows<MinionSkillDataJsonData, MinionSkillDataSO>(json, &MinionSkillDataSOParser::FromJson);
}
std::vector<MinionUpgradeDataSO> MinionTables::ReadUpgradeRows(std::string_view json) {
    return ReadRows<MinionUpgradeDataJsonData, MinionUpgradeDataSO>(json,
                                                                    &MinionUpgradeDataSOParser::FromJson);
}
std::vector<MinionGradeDataSO> MinionTables::ReadGradeRows(EMinionRarity startRarity, std::string_view json) {
    // The start rarity picks the raw shape whose cost field the text uses. Any value other than
    // Uncommon or Rare is read in the Epic shape, whereas GradeTableOf answers -1 for a value it
    // doesn't know.
    switch (startRarity) {
        case EMinionRarity::Uncommon:
            return ReadRows<UncommonMinionGradeDataJsonData, MinionGradeDataSO>(
                json, &UncommonMinionGradeDataSOParser::FromJson);
        case EMinionRarity::Rare:
            return ReadRows<RareMinionGradeDataJsonData, MinionGradeDataSO>(
                json, &RareMinionGradeDataSOParser::FromJson);
        default:
            return ReadRows<EpicMinionGradeDataJsonData, MinionGradeDataSO>(
                json, &EpicMinionGradeDataSOParser::FromJson);
    }
}

// Empties the rows but not the indices, which still point at the old rows afterwards. Whoever
// calls this must run BuildIndices before a lookup can happen.
void MinionTables::Clear() {
    _minions.Clear();
    _drops.clear();
    _skills.clear();
    _levels.clear();
    _uncommonGrades.clear();
    _rareGrades.clear();
    _epicGrades.clear();
}

void MinionTables::Load(ResourceManager* resources) {
    Clear();
    if (resources) {
        // Rows are stored by value under their own id, so two assets with the same id leave one
        // entry, holding the later row.
        for (const auto& row : resources->LoadAllCached<MinionDataSO>(kMinionFolder))
            if (row) _minions.InsertOrAssign(row->id, *row);
        // Drops have no key: they stay in load order, and repeated rows are kept.
        for (const auto& row : resources->LoadAllCached<MinionDropDataSO>(kDropFolder))
            if (row) _drops.push_back(*row);
        _skills = ReadSkillRows(TableText(kSkillTable));
        _levels = ReadUpgradeRows(TableText(kUpgradeTable));
        _uncommonGrades = ReadGradeRows(EMinionRarity::Uncommon, TableText(kUncommonGradeTable));
        _rareGrades = ReadGradeRows(EMinionRarity::Rare, TableText(kRareGradeTable));
        _epicGrades = ReadGradeRows(EMinionRarity::Epic, TableText(kEpicGradeTable));
    }
    // Stands outside the resource check on purpose: without resources the rows are already
    // cleared, and the indices must be emptied to match.
    BuildIndices();
}

void MinionTables::SetRows(std::vector<MinionDataSO> minions, std::vector<MinionSkillDataSO> skills,
                           std::vector<MinionUpgradeDataSO> levels, std::vector<MinionGradeDataSO> uncommon,
                           std::vector<MinionGradeDataSO> rare, std::vector<MinionGradeDataSO> epic,
                           std::vector<MinionDropDataSO> drops) {
    Clear();
    for (MinionDataSO& row : minions) _minions.InsertOrAssign(row.id, std::move(row));
    _skills = std::move(skills);
    _levels = std::move(levels);
    _uncommonGrades = std::move(uncommon);
    _rareGrades = std::move(rare);
    _epicGrades = std::move(epic);
    _drops = std::move(drops);
    // Has to follow the moves, since it walks the members and takes the addresses of their
    // elements.
    BuildIndices();
}

// Rebuilds each index from the rows now held. The skill, level and grade indices store element
// addresses, so adding to or replacing those vectors later calls for another run. Where ids or
// levels repeat, the last row wins in the single-row indices.
void MinionTables::BuildIndices() {
    _skillsByType.clear();
    for (const MinionSkillDataSO& row : _skills)
        if (row.skillType != EMinionSkillType::None)
            _skillsByType[static_cast<int32_t>(row.skillType)].push_back(&row);
    // The stable sort keeps table order among rows of equal rarity: rarities 2, 0, 2, 1 become 0,
    // 1, 2, 2, with the two rows of rarity 2 in their original order.
    for (auto& [type, rows] : _skillsByType)
        engine::StableSortBy(
            rows, [](const MinionSkillDataSO* row) { return static_cast<int32_t>(row->skillRarity); });

    _levelByLevel.clear();
    for (const MinionUpgradeDataSO& row : _levels) _levelByLevel[row.level] = &row;
    _skillById.clear();
    for (const MinionSkillDataSO& row : _skills) _skillById[row.id] = &row;

    // Pairs each grade table with its own index, so that one loop fills all three and a key found
    // in one table can't answer for another.
    const std::pair<const std::vector<MinionGradeDataSO>*, GradeIndex*> grades[] = {
        {&_uncommonGrades, &_uncommonIndex}, {&_rareGrades, &_rareIndex}, {&_epicGrades, &_epicIndex}};
    for (auto [rows, index] : grades) {
        index->clear();
        // The key is rarity, then rank as a float. Mythic at rank 2 is stored under {4, 2.0f}, and
        // Grade makes the same cast, so the exact comparison matches.
        for (const MinionGradeDataSO& row : *rows)
            (*index)[{static_cast<int32_t>(row.minionRarity), static_cast<float>(row.rank)}] = &row;
    }

    _minionsByRace.clear();
    // This index holds ids instead of pointers. Each race lists its minions in load order, and
    // those with race None are left out.
    for (const auto& [id, row] : _minions)
        if (row.raceType != EUnitRaceType::None)
            _minionsByRace[static_cast<int32_t>(row.raceType)].push_back(id);
}

const MinionSkillDataSO* MinionTables::Skill(int32_t id) const {
    auto found = _skillById.find(id);
    return found == _skillById.end() ? nullptr : found->second;
}

// The reference points into the index, so it must not be kept across a later Load or SetRows.
const std::vector<const MinionSkillDataSO*>& MinionTables::SkillsOfType(EMinionSkillType type) const {
    auto found = _skillsByType.find(static_cast<int32_t>(type));
    return found == _skillsByType.end() ? kNoSkills : found->second;
}

const MinionUpgradeDataSO* MinionTables::Level(int32_t level) const {
    auto found = _levelByLevel.find(level);
    return found == _levelByLevel.end() ? nullptr : found->second;
}

// Which of the three tables a start rarity reads: Epic and above share the last; -1 for no table.
int MinionTables::GradeTableOf(EMinionRarity startRarity) {
    // The result is a position in the arrays of GradeRows and GradeIndexOf. Both must keep the
    // order uncommon, rare, epic, or rows and index would come from different tables.
    switch (startRarity) {
        case EMinionRarity::Uncommon:
            return 0;
        case EMinionRarity::Rare:
            return 1;
        case EMinionRarity::Epic:
        case EMinionRarity::Legendary:
        case EMinionRarity::Mythic:
            return 2;
        default:
            return -1;
    }
}

// Null means the start rarity has no table; a table that failed to load gives a pointer to an
// empty vector instead.
const std::vector<MinionGradeDataSO>* MinionTables::GradeRows(EMinionRarity startRarity) const {
    const std::vector<MinionGradeDataSO>* tables[] = {&_uncommonGrades, &_rareGrades, &_epicGrades};
    const int table = GradeTableOf(startRarity);
    return table < 0 ? nullptr : tables[table];
}

const MinionTables::GradeIndex* MinionTables::GradeIndexOf(EMinionRarity startRarity) const {
    const GradeIndex* indices[] = {&_uncommonIndex, &_rareIndex, &_epicIndex};
    const int table = GradeTableOf(startRarity);
    return table < 0 ? nullptr : indices[table];
}

const MinionGradeDataSO* MinionTables::Grade(EMinionRarity startRarity, EMinionRarity rarity,
                                             int32_t rank) const {
    // The start rarity selects the table, while the current rarity and rank select the row in it.
    // A minion that started as Rare and is now Legendary at rank 1 is looked up in the rare index
    // under (Legendary, 1).
    const GradeIndex* index = GradeIndexOf(startRarity);
    if (!index) return nullptr;
    auto found = index->find({static_cast<int32_t>(rarity), static_cast<float>(rank)});
    return found == index->end() ? nullptr : found->second;
}

// As with the skill lists, the reference lasts until the indices are rebuilt, and an unknown race
// gives the shared empty list.
const std::vector<int32_t>& MinionTables::MinionsOfRace(EUnitRaceType race) const {
    auto found = _minionsByRace.find(static_cast<int32_t>(race));
    return found == _minionsByRace.end() ? kNoMinions : found->second;
}

}  // namespace cb
