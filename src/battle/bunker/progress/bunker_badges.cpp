/*
 * Turns the state of the bunker managers, the wallet and one device setting into on and off marks
 * in the badge tree. Each check works its marks out afresh from the current state, so repeating
 * one does no harm. CheckAll runs them together, a wallet change repeats the level and skill
 * checks, and the signals hooked up in Wire repeat the check that belongs to the change.
 */
#include "battle/bunker/progress/bunker_badges.h"

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<BunkerBadges> kBunkerBadges("Bunker");

}  // namespace

// In the order of the sweep: the skin-skill slots, then the level, the skins and the skills.
void BunkerBadges::CheckAll() {
    CheckBunkerSkinSkillEquipAvailability();
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkinAvailability();
    CheckBunkerSkillUpgradeAvailability();
}

// Only the level and the skills are checked again here; the skins and the skill slots wait for
// their signals or the next full sweep.
void BunkerBadges::CheckAfterWalletChange(const WalletChanges&) {
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkillUpgradeAvailability();
}

// The bunker's managers outlive the badges' clean-up, so their signals are left too.
void BunkerBadges::Wire(bool subscribe) {
    // The same code joins and leaves the signals, depending on the flag, so a signal added here is
    // covered both ways. A manager that is not there is skipped.
    if (auto bunker = Managers::Find<BunkerUpgradeManager>())
        WireFeatureSignal(subscribe, bunker->OnBunkerUpgradeCompleted,
                          [this] { CheckBunkerUpgradeAvailability(); });
    if (auto skins = Managers::Find<BunkerSkinManager>()) {
        WireFeatureSignal(subscribe, skins->OnSkinUnlocked, [this] { OnBunkerSkinUnlocked(); });
        WireFeatureSignal(subscribe, skins->OnSkinRankUp, [this] { OnBunkerSkinRankUp(); });
    }
    if (auto skills = Managers::Find<BunkerSkillManager>())
        WireFeatureSignal(subscribe, skills->OnSkillUpgradeCompleted,
                          [this] { OnBunkerSkillUpgradeCompleted(); });
}

void BunkerBadges::CheckBunkerUpgradeAvailability() {
    auto bunker = Managers::Find<BunkerUpgradeManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // If one of the three is missing, the badge keeps its last state rather than going dark.
    if (!bunker || !gate || !wallet) return;
    const BunkerLevelUPDataSO* next = bunker->GetNextUpgradeData();
    const bool open = gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade) &&
                      bunker->CurrentLevel() < bunker->MaxUpgradeLevel() && next;
    // The flag open is true only when a next row exists, so the price is read only with a valid
    // pointer.
    SetActive("Lobby.Headquarter.BunkerUpgrade.Level",
              open && wallet->CanAfford(next->costType, next->costValue));
}

void BunkerBadges::CheckBunkerSkillUpgradeAvailability() {
    auto skills = Managers::Find<BunkerSkillManager>();
    if (!skills) return;
    bool any = false;
    for (EBunkerSkillType skill : skills->GetSkillsOrderedByUnlockLevel()) {
        const bool upgradable = skills->CanUpgradeSkill(skill);
        // The loop does not stop at the first hit, because each skill has a badge of its own to
        // set. The parent lights up when at least one of them does.
        any = any || upgradable;
        SetActive("Lobby.Headquarter.BunkerUpgrade.Skill." + engine::EnumName(skill), upgradable);
    }
    SetActive("Lobby.Headquarter.BunkerUpgrade.Skill", any);
}

void BunkerBadges::CheckBunkerSkinAvailability() {
    constexpr std::string_view kSkins = "Lobby.Headquarter.BunkerUpgrade.Skin";
    auto skins = Managers::Find<BunkerSkinManager>();
    // Unlike in the level and skill checks, a missing manager switches the badge off here, just as
    // a locked feature does.
    if (!skins || !ContentUnlockManager::IsUnlockedNow(EContentType::Feature_BunkerUpgrade)) {
        SetActive(std::string(kSkins), false);
        return;
    }
    bool any = false;
    for (const BunkerSkinDataSO* skin : skins->GetPickedSkinsFromGroups()) {
        if (!skin) continue;
        const std::string id = std::string(kSkins) + "." + skin->skinId;
        // Skin ids come from the table, so a skin's node may not exist yet and is made before it
        // is set.
        if (!Tree().HasNode(id)) Tree().CreateNodeHierarchy(id);
        // One badge serves both cases: an owned skin lights up when it can rank up, one not yet
        // owned when it can be unlocked.
        const bool on = skins->IsSkinUnlocked(skin->skinId) ? skins->CanRankUpSkin(skin->skinId)
                                                            : skins->CanUnlockSkin(skin->skinId);
        any = any || on;
        SetActive(id, on);
    }
    SetActive(std::string(kSkins), any);
}

// The skin-skill slots wait to be seen after the first bunker skin: the mark is 1 from that unlock
// until the player opens the slots.
void BunkerBadges::CheckBunkerSkinSkillEquipAvailability() {
    constexpr int kFirstUnlockSeen = 1;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // A key that was never written reads as 0, so the badge stays off, as it does without a
    // settings store.
    const bool waiting =
        settings && settings->GetInt(BunkerSkinManager::kFirstUnlockKey, 0) == kFirstUnlockSeen;
    SetActive("Lobby.Headquarter.BunkerSkin.SkillEquip", waiting);
}

}  // namespace cb
