/*
 * Loads the assets folder, texts, sprite manifest and templates, and makes the result reachable
 * through Current(). Loading also changes shared state: the current Assets, the main
 * TemplateLibrary and its text lookup, which points back into this object until the destructor
 * clears it. SetLanguage then keeps the texts, the fonts and the expanded templates in one
 * language.
 */
#include "app/game_content.h"

#include <fmt/format.h>

#include "engine/art/sprite_manifest.h"
#include "engine/log/log.h"
#include "engine/render/particle_effect.h"
#include "engine/templates/template_library.h"
#include "engine/text/font_library.h"

namespace coilbreak {

namespace {

// Does not own the content: LoadFrom sets it, and the destructor of that same content clears it.
GameContent* g_current = nullptr;

constexpr std::string_view kEffectFolder = "effects/";

void AddTemplateFaults(const engine::TemplateErrors& errors, std::vector<std::string>& faults) {
    for (const engine::TemplateError& error : errors) faults.push_back(error.ToString());
}

}  // namespace

GameContent::GameContent(std::filesystem::path root)
    : assets_(std::make_unique<engine::Assets>(std::move(root))) {}

GameContent::~GameContent() {
    // The lookup set in LoadFrom holds a bare pointer to this object, so it must go before the
    // texts do.
    engine::TemplateLibrary::Main().SetTextLookup({});
    if (g_current == this) g_current = nullptr;
}

GameContent* GameContent::Current() { return g_current; }

std::unique_ptr<GameContent> GameContent::Load(std::vector<std::string>& faults) {
    std::optional<std::filesystem::path> root = FindRoot(faults);
    return root ? LoadFrom(*root, faults) : nullptr;
}

std::optional<std::filesystem::path> GameContent::FindRoot(std::vector<std::string>& faults) {
    std::optional<std::filesystem::path> root = engine::Assets::FindRoot();
    if (!root)
        faults.push_back(fmt::format("no assets folder above {}; set {} to the folder",
                                     engine::Assets::ExecutableFolder().string(),
                                     engine::Assets::kRootOverrideVariable));
    return root;
}

std::unique_ptr<GameContent> GameContent::LoadFrom(const std::filesystem::path& root,
                                                   std::vector<std::string>& faults) {
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<GameContent> content(new GameContent(root));
    // Current() gives this content from here on, while its texts are still being read and its
    // manifest is still null. GameHost runs this on a worker and waits for the result before it
    // uses the content.
    g_current = content.get();
    engine::Assets::SetCurrent(content->assets_.get());

    for (const engine::ContentFault& fault : content->texts_->LoadFolder(*content->assets_, kTextFolder))
        faults.push_back(fault.ToString());

    content->manifest_ = engine::SpriteManifest::Load(root);
    faults.insert(faults.end(), content->manifest_->Errors().begin(), content->manifest_->Errors().end());

    // A relaunch in the same process (the driver's) starts from an empty library and theme.
    engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
    library = engine::TemplateLibrary();
    // Comes after the library is replaced, which would drop a lookup set earlier. The language is
    // read at each call, so a language switch does not need a new lookup.
    library.SetTextLookup([self = content.get()](std::string_view key) {
        const std::string* text = self->texts_->Find(key, self->language_);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    });
    // Template faults are gathered apart and turned into strings, so they join the text and
    // manifest faults in one list.
    engine::TemplateErrors errors;
    library.LoadContent(root, errors);
    AddTemplateFaults(errors, faults);
    return content;
}

bool GameContent::SetLanguage(std::string_view code) {
    // An unknown code is refused before anything changes, so the old language stays whole.
    if (!engine::TextLanguageIndex(code)) return false;
    language_ = std::string(code);
    engine::FontLibrary::Shared().SetLanguage(code);
    // A language without this entry gets an empty list, so the words of the language before it do
    // not linger in the fonts.
    const std::string* words = texts_->Find(kWholeWordsKey, language_);
    engine::FontLibrary::Shared().SetWholeWords(engine::WholeWords(words ? *words : std::string_view()));
    engine::TemplateLibrary::Main().ForgetExpansions();  // their @texts were in the old language
    return true;
}

std::string GameContent::Text(std::string_view key) const {
    if (const std::string* text = texts_->Find(key, language_)) return *text;
    engine::Log::Error("missing text {} ({})", key, language_);
    return std::string(key);
}

std::shared_ptr<const engine::ParticleEffect> GameContent::Effect(std::string_view name) {
    // The name goes in without an extension: "hit" asks for "effects/hit", and the loader for
    // particle effects is registered for .json files.
    return assets_->Load<engine::ParticleEffect>(fmt::format("{}{}", kEffectFolder, name));
}

}  // namespace coilbreak
