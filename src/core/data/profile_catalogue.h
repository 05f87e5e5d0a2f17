// The catalogue of profile icons and frames with their pictures, in display order, and whether the
// player has unlocked one. The content gate makes one of each, fills the frames, then the icons,
// and asks every unlock question here with the player's level and the skin services it has.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

// Level1, Level10 and Level30 double as the level they require, so their numbers must not change.
// A new level condition also needs a case in SharedCheck, or it falls through to the checks by
// kind and is refused there.
CB_ENUM(EProfileUnlockCondition, int32_t, None = 0, Level1 = 1, Level10 = 10, Level30 = 30,
        UnitUnlocked = 100, UnitSkinUnlocked = 101, HeroSkinUnlocked = 102, HordeTierUnlocked = 103,
        TimedReward = 200, PermanentReward = 201)
CB_ENUM(EFrameParameter, int32_t, None = 0, ATK = 1, finalATK = 2, finalATK_event = 3)

struct ProfileIconDataSO {
    // The key for lookups and unlock questions. It is separate from the position in the list,
    // which comes from order.
    int32_t iconIndex = 0;
    int32_t order = 0;
    std::string iconNameKey;
    std::string iconPath;
    EProfileUnlockCondition unlockCondition = EProfileUnlockCondition::None;
    // Its meaning depends on unlockCondition: a unit type name for UnitUnlocked, a skin's raw name
    // for HeroSkinUnlocked, and text passed unchanged to the services for unit skins and horde
    // tiers. Level conditions ignore it.
    std::string unlockValueString;
    std::string unlockDescriptionKey;
    FIELDS(iconIndex, order, iconNameKey, iconPath, unlockCondition, unlockValueString, unlockDescriptionKey)
};

struct ProfileFrameDataSO {
    int32_t frameIndex = 0;
    int32_t order = 0;
    std::string frameNameKey;
    std::string framePath;
    EProfileUnlockCondition unlockCondition = EProfileUnlockCondition::None;
    // Read as for icons, except that HeroSkinUnlocked expects a decimal skin id here. The timed
    // and permanent conditions ignore it and ask by frame index.
    std::string unlockValueString;
    std::string unlockDescriptionKey;
    // Parameter and value are carried into the runtime entry unchanged; no unlock check reads
    // them.
    EFrameParameter parameter = EFrameParameter::None;
    float value = 0;
    FIELDS(frameIndex, order, frameNameKey, framePath, unlockCondition, unlockValueString,
           unlockDescriptionKey, parameter, value)
};

// The authored rows (assets/tables/core/profile_icons.json, profile_frames.json).
inline constexpr std::string_view ICON_SO_PATH = "ScriptableObjects/ProfileIconData/";
inline constexpr std::string_view FRAME_SO_PATH = "ScriptableObjects/ProfileFrameData/";
inline constexpr size_t kImageBatchSize = 12;

// The checks shared by icons and frames; the rest differ by kind.
namespace profile_unlock {
// Meant for the level conditions only. Any other condition would have its enum number taken as a
// level, so UnitUnlocked would ask for level 100.
bool MeetsLevel(EProfileUnlockCondition condition, int32_t playerLevel);
std::optional<EUnitType> UnitNamed(std::string_view text);
std::optional<int32_t> SkinIdOf(std::string_view text);

// The conditions icons and frames answer alike; nothing for the others.
template <class Gate, class UnitSkins>
std::optional<bool> SharedCheck(EProfileUnlockCondition condition, const std::string& text,
                                int32_t playerLevel, const Gate* gate, const UnitSkins* unitSkins) {
    // The result has three states: true and false are final answers, and an empty optional tells
    // the caller to go on to the conditions of its own kind.
    switch (condition) {
        case EProfileUnlockCondition::None:
            return true;
        case EProfileUnlockCondition::Level1:
        case EProfileUnlockCondition::Level10:
        case EProfileUnlockCondition::Level30:
            return MeetsLevel(condition, playerLevel);
        case EProfileUnlockCondition::UnitUnlocked: {
            auto unit = UnitNamed(text);
            // An absent gate or an unknown unit name gives false, not an empty optional, so the
            // unit stays locked and no further check runs.
            return gate && unit && gate->IsUnitUnlocked(*unit);
        }
        case EProfileUnlockCondition::UnitSkinUnlocked:
            return unitSkins && !text.empty() && unitSkins->IsSkinUnlocked(text);
        default:
            // Covers hero skins, horde tiers and the two reward conditions, and also a number from
            // the data that matches no enumerator.
            return std::nullopt;
    }
}
}  // namespace profile_unlock

class ProfileIconRuntimeDataSO {
public:
    struct IconData {
        int32_t iconIndex = 0;
        int32_t order = 0;
        std::string iconNameKey;
        // Empty until Build has loaded the picture from iconPath.
        std::optional<Sprite> iconSprite;
        std::string iconPath;
        EProfileUnlockCondition unlockCondition = EProfileUnlockCondition::None;
        std::string unlockValueString;
        std::string unlockDescriptionKey;
    };

    engine::Task<> Initialize();
    // Builds the list from rows (the packed ones by default).
    void Build(const std::vector<ProfileIconDataSO>& rows);
    // The reference shows the live list, so a later Build changes what the caller sees.
    const std::vector<IconData>& GetAllIcons() const { return iconList; }
    const IconData* GetIconByIndex(int32_t iconIndex) const;

    // Gate: IsUnitUnlocked(EUnitType), IsHordeTierIconUnlocked(text); unit skins: IsSkinUnlocked(text);
    // skins: GetUnlockedSkinsOnly(ESkinType) giving rows with SkinRawName(). Each may be absent.
    template <class Gate, class UnitSkins, class Skins>
    bool IsIconUnlocked(int32_t iconIndex, int32_t playerLevel, const Gate* gate, const UnitSkins* unitSkins,
                        const Skins* skins) const {
        const IconData* icon = GetIconByIndex(iconIndex);
        // An unknown index counts as locked. That includes rows Build dropped for lacking a
        // picture path.
        if (!icon) return false;
        const std::string& text = icon->unlockValueString;
        // This tests whether there is an answer, not whether it is true: a shared false is
        // returned at once. A Level30 icon at level 12 ends here as locked.
        if (auto shared =
                profile_unlock::SharedCheck(icon->unlockCondition, text, playerLevel, gate, unitSkins))
            return *shared;
        switch (icon->unlockCondition) {
            case EProfileUnlockCondition::HeroSkinUnlocked:
                if (!skins || text.empty()) return false;
                // Icons name the hero skin by its raw name, so the unlocked hero skins are
                // searched for an exact, case-sensitive match. Frames ask by numeric id instead.
                for (const auto& skin : skins->GetUnlockedSkinsOnly(ESkinType::Hero))
                    if (skin->SkinRawName() == text) return true;
                return false;
            case EProfileUnlockCondition::HordeTierUnlocked:
                return gate && gate->IsHordeTierIconUnlocked(text);
            default:
                return false;  // timed and permanent grants are frames' only
        }
    }

private:
    // After Build it is sorted by order and holds only entries with a non-empty path.
    // GetIconByIndex returns pointers into it.
    std::vector<IconData> iconList;
};

class ProfileFrameRuntimeDataSO {
public:
    struct FrameData {
        int32_t frameIndex = 0;
        int32_t order = 0;
        std::string frameNameKey;
        // Empty until Build has loaded the picture from framePath.
        std::optional<Sprite> frameSprite;
        std::string framePath;
        EProfileUnlockCondition unlockCondition = EProfileUnlockCondition::None;
        std::string unlockValueString;
        std::string unlockDescriptionKey;
        EFrameParameter parameter = EFrameParameter::None;
        float value = 0;
    };

    engine::Task<> Initialize();
    void Build(const std::vector<ProfileFrameDataSO>& rows);
    const std::vector<FrameData>& GetAllFrames() const { return frameList; }
    const FrameData* GetFrameByIndex(int32_t frameIndex) const;

    // Gate: IsUnitUnlocked, IsTimedProfileFrameUnlocked(index), IsPermanentProfileFrameUnlocked(index);
    // unit skins: IsSkinUnlocked(text); skins: IsSkinUnlocked(int id).
    template <class Gate, class UnitSkins, class Skins>
    bool IsFrameUnlocked(int32_t frameIndex, int32_t playerLevel, const Gate* gate,
                         const UnitSkins* unitSkins, const Skins* skins) const {
        const FrameData* frame = GetFrameByIndex(frameIndex);
        // An unknown index counts as locked, whatever the player's level.
        if (!frame) return false;
        const std::string& text = frame->unlockValueString;
        if (auto shared =
                profile_unlock::SharedCheck(frame->unlockCondition, text, playerLevel, gate, unitSkins))
            return *shared;
        switch (frame->unlockCondition) {
            case EProfileUnlockCondition::HeroSkinUnlocked: {
                // The text must be a plain number: "105" asks the skin service about skin 105,
                // while "105b" gives no id and leaves the frame locked.
                auto id = profile_unlock::SkinIdOf(text);
                return skins && id && skins->IsSkinUnlocked(*id);
            }
            case EProfileUnlockCondition::TimedReward:
                // Reward grants are recorded against the frame itself, so the gate is asked by
                // frameIndex and the row's text plays no part.
                return gate && gate->IsTimedProfileFrameUnlocked(frameIndex);
            case EProfileUnlockCondition::PermanentReward:
                return gate && gate->IsPermanentProfileFrameUnlocked(frameIndex);
            default:
                return false;  // horde tiers are icons' only
        }
    }

private:
    // Sorted by order after Build, with the sprites inside the entries; pointers from
    // GetFrameByIndex lead into it.
    std::vector<FrameData> frameList;
};

}  // namespace cb
