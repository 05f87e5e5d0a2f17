/*
 * Turns paired lists of races and rates into coloured text lines, drawn from a pool that the
 * caller keeps. Fill hides the whole pool, then for each usable pair takes an inactive line,
 * writes it and activates it. The node's active flag is what marks a line as in use, so a taken
 * line must be activated before the next one is taken; otherwise the same line would be handed out
 * twice.
 */
#include "battle/screens/stage_effect_lines.h"

#include <array>
#include <cmath>

#include "battle/screens/screen_text.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {

constexpr int kResistanceOffset = 5;
constexpr float kPercent = 100;
constexpr engine::Vec2 kLineSize{500, 100};
constexpr float kLineFontSize = 45;
// The order of the line keys, which is not the order of the race enumeration.
constexpr std::array<std::string_view, 5> kRaceKeyOrder = {"Human", "Alien", "Ancient", "Machine", "Nature"};

}  // namespace

std::optional<int> StageEffectLines::KeyNumber(EUnitRaceType race, float rate) {
    if (rate == 0) return std::nullopt;
    const std::string name = engine::EnumName(race);
    for (size_t i = 0; i < kRaceKeyOrder.size(); ++i) {
        // The key word is looked for anywhere inside the enumeration's name, so the name may carry
        // more than the word itself.
        if (name.find(kRaceKeyOrder[i]) == std::string::npos) continue;
        const int base = static_cast<int>(i) + 1;
        // Ancient has index 2 and so base 3: a rate of -0.2 gives 3, a rate of 0.2 gives 8.
        return rate < 0 ? base : base + kResistanceOffset;
    }
    return std::nullopt;
}

int StageEffectLines::Percent(float rate) { return engine::RoundToInt<int>(std::fabs(rate * kPercent)); }

std::string StageEffectLines::LineText(const std::string& key, int percent) {
    const std::string entry = ScreenText::TableText(key);
    if (entry.empty()) return key;
    // When composing fails the raw entry is kept, and the replacements below still put the number
    // in place of "{0}" and "{value}".
    std::string text = engine::TryCompose(entry, percent).value_or(entry);
    const std::string digits = std::to_string(percent);
    TextUtility::ReplaceAll(text, "{0}", digits);
    TextUtility::ReplaceAll(text, "{value}", digits);
    return text;
}

void StageEffectLines::DeactivateAll(std::vector<engine::Ref<engine::UiText>>& pool) {
    for (auto& line : pool)
        if (line) line->GetNode()->SetActive(false);
}

engine::UiText* StageEffectLines::TakeLine(engine::Node* container,
                                           std::vector<engine::Ref<engine::UiText>>& pool) {
    for (auto& line : pool) {
        // Lines that no longer exist are passed over but stay in the pool.
        if (!line || line->GetNode()->ActiveSelf()) continue;
        line->GetNode()->SetParent(container);
        return line.Get();
    }
    engine::Node* node = container->AddChild(kLineName);
    auto* rect = node->AddComponent<engine::RectTransform>();
    // A box of its own size from the container's upper left, for the container's layout to stack.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta(kLineSize);
    auto* text = node->AddComponent<engine::UiText>();
    text->size = kLineFontSize;
    text->align = engine::ChildAlignment::MiddleLeft;
    text->color = engine::Color::White();
    text->outlineWidth = 8;
    text->fit = true;
    pool.emplace_back(text);
    return text;
}

int StageEffectLines::Fill(engine::Node* container, const std::vector<EUnitRaceType>& races,
                           const std::vector<float>& rates, std::vector<engine::Ref<engine::UiText>>& pool) {
    DeactivateAll(pool);
    if (!container) return 0;
    int shown = 0;
    // Races and rates pair up by index; whatever the longer list has beyond the shorter one is
    // ignored.
    const size_t count = std::min(races.size(), rates.size());
    for (size_t i = 0; i < count; ++i) {
        const float rate = rates[i];
        const std::optional<int> number = KeyNumber(races[i], rate);
        if (!number) continue;
        engine::UiText* line = TakeLine(container, pool);
        // The rate cannot be zero here, since KeyNumber gives no number for it.
        line->color = rate > 0 ? kResistanceColor : kWeaknessColor;
        line->SetText(LineText(engine::Compose("Stage_Effects_{0:D2}", *number), Percent(rate)));
        line->GetNode()->SetActive(true);
        ++shown;
    }
    if (shown == 0) ShowFallback(container, pool);
    return shown;
}

void StageEffectLines::ShowFallback(engine::Node* container, std::vector<engine::Ref<engine::UiText>>& pool) {
    if (!container) return;
    engine::UiText* line = TakeLine(container, pool);
    line->SetText(ScreenText::TableTextOrKey(kFallbackKey));
    line->GetNode()->SetActive(true);
}

}  // namespace cb
