// The badges of permanent upgrades that the wallet can pay for now: the hero's rank options, each
// unit's level, hero and weapon skins, unit skins, and the supply stamina waiting in the header.
#include <array>

#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/badges/red_dot_units.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/stamina/stamina_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Options are asked for by index, so the loop below visits 0, 1 and 2.
constexpr int32_t kHeroOptionCount = 3;
// A skin at this rank stays dark even if the table still offers a next row for it.
constexpr int32_t kSkinRankCap = 5;
constexpr std::string_view kUnitUpgrades = "Lobby.Upgrade.Unit";
constexpr std::string_view kUnitUpgradeNode = "Lobby.Upgrade.Unit.{0}.Upgrade";
constexpr std::string_view kUnitSkinsNode = "Lobby.Upgrade.Unit.{0}.Skin";
// Each skin's node sits under its unit's kUnitSkinsNode path, with the group key as the last part,
// so the two formats have to change together.
constexpr std::string_view kUnitSkinNode = "Lobby.Upgrade.Unit.{0}.Skin.{1}";
constexpr std::string_view kHeroSkins = "Lobby.Character.HeroUpgrade.HeroSkin";
constexpr std::string_view kWeaponSkins = "Lobby.Character.HeroUpgrade.WeaponSkin";
constexpr std::string_view kHeroUpgrade = "Lobby.Character.HeroUpgrade";

// An exact match is enough: a cost of 100 is met by a balance of 100, and a cost of 0 by an empty
// wallet. It only compares and spends nothing.
bool Holds(const CurrencyManager& wallet, ECurrencyType type, int32_t amount) {
    return wallet.GetCurrency(type) >= amount;
}

}  // namespace

// A missing manager leaves the badge in its last state, while locked content or a rank without a
// row switches it off, because `on` is then still false when it is set at the end.
void RedDotManager::CheckHeroUpgradeAvailability() {
    auto hero = Managers::Find<HeroUpgradeManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!hero || !wallet || !gate) return;
    bool on = false;
    const HeroUpgradeDataSO* rank = hero->CurrentRankData();
    if (gate->IsContentUnlocked(EContentType::UI_HeroUpgrade) && rank) {
        // Both costs belong to the rank, so one affordable option with room left is enough.
        const bool affordable = Holds(*wallet, ECurrencyType::Gold, rank->goldCost) &&
                                Holds(*wallet, ECurrencyType::MarineKit, rank->marineKitCost);
        // The walk ends at the first option below its maximum and never starts when the costs are
        // not met. With counts 5, 5 and 3 against a maximum of 5 each, the third option lights the
        // badge.
        for (int32_t option = 0; option < kHeroOptionCount && affordable && !on; ++option)
            on =
                hero->GetOptionUpgradeCount(hero->CurrentRankID(), option) < rank->GetMaxUpgradeCount(option);
    }
    SetRedDotActive("Lobby.Character.Hero", on);
}

void RedDotManager::CheckUnitUpgradeAvailability() {
    auto units = Managers::Find<UnitUpgradeManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!units || !gate) return;
    // While the content is locked only the parent node is switched off here; the nodes of the
    // single units are not touched until a later run finds the content open.
    if (!gate->IsContentUnlocked(EContentType::UI_UnitUpgrade)) {
        SetRedDotActive(std::string(kUnitUpgrades), false);
        return;
    }
    for (EUnitType unit : kUnitTypesForCheck) {
        const std::string node = engine::Compose(kUnitUpgradeNode, engine::EnumName(unit));
        if (!HasNode(node)) CreateNodeHierarchy(node);
        // Every unit's node is set on each run, so a unit that can no longer be paid for goes dark
        // again. CanUpgradeUnit is asked only for units that are already unlocked.
        SetRedDotActive(node, gate->IsUnitUnlocked(unit) && units->CanUpgradeUnit(unit));
    }
}

void RedDotManager::CheckSkinAvailability() {
    auto skins = Managers::Find<SkinManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!skins || !wallet) return;
    // Sets the node of each picked skin of one kind and returns whether at least one of them is
    // lit. It does not stop at the first hit, since the remaining skins would then keep an
    // outdated state.
    auto check = [&](ESkinType kind, std::string_view parent) {
        bool any = false;
        for (const SkinDataSO* skin : skins->GetPickedSkinsFromGroups(kind)) {
            if (!skin) continue;
            const std::string node = std::string(parent) + ".Skin_" + std::to_string(skin->SkinID());
            if (!HasNode(node)) CreateNodeHierarchy(node);
            bool on = false;
            if (skins->IsSkinUnlocked(skin->SkinID())) {
                // An unlocked skin is judged by the next rank's row, a locked one by its own.
                const SkinDataSO* next = skins->GetNextSkinData(skin->SkinID(), kind);
                // The null test on `next` has to come before its cost is read. At rank 4, with a
                // next row costing 100 and 100 in the wallet, the badge lights; at rank 5 it stays
                // dark whatever the wallet holds.
                on = skins->GetSkinRank(skin->SkinID()) < kSkinRankCap && next &&
                     Holds(*wallet, next->UnlockCurrencyType(), next->UnlockCost());
            } else {
                on = Holds(*wallet, skin->UnlockCurrencyType(), skin->UnlockCost());
            }
            any = any || on;
            SetRedDotActive(node, on);
        }
        return any;
    };
    const bool hero = check(ESkinType::Hero, kHeroSkins);
    const bool weapon = check(ESkinType::Weapon, kWeaponSkins);
    // The summaries are written from the returned results after both kinds have been walked, and
    // the upgrade node covers either kind.
    SetRedDotActive(std::string(kHeroSkins), hero);
    SetRedDotActive(std::string(kWeaponSkins), weapon);
    SetRedDotActive(std::string(kHeroUpgrade), hero || weapon);
}

// While the unit upgrade content is locked, this leaves all nodes as they were, unlike
// CheckUnitUpgradeAvailability, which switches its parent off.
void RedDotManager::CheckUnitSkinAvailability() {
    auto skins = Managers::Find<UnitSkinManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!skins || !gate || !gate->IsContentUnlocked(EContentType::UI_UnitUpgrade)) return;
    for (EUnitType unit : kUnitTypesForCheck) {
        const std::string name = engine::EnumName(unit);
        const std::string unitNode = engine::Compose(kUnitSkinsNode, name);
        if (!gate->IsUnitUnlocked(unit)) {
            // A locked unit's own skins keep their last state.
            SetRedDotActive(unitNode, false);
            continue;
        }
        bool any = false;
        // A copy: a check may run while the skin tables are being replaced.
        const std::vector<std::string> keys = skins->GetSkinGroupKeysForUnit(unit);
        for (const std::string& key : keys) {
            const std::string node = engine::Compose(kUnitSkinNode, name, key);
            if (!HasNode(node)) CreateNodeHierarchy(node);
            // An owned skin is judged by its next rank and one not yet owned by its unlock; the
            // skin manager decides both, so no wallet is read here.
            const bool on =
                skins->IsSkinUnlocked(key) ? skins->CanRankUpSkin(key) : skins->CanUnlockSkin(key);
            any = any || on;
            SetRedDotActive(node, on);
        }
        if (!HasNode(unitNode)) CreateNodeHierarchy(unitNode);
        // The unit's own node follows its skins, and a unit without skin groups ends up dark
        // because `any` never changes.
        SetRedDotActive(unitNode, any);
    }
}

void RedDotManager::CheckSupplyStaminaAvailable() {
    auto stamina = Managers::Find<StaminaManager>();
    if (!stamina) return;
    SetRedDotActive(std::string(kStaminaRedDot), stamina->GetAvailableSupplyStaminaBundleCount() > 0);
}

}  // namespace cb
