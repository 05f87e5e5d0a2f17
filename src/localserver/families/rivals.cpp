/*
 * Works out each rival's public profile by plain arithmetic from its row in kRivals, then stores
 * it beside an account row. Strength reduces the highest stage to a small number, and RivalProfile
 * derives gear, chips, enhancements and owned skins from it, so a higher stage raises them
 * together. No clock or random roll enters the profile, so the same row gives the same one each
 * time. Seeding uses INSERT OR IGNORE, so a profile already stored keeps its old text when a
 * formula here changes.
 */
#include "localserver/families/rivals.h"

#include <fmt/format.h>

#include "engine/records/json.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

constexpr int kFirstNormalStage = 2001;
constexpr int kEquipmentSlots = 6;
constexpr int kChipSockets = 6;

// A skin of the tables by the row of its first rank: the row of rank r follows it by r - 1.
struct OwnedSkin {
    int firstRankRow;
    int rank;
};

// What the strongest rivals own, best first; weaker rivals own a shorter head of each list.
constexpr OwnedSkin kHeroSkins[] = {{1056, 3}, {1036, 5}, {1026, 2}, {1011, 4}, {1001, 1}};
constexpr OwnedSkin kWeaponSkins[] = {{2061, 1}, {2031, 4}, {2006, 3}, {2001, 2}};
constexpr OwnedSkin kUnitSkins[] = {{3056, 2}, {3026, 3}, {3006, 5}, {3001, 1}};
// Bunker skin rows: a hundred per skin, one per rank.
constexpr OwnedSkin kBunkerSkins[] = {{401, 2}, {301, 1}, {101, 4}};

// Chip effect rows of each rarity for a slot type: the slot's row is the first row plus 100 a slot.
constexpr int kEpicChipRow = 53001;
constexpr int kLegendaryChipRow = 54001;
constexpr int kChipRarityEpic = 3;
constexpr int kChipRarityLegendary = 4;

// One step per three stages, rounded down: 2030 gives 29 / 3 = 9, 2005 gives 1 and 2001 gives 0. A
// highest stage of 0 would give -667, so RivalProfile calls this only for a rival that has played.
int Strength(const Rival& rival) { return (rival.highestStage - kFirstNormalStage) / 3; }

engine::Json Skins(const OwnedSkin* skins, size_t count, size_t owned, bool detailed) {
    engine::Json list = engine::Json::MakeArray();
    // `owned` may exceed the list, as with 5 owned of the 4 weapon skins, so the loop stops at
    // whichever ends first.
    for (size_t i = 0; i < owned && i < count; ++i) {
        // {1056, 3} gives row 1058, the third rank of that skin.
        const int row = skins[i].firstRankRow + skins[i].rank - 1;
        if (!detailed) {
            list.Push(row);
            continue;
        }
        engine::Json one = engine::Json::MakeObject();
        one["skinId"] = row;
        one["rank"] = skins[i].rank;
        list.Push(std::move(one));
    }
    return list;
}

// N is deduced from the array, so a skin added to a list needs no count changed. Both members hold
// the same skins in the same order.
template <size_t N>
void PutSkins(engine::Json& profile, const char* kind, const OwnedSkin (&skins)[N], size_t owned) {
    profile[fmt::format("owned_{}_skins", kind)] = Skins(skins, N, owned, false);
    profile[fmt::format("owned_{}_skins_detailed", kind)] = Skins(skins, N, owned, true);
}

engine::Json Equipment(const Rival& rival, int slot) {
    const int strength = Strength(rival);
    engine::Json item = engine::Json::MakeObject();
    item["equipmentId"] = fmt::format("{}-gear-{}", rival.gamerId, slot);
    // Odd slots are one rarity higher, capped at 6: strength 9 gives 2 + 3 + 0 = 5 in slot 0 and 6
    // in slot 1.
    item["rarity"] = std::min(2 + strength / 3 + (slot % 2), 6);
    item["equipmentType"] = slot;
    item["tier"] = 1 + strength + slot % 3;
    item["attackPower"] = 40.0 * (1 + strength) + 12.0 * slot;
    item["bonusType"] = 1 + slot;
    item["bonusValue"] = 2.5 + strength;
    // The second bonus starts at strength 4, which is stage 2013; below that both its type and its
    // value are 0.
    item["secondaryBonusType"] = strength > 3 ? 7 + slot : 0;
    item["secondaryBonusValue"] = strength > 3 ? 1.5 * strength : 0.0;
    engine::Json equipped = engine::Json::MakeObject();
    equipped["equipmentType"] = slot;
    equipped["equipment"] = std::move(item);
    return equipped;
}

engine::Json Chip(const Rival& rival, int slot, int socket) {
    // Only the first socket can be legendary, and only from stage 2019 on, where strength reaches
    // 6.
    const bool legendary = socket == 0 && Strength(rival) >= 6;
    engine::Json chip = engine::Json::MakeObject();
    chip["chipId"] = fmt::format("{}-chip-{}-{}", rival.gamerId, slot, socket);
    // An epic chip in slot 2, socket 1 gets row 53001 + 200 + 1 = 53202.
    chip["chipEffectDataId"] = (legendary ? kLegendaryChipRow : kEpicChipRow) + slot * 100 + socket;
    chip["rarity"] = legendary ? kChipRarityLegendary : kChipRarityEpic;
    engine::Json equipped = engine::Json::MakeObject();
    equipped["equipmentType"] = slot;
    equipped["slotIndex"] = socket;
    equipped["chip"] = std::move(chip);
    return equipped;
}

}  // namespace

std::string RivalProfile(const Rival& rival) {
    engine::Json profile = engine::Json::MakeObject();
    // False for the horde players and for a rival that shares no profile: stage 2003 with
    // sharesProfile off is written as stage 0, level 1, with nothing worn or owned.
    const bool played = rival.highestStage >= kFirstNormalStage && rival.sharesProfile;
    const int strength = played ? Strength(rival) : 0;
    profile["highest_normal_stage_id"] = played ? rival.highestStage : 0;
    profile["highest_elite_stage_id"] = strength >= 4 ? 3000 + strength / 2 : 0;
    // Attack and the equipped skins come straight from the rival's row, even when `played` is
    // false.
    profile["atk"] = rival.atk;
    profile["equipped_weapon_skin_id"] = rival.weaponSkin;
    profile["equipped_hero_skin_id"] = rival.heroSkin;
    profile["level"] = played ? 1 + (rival.highestStage - kFirstNormalStage) / 2 : 1;
    profile["exp"] = 10 + 15 * strength;
    engine::Json items = engine::Json::MakeArray();
    engine::Json chips = engine::Json::MakeArray();
    engine::Json enhancements = engine::Json::MakeArray();
    // Two slots at strength 0, and all six from strength 4 on.
    const int worn = played ? std::min(kEquipmentSlots, 2 + strength) : 0;
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        if (slot < worn) {
            // Strength 9 fills 1 + 4 - 0 = 5 sockets in slot 0 and 1 + 4 - 2 = 3 in slot 5. At
            // strength 1, slot 2 comes to 0, so its item has no chips.
            items.Push(Equipment(rival, slot));
            // Sockets filled from the first, fewer on the later slots.
            for (int socket = 0; socket < std::min(kChipSockets, 1 + strength / 2 - slot / 2); ++socket)
                chips.Push(Chip(rival, slot, socket));
        }
        // Written for all six slots, worn or not; an empty slot has level 0.
        engine::Json one = engine::Json::MakeObject();
        one["equipmentType"] = slot;
        one["enhancementLevel"] = slot < worn ? strength + slot % 2 : 0;
        enhancements.Push(std::move(one));
    }
    profile["equipped_equipments"] = std::move(items);
    profile["equipped_chips"] = std::move(chips);
    profile["equipment_enhancements"] = std::move(enhancements);
    const size_t owned = played ? static_cast<size_t>(1 + strength / 2) : 0;
    PutSkins(profile, "hero", kHeroSkins, owned);
    PutSkins(profile, "weapon", kWeaponSkins, owned);
    PutSkins(profile, "unit", kUnitSkins, owned);
    // One bunker skin fewer than the other kinds. The test comes first because `owned` is
    // unsigned, and 0 - 1 would wrap to a huge count.
    PutSkins(profile, "bunker", kBunkerSkins, owned > 1 ? owned - 1 : 0);
    return profile.Dump();
}

void SeedRivalAccounts(LocalDatabase& db, const std::string& now) {
    for (const Rival& rival : kRivals) {
        db.Prepare(
              "INSERT OR IGNORE INTO accounts (gamer_id, nick_name, country, created_at, rival) VALUES (?, "
              "?, "
              "'US', ?, 1)")
            .Bind(1, rival.gamerId)
            .Bind(2, rival.nickName)
            .Bind(3, now)
            .Run();
        db.Prepare(
              "INSERT OR IGNORE INTO documents (gamer_id, key, data, updated_at) VALUES (?, "
              "'rankingprofile', ?, "
              "?)")
            .Bind(1, rival.gamerId)
            .Bind(2, RivalProfile(rival))
            .Bind(3, now)
            .Run();
    }
}

}  // namespace cb::local
