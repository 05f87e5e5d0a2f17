/*
 * Turns minion races, rarities and ids into localized text, frame paths and sprites, and finds the
 * battle prefab and preview template for an id. The race and rarity lookups keep no state and
 * mostly fall back to a default case, while sprite lookups can come back empty. Icons and prefab
 * controllers go through one lazily created provider that caches them by minion id until a reset
 * drops it. Resolving an icon may load the prefab, so the two caches fill together.
 */
#include "meta/minions/screens/minion_utility.h"

#include "battle/flow/pools/prefab_library.h"
#include "battle/minions/base_minion_controller.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/assets/row_asset.h"
#include "core/text/text_utility.h"
#include "engine/app/reset_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

constexpr const char* kRaceFrame = "Sprites/UI/Minion/MinionRaceFrame/UI_minion_tribe frame";
// Both prefixes are completed with a rarity suffix by the functions below. The space in the file
// name is part of the path and must stay.
constexpr const char* kLevelFramePrefix = "Sprites/UI/Minion/MinionLevelFrame/UI_minion_level frame_";
constexpr const char* kSkillFrame = "Sprites/UI/ItemFrame/UI_frame_item_";

// Nothing reads the value; the constant exists so that the lambda runs during static
// initialization and registers the row type and its path alias.
const bool kRegistered = [] {
    RegisterRowAsset<MinionUIPrefabRegistrySO>("minion preview registry");
    ResourceManager::RegisterAlias(MinionUIPrefabRegistrySO::kPath, "tables/minions/ui_prefab_registry");
    return true;
}();

// Returns a reference to the pointer, so callers can both fill and clear the slot. As a
// function-local static it is ready whenever it is first used, whatever the initialization order.
MinionIconProvider*& Shared() {
    static MinionIconProvider* shared = nullptr;
    return shared;
}
const engine::ResetRegistration kResetIcons("minion icons", [] { MinionIconProvider::ResetStatics(); });

}  // namespace

// The list is written by hand, so a race added to the enum has to be added here as well.
std::vector<EUnitRaceType> MinionUtility::RaceTypeValues() {
    static const std::vector<EUnitRaceType> values = {EUnitRaceType::None,    EUnitRaceType::Human,
                                                      EUnitRaceType::Machine, EUnitRaceType::Nature,
                                                      EUnitRaceType::Alien,   EUnitRaceType::Ancient};
    return values;
}

// The key numbers do not follow the enum order: Alien is type_2 and Nature is type_4, so they
// cannot be computed from the value. Human, None and unknown values share type_5.
std::string MinionUtility::GetRaceType(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Machine:
            return UIText::Get("type_1");
        case EUnitRaceType::Nature:
            return UIText::Get("type_4");
        case EUnitRaceType::Alien:
            return UIText::Get("type_2");
        case EUnitRaceType::Ancient:
            return UIText::Get("type_3");
        default:
            return UIText::Get("type_5");
    }
}

// The race is ignored: one frame serves them all.
std::optional<Sprite> MinionUtility::GetFrameByRaceType(EUnitRaceType) {
    return ResourceUtility::LoadSprite(kRaceFrame);
}

// Keys come from two families, equipment_rarity_ up to Epic and grade_ for the rest, with grade_2
// for any rarity not listed.
std::string MinionUtility::GetLocalizedRarity(EMinionRarity rarity) {
    switch (rarity) {
        case EMinionRarity::Uncommon:
            return UIText::Get("equipment_rarity_uncommon");
        case EMinionRarity::Rare:
            return UIText::Get("equipment_rarity_rare");
        case EMinionRarity::Epic:
            return UIText::Get("equipment_rarity_epic");
        case EMinionRarity::Legendary:
            return UIText::Get("grade_5");
        case EMinionRarity::Mythic:
            return UIText::Get("grade_6");
        default:
            return UIText::Get("grade_2");
    }
}

std::string MinionUtility::GetLocalizedWithColoredByRarity(EMinionRarity rarity) {
    const char* colour = uncommonColorTextCode;
    if (rarity == EMinionRarity::Rare) colour = rareColorTextCode;
    if (rarity == EMinionRarity::Epic) colour = epicColorTextCode;
    if (rarity == EMinionRarity::Legendary) colour = legendaryColorTextCode;
    if (rarity == EMinionRarity::Mythic) colour = mythicColorTextCode;
    return TextUtility::ColorText(GetLocalizedRarity(rarity), colour);
}

// Returns a path, not a loaded sprite. Suffixes differ from the enumerator names, so Uncommon
// gives "UI_minion_level frame_high" and Mythic ends in "Unique".
std::string MinionUtility::GetMinionLevelFrameSprtie(EMinionRarity rarity) {
    switch (rarity) {
        case EMinionRarity::Uncommon:
            return std::string(kLevelFramePrefix) + "high";
        case EMinionRarity::Rare:
            return std::string(kLevelFramePrefix) + "rare";
        case EMinionRarity::Epic:
            return std::string(kLevelFramePrefix) + "epic";
        case EMinionRarity::Legendary:
            return std::string(kLevelFramePrefix) + "legendary";
        case EMinionRarity::Mythic:
            return std::string(kLevelFramePrefix) + "Unique";
        default:
            return std::string(kLevelFramePrefix) + "common";
    }
}

std::optional<Sprite> MinionUtility::GetMinionSkillIcon(const MinionSkillDataSO* skill) {
    if (!skill || skill->iconPath.empty()) return std::nullopt;
    return ResourceUtility::LoadSprite(skill->iconPath);
}

std::optional<Sprite> MinionUtility::GetMinionSkillFrameByRarity(EMinionRarity rarity) {
    // The enumerator's name becomes part of the file name, so Rare loads "UI_frame_item_Rare" and
    // renaming an enumerator changes the path. Values outside the enum stop here.
    if (!IsKnownMinionRarity(rarity)) return std::nullopt;
    return ResourceUtility::LoadSprite(std::string(kSkillFrame) + std::string(engine::EnumName(rarity)));
}

std::optional<Sprite> MinionUtility::GetRaritySprite(EMinionRarity rarity) {
    return ResourceUtility::GetMinionBGImage(rarity);
}

// ---------------------------------------------------------------- icons

MinionIconProvider& MinionIconProvider::Instance() {
    if (!Shared()) Shared() = new MinionIconProvider();
    return *Shared();
}

// References obtained from Instance() dangle after this. Both caches go with the object, and the
// next Instance() call starts afresh.
void MinionIconProvider::ResetStatics() {
    delete Shared();
    Shared() = nullptr;
}

// The cache is keyed by id alone, so a different row passed later for the same id still gets the
// first icon. A null row yields nothing even when an icon is cached.
std::optional<Sprite> MinionIconProvider::GetIcon(int32_t minionId, const MinionDataSO* row) {
    if (!row) return std::nullopt;
    if (auto cached = _iconCache.find(minionId); cached != _iconCache.end()) return cached->second;
    std::optional<Sprite> icon;
    if (!row->iconPath.empty()) icon = ResourceUtility::LoadSprite(row->iconPath);
    // Without an icon of its own, the battle object's icon stands in, else its first picture.
    if (!icon)
        if (BaseMinionController* prefab = GetPrefab(minionId, row)) {
            if (!prefab->Icon().empty()) icon = ResourceUtility::LoadSprite(prefab->Icon());
            // This last resort wraps the renderer's sprite name directly, without going through
            // LoadSprite.
            if (!icon)
                if (auto* renderer = prefab->GetNode()->GetComponentInChildren<engine::SpriteRenderer>(true))
                    if (!renderer->sprite.empty()) icon = Sprite{renderer->sprite};
        }
    // Only successes are stored, so a minion without any icon repeats the whole search on each
    // call.
    if (icon) _iconCache[minionId] = *icon;
    return icon;
}

BaseMinionController* MinionIconProvider::GetPrefab(int32_t minionId, const MinionDataSO* row) {
    if (!row || row->prefabPath.empty()) return nullptr;
    // An entry whose reference has become empty counts as a miss; the prefab is then loaded again
    // and the entry overwritten.
    if (auto cached = _prefabCache.find(minionId); cached != _prefabCache.end() && cached->second)
        return cached->second.Get();
    engine::Node* prefab = PrefabLibrary::Load(row->prefabPath);
    // A failed load and a prefab without the controller both give null, and neither is cached.
    auto* controller = prefab ? prefab->GetComponent<BaseMinionController>() : nullptr;
    if (controller) _prefabCache[minionId] = engine::Ref<BaseMinionController>(controller);
    return controller;
}

// ---------------------------------------------------------------- preview templates

const MinionUIPrefabEntry* MinionUIPrefabRegistrySO::GetEntry(int32_t minionId) const {
    // If an id occurs twice, the first entry wins. The pointer refers into _entries, so it lasts
    // only while that list is unchanged.
    for (const MinionUIPrefabEntry& entry : _entries)
        if (entry._minionId == minionId) return &entry;
    return nullptr;
}

std::string MinionUIPrefabRegistrySO::GetPrefab(int32_t minionId) const {
    const MinionUIPrefabEntry* entry = GetEntry(minionId);
    // An empty string means either no entry or an entry with an empty name; GetEntry tells them
    // apart.
    return entry ? entry->_prefab : std::string();
}

}  // namespace cb
