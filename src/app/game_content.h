// The game's content for one launch: the assets folder, the sprite manifest, the texts in every
// language, the theme and the templates. Loading collects every fault with its file and line
// instead of stopping at the first, so one launch (or one content check) reports them all.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace engine {
class SpriteManifest;
struct ParticleEffect;
}  // namespace engine

namespace coilbreak {

class GameContent {
public:
    static constexpr std::string_view kTextFolder = "text";
    // The shown language's words that its lines keep whole, parted by spaces.
    static constexpr std::string_view kWholeWordsKey = "line_whole_words";
    static constexpr std::string_view kDefaultLanguage = "en";

    // Nothing when there is no assets folder at all (the fault says where it was looked for).
    // Otherwise what could be read, with the faults of what could not in `faults`, each as
    // "file:line: message". The templates
    // go into the main TemplateLibrary, which reads its `@keys` from these texts.
    static std::unique_ptr<GameContent> Load(std::vector<std::string>& faults);
    // The same in two steps: finding the folder reads the environment, so it is done on the thread
    // that may change it; the reading may then run on another (it touches nothing of the screen).
    static std::optional<std::filesystem::path> FindRoot(std::vector<std::string>& faults);
    static std::unique_ptr<GameContent> LoadFrom(const std::filesystem::path& root,
                                                 std::vector<std::string>& faults);
    ~GameContent();

    // The content of the running launch, while there is one.
    static GameContent* Current();

    engine::Assets& GetAssets() { return *assets_; }
    const engine::StringTable& Texts() const { return *texts_; }
    // The same, for a holder that may outlive the content.
    std::shared_ptr<const engine::StringTable> SharedTexts() const { return texts_; }
    const std::shared_ptr<const engine::SpriteManifest>& Manifest() const { return manifest_; }

    // Switches every text and the fonts' fallback order to a language of kTextLanguages.
    bool SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }
    // The text of a key in the current language; a missing one is logged and shows as the key,
    // so it is seen and fails a driven run.
    std::string Text(std::string_view key) const;

    // A particle effect by its path under effects/ ("hit", "ui/coin_burst"); null, logged, when
    // there is none.
    std::shared_ptr<const engine::ParticleEffect> Effect(std::string_view name);

private:
    explicit GameContent(std::filesystem::path root);

    std::unique_ptr<engine::Assets> assets_;
    std::shared_ptr<engine::StringTable> texts_ = std::make_shared<engine::StringTable>();
    std::shared_ptr<const engine::SpriteManifest> manifest_;
    std::string language_{kDefaultLanguage};
};

}  // namespace coilbreak
