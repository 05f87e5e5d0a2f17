/*
 * Checks that every sound key listed here has a recipe that can be turned into a clip, and that
 * the sounds played in a loop are marked as seamless. The audio folder is searched for upwards
 * from the working directory, then each key is read as a file name and synthesised on the spot.
 * Music is looked up in BGM and effects in SFX. The lists are written by hand, so a new key is
 * covered only once it is added here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/synth.h"
#include "engine/device/atomic_file.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Climbs from the working directory to the first folder that has both a CMakeLists.txt and
// assets/audio. Asking for both keeps a subfolder with a CMakeLists.txt of its own from being
// taken for the root: started in build/tests, the search tries build/tests, then build, then the
// folder above. An empty path means nothing was found.
fs::path AudioFolder() {
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeLists.txt") && fs::is_directory(dir / "assets/audio"))
            return dir / "assets/audio";
        // The parent of a file system's root is that root itself, so the path never becomes empty
        // there; without this stop the loop would not end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// The key is used unchanged as the file name: "lobby_bgm" reads lobby_bgm.synth. A missing file
// gives null, which the test reports under the key's name.
engine::AudioClipPtr Clip(const fs::path& folder, const std::string& key) {
    const std::optional<std::string> text = engine::ReadWholeFile(folder / (key + ".synth"));
    if (!text) return nullptr;
    return engine::SynthesizeRecipe(*text, key).clip;
}

// Every key the game asks for; keys are case-sensitive file names.
const char* const kMusic[] = {"title_bgm", "lobby_bgm", "guild_lobby_bgm",
                              "game_bgm",  "boss_bgm",  "EventBGM"};
// The spelling must match the file exactly, and it is not uniform: "boss5Attack" starts with a
// small letter and "Boss5Counter" with a capital. A file system that ignores case would let a
// wrong spelling pass here and fail elsewhere.
const char* const kEffects[] = {"ButtonClick",
                                "BottomTab",
                                "RewardPopup",
                                "RewardItemAppear",
                                "GameStart",
                                "IngameStart",
                                "upgrade",
                                "enhance_sound",
                                "option_change",
                                "ChipEquipment",
                                "VictoryResult",
                                "DefeatResult",
                                "BossNoti",
                                "BunkerDissolve",
                                "cardchoice",
                                "cardselect",
                                "cardeffect",
                                "allcards",
                                "onemore",
                                "lucky_selection",
                                "MarineAttack",
                                "CarrierAttack",
                                "InterceptorAttack",
                                "ArchonAttack",
                                "DragoonAttack",
                                "DragoonAttackLoop",
                                "TurretAttack",
                                "TurretHit",
                                "thorhit",
                                "BullgomAttack",
                                "BullgomHit",
                                "VesselStart",
                                "VesselHit",
                                "TemplerAttack",
                                "TemplerHit",
                                "airmanattack",
                                "Ninja",
                                "DrFrostAttack",
                                "DrFrostAttackLoop",
                                "12301SpawnSkill",
                                "13201Charging",
                                "13201ChargingAttack",
                                "13201MoveStart",
                                "13201MoveLoop",
                                "13201NormalAttack",
                                "50101LaserStart",
                                "50101LaserLoop",
                                "boss5Attack",
                                "Boss5Counter",
                                "boss5OnPhase",
                                "FourthBossSpawn",
                                "FourthBossAttack",
                                "PunchKingPunch",
                                "gacha_start",
                                "gacha_loop",
                                "gacha_finish",
                                "gacha_effect_uncommon",
                                "gacha_effect_rare",
                                "gacha_effect_epic",
                                "gacha_effect_legendary",
                                "gacha_effect_mythic",
                                "gacha_effect_transcend",
                                "1_RouletteSpin",
                                "2_RouletteStop",
                                "3_RouletteStart",
                                "4_PointerHitSound",
                                "5_RewardClaim",
                                "InsertCoin",
                                "Draw",
                                "Win",
                                "Fail",
                                "Bonus",
                                "Beep",
                                "event_normal_reward_select",
                                "event_rare_reward_select",
                                "event_final_reward_select",
                                "use_water",
                                "grow_tree",
                                "RocketLaunch",
                                "RocketLoop"};
// Played on a looping source; a click at the seam would be heard hundreds of times.
const char* const kLoops[] = {"ArchonAttack",   "DragoonAttackLoop", "DrFrostAttackLoop", "13201MoveLoop",
                              "50101LaserLoop", "RocketLoop",        "gacha_loop"};

TEST(SoundKeys, EveryKeyHasItsClipAndEveryLoopIsSeamless) {
    fs::path audio = AudioFolder();
    // Without a folder the paths below would be relative to the working directory and fail on the
    // first music key, hiding the real reason.
    ASSERT_FALSE(audio.empty());
    for (const char* key : kMusic) {
        auto clip = Clip(audio / "BGM", key);
        // Asserted and not merely expected, because the next check reads through the pointer; the
        // test therefore stops at the first missing track. Every music track has to loop
        // seamlessly.
        ASSERT_TRUE(clip) << key;
        EXPECT_TRUE(clip->seamlessLoop) << key;
    }
    // Nothing is read from these clips, so a failure does not stop the loop and one run names
    // every missing effect.
    for (const char* key : kEffects) EXPECT_TRUE(Clip(audio / "SFX", key)) << key;
    // These keys are in the effects list as well; here they are synthesised again to look at the
    // loop mark. A looped effect missing from kLoops would be checked only for its existence.
    for (const char* key : kLoops) {
        auto clip = Clip(audio / "SFX", key);
        ASSERT_TRUE(clip) << key;
        EXPECT_TRUE(clip->seamlessLoop) << key;
    }
}

}  // namespace
}  // namespace cb
