/*
 * Lights the skin badges in the lobby's badge tree. Two sweeps compare skin costs with what the
 * player owns, for hero and weapon skins and for each unit's skins, setting a node per skin and
 * then its parents from the results. Two others read marks stored on the device to point the
 * player at the skill slots. CheckAll runs all four, a wallet change only the two that depend on
 * costs, and Wire connects the checks' triggers to game events and the unit skin manager's
 * signals.
 */
#include "meta/skins/skin_badges.h"

#include "core/data/skin_rows.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/unit_badge_order.h"
#include "player/currency/currency_manager.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<SkinBadges> kSkinBadges("Skins");

// At this rank an unlocked hero or weapon skin no longer lights its badge, whatever the wallet
// holds.
constexpr int32_t kSkinRankCap = 5;
// In these formats {0} is the unit's enum name and {1} the skin's group key, so renaming an
// EUnitType value also moves its badges to other nodes.
constexpr std::string_view kUnitSkinsNode = "Lobby.Upgrade.Unit.{0}.Skin";
constexpr std::string_view kUnitSkinNode = "Lobby.Upgrade.Unit.{0}.Skin.{1}";
constexpr std::string_view kUnitSkinSkillEquipNode = "Lobby.Upgrade.Unit.{0}.Skin.SkillEquip";
constexpr std::string_view kHeroSkins = "Lobby.Character.HeroUpgrade.HeroSkin";
constexpr std::string_view kWeaponSkins = "Lobby.Character.HeroUpgrade.WeaponSkin";
constexpr std::string_view kHeroUpgrade = "Lobby.Character.HeroUpgrade";

// Holding exactly the price is enough, and a price of 0 is met by an empty wallet.
bool Holds(const CurrencyManager& wallet, ECurrencyType type, int32_t amount) {
    return wallet.GetCurrency(type) >= amount;
}

// Lit from the first skin unlock of a kind on this device until the player opens the skill slots
// from the skin screen (the device mark 1).
bool AwaitsSkillSlots(std::string_view key) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // A key never written reads as kNoSkinYet, which keeps the badge off until the first unlock is
    // marked. Without device settings the answer is also no.
    return settings && settings->GetInt(key, skin_panel::kNoSkinYet) == skin_panel::kFirstSkinUnlocked;
}

}  // namespace

// In the order of the sweep: the hero's skins, their skill slots, the units' skins and theirs.
void SkinBadges::CheckAll() {
    CheckSkinAvailability();
    CheckHeroSkinSkillEquipAvailability();
    CheckUnitSkinAvailability();
    CheckUnitSkinSkillEquipAvailability();
}

// The skill slot badges are left out because they depend on device marks, not on currency.
void SkinBadges::CheckAfterWalletChange(const WalletChanges&) {
    CheckSkinAvailability();
    CheckUnitSkinAvailability();
}

// The unit skins' manager outlives the badges' clean-up, so it is left too.
void SkinBadges::Wire(bool subscribe) {
    using E = GameEventType;
    // The same list serves both directions: subscribe decides whether each line connects or
    // disconnects, so a handler added here is also removed on the way out.
    WireEvent(subscribe, E::SkinUnlocked, this, &SkinBadges::OnSkinUnlocked);
    WireEvent(subscribe, E::SkinEquipped, this, &SkinBadges::OnSkinEquipped);
    WireEvent(subscribe, E::SkinRankUp, this, &SkinBadges::OnSkinRankUp);
    auto unitSkins = Managers::Find<UnitSkinManager>();
    // Without the unit skin manager the three game events above are still wired, and only its
    // signals are skipped.
    if (!unitSkins) return;
    WireFeatureSignal(subscribe, unitSkins->OnSkinUnlocked,
                      [this](int32_t skin) { OnUnitSkinUnlocked(skin); });
    WireFeatureSignal(subscribe, unitSkins->OnSkinRankUp,
                      [this](int32_t skin, int32_t rank) { OnUnitSkinRankUp(skin, rank); });
    WireFeatureSignal(subscribe, unitSkins->OnSkinEquipped,
                      [this](int32_t skin) { OnUnitSkinEquipped(skin); });
    WireFeatureSignal(subscribe, unitSkins->OnSkinUnequipped,
                      [this](EUnitType unit) { OnUnitSkinUnequipped(unit); });
}

void SkinBadges::CheckSkinAvailability() {
    auto skins = Managers::Find<SkinManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // With either manager missing, the nodes keep their last state instead of going dark.
    if (!skins || !wallet) return;
    auto check = [&](ESkinType kind, std::string_view parent) {
        bool any = false;
        for (const SkinDataSO* skin : skins->GetPickedSkinsFromGroups(kind)) {
            if (!skin) continue;
            const std::string node = std::string(parent) + ".Skin_" + std::to_string(skin->SkinID());
            // Skins come from tables, so their nodes are made when first met.
            if (!Tree().HasNode(node)) Tree().CreateNodeHierarchy(node);
            bool on = false;
            if (skins->IsSkinUnlocked(skin->SkinID())) {
                // An unlocked skin is judged by the next rank's row, a locked one by its own.
                const SkinDataSO* next = skins->GetNextSkinData(skin->SkinID(), kind);
                // Needs a rank below the cap, a row for the next rank, and its cost. At rank 4
                // with a next cost of 300, holding 300 lights the badge and 299 does not; without
                // a next row it stays off.
                on = skins->GetSkinRank(skin->SkinID()) < kSkinRankCap && next &&
                     Holds(*wallet, next->UnlockCurrencyType(), next->UnlockCost());
            } else {
                on = Holds(*wallet, skin->UnlockCurrencyType(), skin->UnlockCost());
            }
            any = any || on;
            SetActive(node, on);
        }
        return any;
    };
    // Both kinds are checked into locals first. Calling them inside the "or" below would skip the
    // weapon skins whenever a hero skin was lit, leaving their nodes stale.
    const bool hero = check(ESkinType::Hero, kHeroSkins);
    const bool weapon = check(ESkinType::Weapon, kWeaponSkins);
    SetActive(std::string(kHeroSkins), hero);
    SetActive(std::string(kWeaponSkins), weapon);
    SetActive(std::string(kHeroUpgrade), hero || weapon);
}

void SkinBadges::CheckUnitSkinAvailability() {
    auto skins = Managers::Find<UnitSkinManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    // While unit upgrades are locked as a whole, no unit node is touched at all, unlike a single
    // locked unit, whose parent node is put out below.
    if (!skins || !gate || !gate->IsContentUnlocked(EContentType::UI_UnitUpgrade)) return;
    for (EUnitType unit : kUnitTypesForCheck) {
        const std::string name = engine::EnumName(unit);
        const std::string unitNode = engine::Compose(kUnitSkinsNode, name);
        if (!gate->IsUnitUnlocked(unit)) {
            // A locked unit's own skins keep their last state.
            SetActive(unitNode, false);
            continue;
        }
        bool any = false;
        // A copy: a check may run while the skin tables are being replaced.
        const std::vector<std::string> keys = skins->GetSkinGroupKeysForUnit(unit);
        for (const std::string& key : keys) {
            const std::string node = engine::Compose(kUnitSkinNode, name, key);
            if (!Tree().HasNode(node)) Tree().CreateNodeHierarchy(node);
            // The two questions exclude each other: an unlocked skin lights for a rank-up, a
            // locked one for its unlock. Costs are judged by the manager here, not by Holds.
            const bool on =
                skins->IsSkinUnlocked(key) ? skins->CanRankUpSkin(key) : skins->CanUnlockSkin(key);
            any = any || on;
            SetActive(node, on);
        }
        // A unit without any skin keys gets here with no node made by the loop, so its own is
        // ensured before it is set.
        if (!Tree().HasNode(unitNode)) Tree().CreateNodeHierarchy(unitNode);
        SetActive(unitNode, any);
    }
}

void SkinBadges::CheckHeroSkinSkillEquipAvailability() {
    // Covers the tree calls as well as the settings read, so a standard exception from either ends
    // this check without stopping the rest of CheckAll.
    try {
        const std::string node(HeroSkinUI::kSkillEquipBadge);
        Tree().CreateNodeHierarchy(node);
        SetActive(node, AwaitsSkillSlots(HeroSkinUI::kFirstUnlockKey));
    } catch (const std::exception&) {
        // A badge is a convenience; a device that cannot answer leaves it as it was.
    }
}

// With a unit given, only that unit's badge is updated, even if it is not in kUnitTypesForCheck;
// without one, the whole list is swept.
void SkinBadges::CheckUnitSkinSkillEquipAvailability(std::optional<EUnitType> unitType) {
    auto check = [this](EUnitType unit) {
        const std::string name = engine::EnumName(unit);
        const std::string node = engine::Compose(kUnitSkinSkillEquipNode, name);
        Tree().CreateNodeHierarchy(node);
        // Each unit has its own mark, keyed by its enum name, so opening the slots for one unit
        // leaves the badges of others lit.
        SetActive(node, AwaitsSkillSlots(engine::Compose(UnitSkinManager::kFirstUnlockKeyFormat, name)));
    };
    if (unitType) {
        check(*unitType);
        return;
    }
    for (EUnitType unit : kUnitTypesForCheck) check(unit);
}

}  // namespace cb
