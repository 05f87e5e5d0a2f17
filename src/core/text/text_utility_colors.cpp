// Nicknames coloured by membership, and the rainbow gradient they share.
#include <memory>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/text/text_colors.h"
#include "core/text/text_utility.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"
#include "ui/widgets/membership_name_component.h"

namespace cb {
namespace {

// Empty until LoadRainbowGradientAsync has read the gradient; that emptiness is what makes
// ApplyNicknameColor load it or fall back.
engine::Resettable<std::optional<VertexGradient>> s_rainbowGradient("rainbow gradient");

// The rainbow is one of the core's packed assets.
const bool kRainbowPath = [] {
    // Runs during static initialisation; the bool exists only to make that happen. The alias is
    // built from the same two constants as the name LoadRainbowGradientAsync asks for, and the two
    // must stay alike.
    ResourceManager::RegisterAlias(
        std::string(TextUtility::kGradientFolder) + std::string(TextUtility::kRainbowGradientName),
        "tables/core/rainbow_gradient");
    return true;
}();

engine::TextLabel* LabelOf(engine::UiText* text) { return text ? text->Label() : nullptr; }

// A nickname with a membership name component of its own is coloured by that component.
bool HandToMembershipName(engine::UiText* text, int passType) {
    // text must not be null here; ApplyNicknameColor tests it before calling.
    auto* membership = text->GetNode()->GetComponent<MembershipNameComponent>();
    if (!membership) return false;
    membership->Initialize(passType, true);
    return true;
}

void ClearGradientPreset(engine::UiText* text) {
    // Only the stored colours go; the component stays on the node for the next rainbow. Colours
    // left behind would be picked up by the one-argument ApplyMembershipColor, which looks at the
    // preset first.
    if (auto* preset = text->GetNode()->GetComponent<TextGradientPreset>()) preset->preset.reset();
}

}  // namespace

engine::Signal<>& TextUtility::OnRainbowGradientLoaded() {
    // Built on first use, so it does not depend on the order in which files initialise their
    // statics.
    static engine::Signal<> loaded;
    return loaded;
}

const VertexGradient* TextUtility::RainbowGradient() {
    // The pointer leads into the resettable storage itself, so read it at once rather than keep
    // it.
    return s_rainbowGradient->has_value() ? &**s_rainbowGradient : nullptr;
}

void TextUtility::LoadRainbowGradientAsync() {
    // Once the gradient is there, further calls do nothing and raise no signal. Without a resource
    // manager nothing is stored, so a later call can still succeed.
    if (s_rainbowGradient->has_value()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    auto asset = resources->LoadResource<engine::TextAsset>(
        std::string(kGradientFolder) + std::string(kRainbowGradientName), true);
    if (!asset) return;  // the next call tries again
    try {
        *s_rainbowGradient = engine::ReadJsonText<VertexGradient>(asset->text);
    } catch (const std::exception& error) {
        // Text that does not parse leaves the gradient empty and raises no signal; the nickname
        // then takes the fallback colours.
        engine::Log::Warn("the rainbow gradient does not read: {}", error.what());
        return;
    }
    // Raised after the gradient is stored, so a listener already finds it through
    // RainbowGradient().
    if (OnRainbowGradientLoaded().ListenerCount() > 0) OnRainbowGradientLoaded().Emit();
}

engine::Color TextUtility::AverageColor(engine::Color a, engine::Color b) {
    // The mean is taken per channel, alpha included: kGold and kWhite give 1, 0.92, 0.5, 1.
    return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
}

void TextUtility::ApplyTwoToneVertexColors(engine::UiText* text, engine::Color top, engine::Color bottom) {
    if (engine::TextLabel* label = LabelOf(text)) label->SetGradient(top, bottom);
}

void TextUtility::ApplyMembershipColor(engine::UiText* text, engine::Color top, engine::Color bottom) {
    if (text) ApplyTwoToneVertexColors(text, top, bottom);
}

void TextUtility::ApplyMembershipColor(engine::UiText* text) {
    engine::TextLabel* label = LabelOf(text);
    if (!label) return;
    engine::Color top = kGold, bottom = kWhite;
    const auto* preset = text->GetNode()->GetComponent<TextGradientPreset>();
    if (preset && preset->preset) {
        // Only two tones are passed on, so the four corners are reduced by averaging left with
        // right.
        top = AverageColor(preset->preset->topLeft, preset->preset->topRight);
        bottom = AverageColor(preset->preset->bottomLeft, preset->preset->bottomRight);
    } else if (const engine::TextLook& look = label->Look(); look.gradient) {
        // With no preset, the gradient the label already shows is the source; its right-hand
        // corners count only when cornerGradient is set. Gold over white is left for a label with
        // neither.
        top = look.cornerGradient ? AverageColor(look.gradientTop, look.gradientTopRight) : look.gradientTop;
        bottom = look.cornerGradient ? AverageColor(look.gradientBottom, look.gradientBottomRight)
                                     : look.gradientBottom;
    }
    ApplyMembershipColor(text, top, bottom);
}

void TextUtility::ApplyNicknameColor(engine::UiText* text, int passType) {
    if (!text) return;
    // Comes before the label test: a node with that component gets no colours from the code below.
    if (HandToMembershipName(text, passType)) return;
    engine::TextLabel* label = LabelOf(text);
    if (!label) return;
    // passType is compared whole, not bit by bit, so a value other than the three constants, such
    // as 0, ends in the default case.
    switch (passType) {
        case kPassPermanentVvip: {
            if (!RainbowGradient()) {
                // Drops an older preset first, so that the fallback below does not take its
                // colours from it if the load fails.
                ClearGradientPreset(text);
                LoadRainbowGradientAsync();
            }
            // Asked again because the load above may just have filled it.
            if (const VertexGradient* rainbow = RainbowGradient()) {
                auto* preset = text->GetNode()->GetComponent<TextGradientPreset>();
                if (!preset) preset = text->GetNode()->AddComponent<TextGradientPreset>();
                // Kept in the preset as well as set on the label, so a later one-argument
                // ApplyMembershipColor can derive its two tones from it.
                preset->preset = *rainbow;
                label->SetCornerGradient(rainbow->topLeft, rainbow->topRight, rainbow->bottomLeft,
                                         rainbow->bottomRight);
                return;
            }
            ApplyMembershipColor(text);
            return;
        }
        case kPassVvip:
            ClearGradientPreset(text);
            ApplyMembershipColor(text);
            return;
        case kPassVip:
            ClearGradientPreset(text);
            ApplyMembershipColor(text, SilverTopColor, kWhite);
            return;
        default:
            ClearGradientPreset(text);
            label->ClearGradient();
    }
}

}  // namespace cb
