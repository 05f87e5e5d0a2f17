// The nodes every badge tree has, whatever the configuration lists: the ids that the checks and
// the screens of the game share. Each hangs under its id without the last segment, but for the
// few whose parent is named below.
#include <string_view>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

// Builds the fixed part of the badge tree from a flat table of dotted ids. For each id the parent
// and the label are derived from the text, a missing parent is created, and the node is added
// unless it exists. A second pass adds one node per bunker skill from the enum. Ids are matched as
// exact strings, so a spelling changed here must change in the checks that set the badge too.
// Parents stand before their children, apart from the relic node under the unit tab, whose parent
// is not in the table.
constexpr std::string_view kEssentialNodes[] = {
    "Lobby",
    "Setting",
    "Setting.Mail",
    "Setting.Notice",
    "Lobby.Headquarter",
    "Lobby.Headquarter.EnemyBook",
    "Lobby.Headquarter.EnemyBook.Normal",
    "Lobby.Headquarter.EnemyBook.Elite",
    "Lobby.Headquarter.EnemyBook.Boss",
    "Lobby.Headquarter.EnemyBook.Normal.Page1",
    "Lobby.Headquarter.EnemyBook.Normal.Page2",
    "Lobby.Headquarter.EnemyBook.Normal.Page3",
    "Lobby.Headquarter.EnemyBook.Normal.Page4",
    "Lobby.Headquarter.EnemyBook.Normal.Page5",
    "Lobby.Headquarter.EnemyBook.Elite.Page1",
    "Lobby.Headquarter.EnemyBook.Elite.Page2",
    "Lobby.Headquarter.EnemyBook.Elite.Page3",
    "Lobby.Headquarter.EnemyBook.Elite.Page4",
    "Lobby.Headquarter.EnemyBook.Elite.Page5",
    "Lobby.Headquarter.EnemyBook.Boss.Page1",
    "Lobby.Headquarter.EnemyBook.Boss.Page2",
    "Lobby.Headquarter.EnemyBook.Boss.Page3",
    "Lobby.Headquarter.EnemyBook.Boss.Page4",
    "Lobby.Headquarter.EnemyBook.Boss.Page5",
    "Lobby.Headquarter.BunkerUpgrade",
    "Lobby.Headquarter.BunkerUpgrade.Level",
    "Lobby.Headquarter.BunkerUpgrade.Skin",
    "Lobby.Headquarter.BunkerUpgrade.Skill",
    "Lobby.BattlePass",
    "Lobby.BattlePass.Level",
    "Lobby.BattlePass.Daily",
    "Lobby.BattlePass.Horde",
    "Lobby.BattlePass.Skin",
    "Lobby.BattlePass.Minion",
    "Lobby.TreasureBox",
    "Lobby.TreasureBox.Normal",
    "Lobby.TreasureBox.Elite",
    "Lobby.Character",
    "Lobby.Character.HeroUpgrade",
    "Lobby.Character.HeroUpgrade.HeroSkin",
    "Lobby.Character.HeroUpgrade.WeaponSkin",
    "Lobby.Character.ChipTab",
    "Lobby.Character.ChipSynthesis",
    "Lobby.Event",
    "Lobby.Event.Dozedove",
    "Lobby.Event.Dozedove.FreeDraw",
    "Lobby.Event.CurtainCall",
    "Lobby.Event.CurtainCall.Missions",
    "Lobby.Event.CurtainCall.Play",
    "Lobby.Event.CurtainCall.Shop",
    "Lobby.Event.CurtainCall.Shop.Pass",
    "Lobby.Event.CurtainCall.Shop.Package",
    "Lobby.Event.CurtainCall.Reward",
    "Lobby.Event.RevoruzeDazer",
    "Lobby.Event.RevoruzeDazer.Claim",
    "Lobby.Event.VuzivazizEdodade",
    "Lobby.Event.VuzivazizEdodade.Missions",
    "Lobby.Event.VuzivazizEdodade.WaterShop",
    "Lobby.Event.VuzivazizEdodade.Pass",
    "Lobby.Event.LuckyRoll",
    "Lobby.Event.LuckyRoll.Play",
    "Lobby.Event.LuckyRoll.Missions",
    "Lobby.Event.LuckyRoll.Shop",
    "Lobby.Event.LuckyRoll.Pass",
    "Lobby.Event.LuckyRoll.Progress",
    "Lobby.Event.LuckyRoll2",
    "Lobby.Event.LuckyRoll2.Play",
    "Lobby.Event.LuckyRoll2.Missions",
    "Lobby.Event.LuckyRoll2.Shop",
    "Lobby.Event.LuckyRoll2.Pass",
    "Lobby.Event.LuckyRoll2.Progress",
    "Lobby.Event.LuckyCapsule",
    "Lobby.Event.LuckyCapsule.Play",
    "Lobby.Event.LuckyCapsule.MultiPlay",
    "Lobby.Event.LuckyCapsule.Shop",
    "Lobby.Event.LuckyCapsule.Progress",
    "Lobby.Event.Zozavuzu",
    "Lobby.Event.Zozavuzu.Spin",
    "Lobby.Event.Zozavuzu.DailyGem",
    "Lobby.HalfAnniversary",
    "Lobby.Ark",
    "Lobby.Ark.AttackUpgrade",
    "Lobby.Ark.NormalUpgrade",
    "Lobby.Ark.SpecialUpgrade",
    "Lobby.Ark.Shop",
    "Lobby.Ark.Shop.NormalGold",
    "Lobby.Ark.Shop.NormalKey",
    "Lobby.Ark.Shop.SpecialGem",
    "Lobby.Ark.Shop.SpecialKey",
    "Lobby.Ark.Shop.ArkPass",
    "Lobby.Ark.UnitEdit",
    "Lobby.Ark.UnitEdit.Marine",
    "Lobby.Ark.UnitEdit.Archon",
    "Lobby.Ark.UnitEdit.Carrier",
    "Lobby.Ark.UnitEdit.Dragoon",
    "Lobby.Ark.UnitEdit.DrFrost",
    "Lobby.Ark.UnitEdit.Marauder",
    "Lobby.Ark.UnitEdit.Templer",
    "Lobby.Ark.UnitEdit.Turret",
    "Lobby.Ark.UnitEdit.Vessel",
    "Lobby.Ark.UnitEdit.Ninja",
    "Lobby.Ark.UnitEdit.Thor",
    "Lobby.Ark.UnitEdit.AirMan",
    "Lobby.Ark.Module",
    "Lobby.Ark.Patrol",
    "Lobby.Ark.Entry",
    "Lobby.Vanguard",
    "Lobby.Vanguard.Entry",
    "Lobby.Vanguard.Shop",
    "Lobby.Vanguard.Shop.Box",
    "Lobby.Vanguard.Shop.StandardGacha",
    "Lobby.Vanguard.Shop.StandardGacha.Key",
    "Lobby.Vanguard.Shop.StandardGacha.DS",
    "Lobby.Vanguard.Shop.SpecialGacha",
    "Lobby.Vanguard.Shop.SpecialGacha.Key",
    "Lobby.Vanguard.Shop.SpecialGacha.DS",
    "Lobby.Vanguard.Shop.StandardPity",
    "Lobby.Vanguard.Shop.SpecialPity",
    "Lobby.Vanguard.Shop.Exchange",
    "Lobby.Vanguard.Pass",
    "Lobby.Vanguard.Fortress",
    "Lobby.Vanguard.Duel",
    "Lobby.Vanguard.Duel.Continue",
    "Lobby.Vanguard.Chip",
    "Lobby.Vanguard.Leaderboard",
    "Lobby.Vanguard.AutoPatrol",
    "Lobby.Upgrade.Unit.Relic",
    "Lobby.Relic",
    "Lobby.Relic.Pity",
    "Lobby.Relic.Single",
    "Lobby.Relic.Ten",
    "Lobby.Minion",
    "Lobby.Minion.MinionGacha",
    "Lobby.Minion.MinionGacha.oneGacha",
    "Lobby.Minion.MinionGacha.tenGacha",
    "Lobby.Minion.MinionManagement",
    "Lobby.SpecialPriceShop",
    "Lobby.Dungeon",
    "Lobby.Dungeon.Lucky",
    "Lobby.Dungeon.Horde",
    "Lobby.Dungeon.PunchKing",
    "Lobby.NewbieTraining",
    "Lobby.ContentsContinue",
    "Lobby.Guild",
    "Lobby.Guild.Hall",
    "Lobby.Guild.Shop",
    "Lobby.Guild.Mission",
    "Lobby.Guild.Supply",
    "Lobby.Guild.Raid",
    "Lobby.Guild.Office",
    "Lobby.Guild.Hall.Manage",
    "Lobby.Guild.Hall.Manage.JoinRequest",
    "Lobby.Guild.Mission.Donation",
    "Lobby.Guild.Mission.Donation.Free",
    "Lobby.Guild.Mission.QuestAggregate",
    "Lobby.Guild.Mission.ProgressAggregate",
    "Lobby.Guild.Supply.Discount",
};

// Overrides the parent that an id's text would give. The id itself stays as it is, so callers that
// set the badge need not know where it hangs. Both parents named below are in the table ahead of
// their children.
struct ParentException {
    std::string_view id;
    std::string_view parent;
};

// Synthesis is a page of the chip tab, and the duel pass is sold in the duel shop.
constexpr ParentException kParentExceptions[] = {
    {"Lobby.Character.ChipSynthesis", "Lobby.Character.ChipTab"},
    {"Lobby.Vanguard.Pass", "Lobby.Vanguard.Shop"},
};

// This id is also a row of the table above, which is why the skill pass can link to it without
// creating it first.
constexpr std::string_view kBunkerSkillParent = "Lobby.Headquarter.BunkerUpgrade.Skill";

// Returns an owned string, empty for a root. "Setting.Mail" gives "Setting", "Lobby" gives the
// empty string, and "Lobby.Vanguard.Pass" gives "Lobby.Vanguard.Shop" through the exceptions.
std::string PathParent(std::string_view id) {
    // The exceptions are searched before the text is cut; otherwise
    // "Lobby.Character.ChipSynthesis" would hang under "Lobby.Character" and not under the chip
    // tab.
    for (const ParentException& exception : kParentExceptions)
        if (exception.id == id) return std::string(exception.parent);
    const size_t dot = id.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(id.substr(0, dot));
}

// Gives the label of a node: "Lobby.Guild.Mission.Donation.Free" becomes "Free", and an id without
// a dot is its own label. Exceptions play no part here, since only the link differs for them.
std::string LastSegment(std::string_view id) {
    const size_t dot = id.rfind('.');
    return std::string(dot == std::string_view::npos ? id : id.substr(dot + 1));
}

}  // namespace

// Can run on a tree that already holds nodes: ids that are present are skipped, so their label and
// parent stay as they were first set.
void RedDotManager::EnsureEssentialNodes() {
    auto ensure = [this](const std::string& id, const std::string& label, const std::string& parent) {
        if (HasNode(id)) return;  // an existing node is never re-linked
        AddNode(id, label, parent);
    };
    // The table is walked in order, and the order matters. If a child came before its parent,
    // CreateNodeHierarchy would make the parent, and the parent's own row would then be skipped as
    // existing, leaving it with whatever label and link it got there.
    for (std::string_view id : kEssentialNodes) {
        // For "Lobby.Upgrade.Unit.Relic" this is "Lobby.Upgrade.Unit", which no row lists, so the
        // hierarchy call below makes it unless the tree has it already. Roots such as "Lobby" and
        // "Setting" have an empty parent and skip that call.
        const std::string parent = PathParent(id);
        // The relic badge lights the unit tab: its parent must exist before it is linked.
        if (!parent.empty() && !HasNode(parent)) CreateNodeHierarchy(parent);
        ensure(std::string(id), LastSegment(id), parent);
    }
    // Runs after the table, because the shared parent of these nodes is added there. The ids
    // follow the enum's names, so a new skill gets its node without a new row, and a renamed
    // enumerator changes its badge id.
    for (EBunkerSkillType skill : engine::EnumValues<EBunkerSkillType>()) {
        const std::string name(engine::EnumName(skill));
        // The enumerator's name serves both as the last segment of the id and as the label, which
        // is the same pairing that LastSegment gives the rows of the table.
        ensure(std::string(kBunkerSkillParent) + "." + name, name, std::string(kBunkerSkillParent));
    }
}

}  // namespace cb
