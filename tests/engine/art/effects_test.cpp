#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/art/art_fixture.h"
#include "engine/art/sprite_manifest.h"
#include "engine/device/atomic_file.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "engine/render/particle_effect.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

// The base effects every feature draws on; each must read and name a drawn sprite.
TEST(ShippedEffects, ReadAndNameDrawnSprites) {
    auto manifest = engine::SpriteManifest::Load(art_test::AssetsRoot());
    std::set<std::string> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(art_test::AssetsRoot() / "effects")) {
        if (entry.path().extension() != ".json") continue;
        found.insert(entry.path().stem().string());
        SCOPED_TRACE(entry.path().string());
        std::string text = ReadAll(entry.path());
        engine::ParticleEffect fx;
        ASSERT_NO_THROW(fx = engine::ReadJsonText<engine::ParticleEffect>(text));
        // Reading is lenient, so a misspelt field would pass unseen: every key must be a field.
        engine::Json written = engine::ToJson(fx);
        engine::Json file = engine::Json::Parse(text);
        for (const auto& [key, value] : file.AsObject())
            EXPECT_TRUE(written.FindIgnoreCase(key)) << "no field \"" << key << "\"";
        EXPECT_TRUE(manifest->Has(fx.sprite)) << fx.sprite;
        EXPECT_GT(fx.lifetime.min, 0);
        EXPECT_LE(fx.lifetime.min, fx.lifetime.max);
        EXPECT_TRUE(fx.rate > 0 || !fx.bursts.empty()) << "emits nothing";
        // A one-shot effect must fade out rather than vanish at full strength.
        if (!fx.colorOverLife.Empty()) EXPECT_LT(fx.colorOverLife.Evaluate(1).a, 0.05f);
    }
    for (const char* name :
         {"hit", "death_puff", "explosion", "freeze", "heal", "level_up", "coin_burst", "card_glow"})
        EXPECT_TRUE(found.contains(name)) << name;
}

}  // namespace
