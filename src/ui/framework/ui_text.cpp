/*
 * Every lookup goes to LocalizationManager, and both formatting methods share TryFormat, which
 * turns a format error into an empty result so that each can choose its own fallback.
 */
#include "ui/framework/ui_text.h"

#include "core/text/korean_particles.h"
#include "core/text/localization_manager.h"
#include "engine/values/composite_format.h"

namespace cb {
namespace {

std::optional<std::string> TryFormat(const std::string& pattern, const std::vector<std::string>& args) {
    std::vector<engine::FormatArg> list;
    list.reserve(args.size());
    // The list holds views into args, which must outlive the formatting.
    for (const std::string& arg : args) list.emplace_back(std::string_view(arg));
    try {
        // Particles are chosen after the arguments are in, because a Korean particle depends on
        // the sound that ends the word before it.
        return ChooseKoreanParticles(engine::CompositeFormat(pattern, list));
    } catch (const engine::FormatError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string UIText::Get(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

std::string UIText::GetOr(std::string_view key, std::string_view fallback) {
    return LocalizationManager::FindLocalizedText(key).value_or(std::string(fallback));
}

bool UIText::Has(std::string_view key) { return LocalizationManager::FindLocalizedText(key).has_value(); }

std::string UIText::Format(std::string_view key, const std::vector<std::string>& args) {
    return TryFormat(Get(key), args).value_or(std::string(key));
}

std::string UIText::FormatText(const std::string& text, const std::vector<std::string>& args) {
    return TryFormat(text, args).value_or(text);
}

}  // namespace cb
