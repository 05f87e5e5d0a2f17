// The battlefield drawn for real, offscreen: a stage's field with its walkers and snakes, and a
// centre stage's wider view. CB_BATTLE_SHOTS=folder saves each picture for a look.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/bunker/bunker_trap_component.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/drfrost/blizzard_controller.h"
#include "battle/units/drfrost/fan_blizzard_controller.h"
#include "battle/units/turret/burn_area_controller.h"
#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/text/text_utility.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/object/object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/signals/message_broker.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/text/world_text.h"
#include "flow_fixture.h"
#include "services/camera/camera_load_completed.h"
#include "support/shot_frames.h"

namespace cb {
namespace {

class BattleShots : public testing::FlowTest {
protected:
    BattleShots() {
        engine::PlatformOptions options;
        options.headless = true;
        options.width = 720;
        options.height = 1520;
        platform_ = engine::Platform::Start(options);
        graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
        testing::FillOnlyShotFrames(*graphics_);
        engine::ServeFromManifest(graphics_->Atlas(),
                                  engine::SpriteManifest::Load(*engine::Assets::FindRoot()));
    }
    ~BattleShots() override {
        app_.reset();  // the scenes go while the graphics still stand
        graphics_.reset();
    }
    void EnterBattle(int32_t stageId) {
        Get<SceneManager>().LoadGameSceneAsync(GameModeType::Standard, stageId).Forget();
        // The battle's tables load a few rows a frame, for as many frames as their content needs.
        // The battle's tables load a few rows a frame, for as many frames as their content needs,
        // and the stage starts after them.
        ASSERT_GE(FramesUntil([&] { return Get<StageManager>().IsWaveDataLoaded(); }), 0);
        Seconds(3);
        engine::MessageBroker::Publish(OnCameraLoadCompleted{});
        Frames(2);
    }
    // The next frame as drawn; saved when a folder is named.
    engine::Image Shoot(const std::string& name) {
        return testing::ShootFrame(*graphics_, [&] { Frames(1); }, name, "CB_BATTLE_SHOTS");
    }
    // Sampled pixels of the barrier wave's cyan, which nothing else on the field is as much of.
    static int WaveCyanPixels(const engine::Image& frame) {
        int cyan = 0;
        for (int y = 0; y < frame.Height(); y += 8)
            for (int x = 0; x < frame.Width(); x += 8) {
                const engine::Color c = frame.At(x, y);
                if (c.r < 0.6f && c.g > 0.55f && c.b > 0.8f) ++cyan;
            }
        return cyan;
    }
    // How far the picture is from the clear colour of the night sky, on the whole.
    static int LitPixels(const engine::Image& frame) {
        int lit = 0;
        for (int y = 0; y < frame.Height(); y += 8)
            for (int x = 0; x < frame.Width(); x += 8)
                if (frame.At(x, y).r > 0.12f || frame.At(x, y).b > 0.25f) ++lit;
        return lit;
    }

    // Where the battle's camera looks.
    static engine::Vec2 ViewCentre() {
        engine::Camera* camera = engine::Scenes::Active().FindComponent<engine::Camera>();
        if (camera) return camera->GetNode()->Position();
        ADD_FAILURE() << "no camera";
        return {};
    }
    // A copy of an enemy's template with every mark it carries shown, as no copy of it has yet.
    static engine::Node* CopyWithEveryMarkShown(const char* path, engine::Vec2 at) {
        engine::Node* copy = PrefabLibrary::Instantiate(path, at.x, at.y);
        if (copy)
            for (engine::Node* mark : copy->Children()) mark->SetActive(true);
        return copy;
    }

    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Graphics> graphics_;
};

TEST_F(BattleShots, AStageFillsTheFieldWithItsEnemies) {
    EnterBattle(2001);
    Seconds(6);
    ASSERT_GT(Get<EnemyManager>().AliveEnemyCount(), 2);
    engine::Image frame = Shoot("battle_stage_2001");
    ASSERT_GT(frame.Width(), 0);
    EXPECT_GT(LitPixels(frame), 100);
}

TEST_F(BattleShots, ACentreStageShowsTheWiderField) {
    EnterBattle(2003);
    Seconds(4);
    ASSERT_TRUE(Get<StageManager>().Is360AttackModeEnabled);
    engine::Image frame = Shoot("battle_stage_2003_centre");
    EXPECT_GT(LitPixels(frame), 100);
}

// The wave's rings grow to many times the screen. A picture of that size would take the atlas's
// whole budget, empty every page that the field's pictures lie on and have them made again: a
// stutter each time the wave goes off.
TEST_F(BattleShots, TheBarrierWaveShowsWithoutEmptyingTheAtlas) {
    EnterBattle(2001);
    Managers::Instance()->CreateManager<BaseSystemManager>(200, true);
    Seconds(2);
    const int cyanBefore = WaveCyanPixels(Shoot("barrier_wave_before"));
    BaseController* bunker = Get<BaseSystemManager>().CurrentBase();
    ASSERT_TRUE(bunker && bunker->SkillController());
    // Shown as the bunker's skills show it.
    engine::Node* wave = bunker->SkillController()->_waveEffectInstance->Clone(nullptr);
    wave->SetPosition(bunker->Position() - engine::Vec2{0, BunkerSkillController::kWaveEffectDepth});
    wave->SetActive(true);

    const engine::SpriteAtlas& atlas = graphics_->Atlas();
    const uint64_t generation = atlas.Generation();
    Seconds(0.6);
    EXPECT_GT(WaveCyanPixels(Shoot("barrier_wave")), cyanBefore + 300) << "the rings are drawn";
    Seconds(0.8);
    EXPECT_EQ(atlas.Generation(), generation) << "the atlas let pictures go for the wave's";
    wave->Destroy();
}

// A template's pictures made ahead of its first copy from its description, at the scale its copies
// are given, through the battle's camera (Thor's field at its card's size, a fan's wedge, a main
// blizzard at a carded width, burning ground whose look is scaled to its radius, Thor's hit flash,
// whose glow is a particle's; on this screen the large ones are made a band a frame, from the pixels
// the drawn pictures leave): the first copies' first draw makes none of them, and making them built
// no object.
TEST_F(BattleShots, ATemplatesPicturesMadeAheadAreWholeAtTheFirstDrawOfItsCopies) {
    EnterBattle(2001);
    engine::Camera* camera = engine::Scenes::Active().FindComponent<engine::Camera>();
    ASSERT_TRUE(camera);
    constexpr float kBurnRadius = 1.5f, kFlashScale = 4.75f;
    auto scaled = [](engine::Vec2 scale) { return [=](engine::Node& copy) { copy.SetLocalScale(scale); }; };
    struct Template {
        const char* path;
        engine::Vec2 scale;
        std::function<void(engine::Node&)> drawAsPlayed;
    };
    const Template templates[] = {
        {"Prefabs/Units/ThorLightningField", {2, 2}, scaled({2, 2})},
        {"Prefabs/Units/DrFrostFanBlizzard", FanBlizzardController::kScale,
         scaled(FanBlizzardController::kScale)},
        {"Prefabs/Units/DrFrostBlizzard", BlizzardController::MainScale(21.6f),
         scaled(BlizzardController::MainScale(21.6f))},
        {"Prefabs/Units/TurretBurnArea",
         {BurnAreaController::LookScale(kBurnRadius), BurnAreaController::LookScale(kBurnRadius)},
         [](engine::Node& copy) {
             copy.GetComponent<BurnAreaController>()->Initialize(copy.Position(), kBurnRadius, 5, 0, {});
         }},
        {"Prefabs/Effects/ThorHit", {kFlashScale, kFlashScale}, [](engine::Node& copy) {
             copy.SetLocalScale(kFlashScale);
             copy.GetComponentInChildren<engine::ParticleEmitter>()->Play();
         }}};
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    auto madeAndMaking = [&] { return atlas.RasterCount() + atlas.PendingCount(); };
    auto waitForThePictures = [&] {
        for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
        ASSERT_EQ(atlas.PendingCount(), 0u);
    };
    waitForThePictures();
    const size_t objects = engine::Object::LiveCount();
    for (const Template& t : templates) {
        const uint64_t before = madeAndMaking();
        PrefabLibrary::PreparePictures(t.path, t.scale, *camera);
        EXPECT_GT(madeAndMaking(), before) << t.path << ": nothing made or being made";
    }
    EXPECT_EQ(engine::Object::LiveCount(), objects) << "a template was built to read its sprites";
    waitForThePictures();

    const uint64_t made = atlas.RasterCount();
    const engine::Vec2 centre = camera->GetNode()->Position();
    for (const Template& t : templates)
        t.drawAsPlayed(*PrefabLibrary::Instantiate(t.path, centre.x, centre.y));
    Frames(1);
    EXPECT_EQ(atlas.RasterCount(), made) << "a first draw made its picture";
    EXPECT_EQ(atlas.PendingCount(), 0u);
}

// A template's pictures made ahead at several sizes, as Thor's hit flash is at up to five, read one
// expansion of the template: each making expanded it anew.
TEST_F(BattleShots, PicturesMadeAheadAtSeveralSizesExpandTheirTemplateOnce) {
    EnterBattle(2001);
    engine::Camera* camera = engine::Scenes::Active().FindComponent<engine::Camera>();
    ASSERT_TRUE(camera);
    engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
    engine::TemplateErrors errors;
    library.AddMarkup(
        "Units_PicturesMadeAhead",
        R"(<Node name="@probe_name" component="SpriteRenderer" sprite="Sprites/Currency/RefineCurrency_Icon"/>)",
        "Units_PicturesMadeAhead.xml", errors);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    // Each expansion looks up the template's one text.
    int expansions = 0;
    library.SetTextLookup([&](std::string_view key) -> std::optional<std::string> {
        if (key == "probe_name") ++expansions;
        return std::string(key);
    });
    struct NoLookupAfter {
        ~NoLookupAfter() { engine::TemplateLibrary::Main().SetTextLookup(nullptr); }
    } noLookupAfter;
    for (const float scale : {1.0f, 1.5f, 2.25f, 3.0f, 4.75f})
        PrefabLibrary::PreparePictures("Prefabs/Units/PicturesMadeAhead", {scale, scale}, *camera);
    EXPECT_EQ(expansions, 1);
}

// Enemies come from pools filled at a kind's first spawn: the pictures of each kind that the
// stage's waves bring, its body and its debuffs' marks, and of a snake body's chests are made as
// the stage starts and kept off the atlas's pages, so that each first draw places one of them and
// rasterises nothing.
TEST_F(BattleShots, TheStagesEnemiesAreDrawnFromPicturesMadeAsItStarted) {
    EnterBattle(2001);  // crawlers, bats and a snake
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
    const size_t ahead = atlas.OffPageCount();
    const uint64_t made = atlas.RasterCount();
    const engine::Vec2 centre = ViewCentre();
    // A bat before its wave, every mark shown, and the chests as a snake body wears them.
    ASSERT_TRUE(CopyWithEveryMarkShown("Prefabs/Enemies/1002", centre));
    engine::Node* body = PrefabLibrary::Load("Prefabs/Snake/Base/BaseHead")->FindChild("BodyTemplate");
    ASSERT_TRUE(body);
    for (const char* chest : {"Chest", "EpicChest", "RouletteChest"}) {
        engine::Node* copy = body->FindChild(chest)->Clone(nullptr);
        copy->SetPosition(centre);
        copy->SetActive(true);
    }
    Frames(1);
    const size_t placed = ahead - atlas.OffPageCount();
    EXPECT_GE(placed, 10u) << "the bat, its marks' pictures and the chests";
    EXPECT_EQ(atlas.RasterCount() - made, placed) << "a first draw rasterised its picture";
}

// A blown trap leaves a burning zone whose ground, drawn at one size, is made a band a frame: the
// stand-in drawn meanwhile is made as the stage starts (this fixture's bunker comes after it, so the
// bunker is asked here as the start asks it), when the bunker lays traps and has learned the zone,
// and placed at the zone's first draw.
TEST_F(BattleShots, ABlownTrapsZoneStandsInWithAPictureMadeAsTheStageStarted) {
    EnterBattle(2001);
    Managers::Instance()->CreateManager<BunkerSkillManager>(323, true);
    Managers::Instance()->CreateManager<BaseSystemManager>(200, true);
    BunkerSkillManager& skills = Get<BunkerSkillManager>();
    skills.SetSkillLevel(EBunkerSkillType::BunkerTrap, 1);
    skills.SetSkillLevel(EBunkerSkillType::TrapAreaDamage, 1);
    Frames(2);
    BaseController* bunker = Get<BaseSystemManager>().CurrentBase();
    ASSERT_TRUE(bunker && bunker->SkillController());
    BunkerSkillController& traps = *bunker->SkillController();
    traps.SetupBunkerTraps();
    ASSERT_FALSE(traps.ActiveTraps().empty());
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
    const size_t before = atlas.OffPageCount();
    traps.PrepareTrapZonePictures();
    const size_t ahead = atlas.OffPageCount();
    EXPECT_GT(ahead, before) << "nothing made for the zone";
    engine::Node* trap = traps.ActiveTraps().front().Get();
    ASSERT_TRUE(trap);
    trap->GetComponent<BunkerTrapComponent>()->Explode();
    Frames(2);  // the zone, then its look
    EXPECT_EQ(atlas.PendingCount(), 1u) << "the zone's ground is not being made a band a frame";
    EXPECT_GE(ahead - atlas.OffPageCount(), 1u) << "its stand-in was rasterised as it first showed";
}

// A mode that runs its own stage, as the guild raid does, starts it past the stage manager's own
// start: the pictures of the enemies its waves bring are made ahead there too.
TEST_F(BattleShots, TheRaidsEnemiesAreDrawnFromPicturesMadeAsItsStageStarted) {
    Get<SceneManager>().LoadGuildRaidSceneAsync(9001).Forget();  // walkers of one kind and the boss
    // The battle's tables load a few rows a frame, for as many frames as their content needs.
    ASSERT_GE(FramesUntil([&] { return Get<StageManager>().IsWaveDataLoaded(); }), 0);
    Seconds(3);
    engine::MessageBroker::Publish(OnCameraLoadCompleted{});
    ASSERT_EQ(Get<SceneManager>().CurrentGameMode, GameModeType::GuildRaid);
    // Started as the game starts it once the raid's entrance and first picks are over.
    Get<StageManager>().StartStageWithStageDataAsync(Stage(9001)).Forget();
    Frames(2);
    ASSERT_TRUE(Get<StageManager>().CurrentStageData);
    ASSERT_EQ(Get<StageManager>().CurrentStageData->stageID, 9001);
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    const size_t ahead = atlas.OffPageCount();
    // A walker of the raid's wave with every mark shown, which no walker has shown yet.
    ASSERT_TRUE(CopyWithEveryMarkShown("Prefabs/Enemies/1001", ViewCentre()));
    Frames(1);
    const size_t placed = ahead - atlas.OffPageCount();
    EXPECT_GE(placed, 5u) << "the walker's marks were rasterised as they first showed";
}

// Pictures made ahead for a battle and never drawn in it (one left at once draws few of them) are
// let go as it is left for the lobby, and the next battle makes its own again.
TEST_F(BattleShots, PicturesMadeAheadForABattleAndNotDrawnGoWithIt) {
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    EnterBattle(2001);
    ASSERT_GT(atlas.OffPageCount(), 0u) << "nothing made ahead as the stage started";
    Get<SceneManager>().ReturnToLobbyAsync(false, false).Forget();
    Seconds(6);
    ASSERT_EQ(Get<SceneManager>().CurrentSceneName, scenes::kLobby);
    EXPECT_EQ(atlas.OffPageCount(), 0u) << "kept after the battle";
    EnterBattle(2001);
    EXPECT_GT(atlas.OffPageCount(), 0u) << "the next battle made none";
}

// A snake body writes its health as a damage number: the glyphs are made as the stage starts and
// kept off the glyph pages, so that the bodies' first texts rasterise none.
TEST_F(BattleShots, ASnakeBodysHealthShowsThroughGlyphsMadeAsTheStageStarted) {
    EnterBattle(2001);  // a stage with a snake
    engine::Camera* camera = engine::Scenes::Active().FindComponent<engine::Camera>();
    ASSERT_TRUE(camera);
    engine::Node* body = PrefabLibrary::Load("Prefabs/Snake/Base/BaseHead")->FindChild("BodyTemplate");
    ASSERT_TRUE(body && body->FindChild("HpText"));
    engine::Node* copy = body->FindChild("HpText")->Clone(nullptr);
    copy->SetPosition(camera->GetNode()->Position());
    copy->SetActive(true);
    auto* text = copy->GetComponent<engine::WorldText>();
    ASSERT_TRUE(text);
    engine::GlyphAtlas& glyphs = engine::FontLibrary::Shared().Atlas();
    const engine::AtlasTextures pages(platform_->GetRenderer(), glyphs);  // the pages world texts draw with
    const uint64_t made = glyphs.RasterCount();
    // Between them every character that a health can show.
    for (float health : {1.0e12f, 234.5e6f, 678.9e3f, 120.0f}) {
        text->SetText(TextUtility::FormatDamageText(health, false));
        Frames(1);
    }
    EXPECT_EQ(glyphs.RasterCount(), made) << "a body's health text rasterised a glyph as it showed";
}

// A battle started from a battle (Retry, Next) lets the one left go before its own set-up makes
// its pictures ahead: letting go after would drop them, and its first frames would rasterise.
TEST_F(BattleShots, ABattleStartedFromABattleKeepsThePicturesMadeForIt) {
    engine::SpriteAtlas& atlas = graphics_->Atlas();
    EnterBattle(2001);
    ASSERT_GT(atlas.OffPageCount(), 0u) << "nothing made ahead as the stage started";
    for (int32_t next : {2001, 2002}) {
        EnterBattle(next);
        Seconds(2);  // the battle left is torn down first
        ASSERT_EQ(Get<SceneManager>().CurrentSceneName, scenes::kGame);
        ASSERT_EQ(Get<SceneManager>().SelectedStageID, next);
        EXPECT_GT(atlas.OffPageCount(), 0u) << "stage " << next << " kept none of its own";
    }
}

}  // namespace
}  // namespace cb
