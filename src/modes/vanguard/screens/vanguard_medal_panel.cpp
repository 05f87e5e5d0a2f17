/*
 * Draws the progress inside a tier and animates what was gained. Each Apply first kills a running
 * fill, then shows either the top tier's count or the row of slots, and for an animated call
 * queues one pop per newly filled star. The filled count remembered from the previous call decides
 * where those pops begin.
 */
#include "modes/vanguard/screens/vanguard_medal_panel.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/vanguard/vanguard_tier_ladder.h"

namespace cb {

REGISTER_COMPONENT(VanguardMedalSlot, "_emptyStar", "_filledStar");
REGISTER_COMPONENT(VanguardMedalPanel, "_chaosGroup", "_chaosCountText");

namespace {
constexpr float kPopPunch = 0.4f;
constexpr float kPopSeconds = 0.3f;
constexpr int kPopVibrato = 6;
constexpr float kPopElasticity = 0.6f;
}  // namespace

void VanguardMedalSlot::SetFilled(bool filled) {
    if (_filledStar) _filledStar->SetActive(filled);
    if (_emptyStar) _emptyStar->SetActive(!filled);
}

void VanguardMedalSlot::PlayFillPop() {
    SetFilled(true);
    if (!_filledStar) return;
    // A pop cut short could leave the star off its size, and the new punch would start from there.
    _filledStar->SetLocalScale(1);
    engine::Tweens::PunchScale(_filledStar.Get(), {kPopPunch, kPopPunch}, kPopSeconds, kPopVibrato,
                               kPopElasticity)
        ->SetUnscaled(true);
}

void VanguardMedalPanel::StopFill() {
    // Pops still queued are dropped; the next Apply sets every slot again from its own values.
    if (_fillAnim) _fillAnim->Kill();
    _fillAnim = {};
}

// Hidden, the panel forgets what it showed: the next animated showing fills from the first star.
void VanguardMedalPanel::OnDisable() {
    StopFill();
    _shownFilled = 0;
}

void VanguardMedalPanel::Apply(EVanguardTier tier, int32_t points, bool animate) {
    StopFill();
    const bool top = tier == EVanguardTier::Ultimate;
    if (_chaosGroup) _chaosGroup->SetActive(top);
    if (top) {
        // Chaos medals stop at their cap, however many points the top tier gathers beyond it.
        if (_chaosCountText)
            _chaosCountText->SetText(
                engine::Compose("x{0}", VanguardTierMath::GetFilledMedals(tier, points)));
        for (const auto& slot : _slots)
            if (slot) slot->GetNode()->SetActive(false);
        // Coming back from the top tier, an animated call fills from the first star.
        _shownFilled = 0;
        return;
    }
    if (_slots.empty()) return;
    const int32_t medals = VanguardTierMath::GetMedalCount(tier);
    const int32_t filled = VanguardTierMath::GetFilledMedals(tier, points);
    int32_t start = filled;
    // With 2 stars shown and 4 now earned, slots 0 and 1 are drawn filled and 2 and 3 pop in. An
    // equal or lower count keeps start at filled, so nothing plays. The clamp covers a previous
    // tier that had more medals than this one.
    if (animate && filled > _shownFilled) start = std::clamp(_shownFilled, 0, std::max(medals, 0));
    for (size_t j = 0; j < _slots.size(); ++j) {
        VanguardMedalSlot* slot = _slots[j].Get();
        if (!slot) continue;
        const bool active = static_cast<int32_t>(j) < medals;
        slot->GetNode()->SetActive(active);
        if (active) slot->SetFilled(static_cast<int32_t>(j) < start);
    }
    if (animate && start < filled) {
        engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
        sequence->SetUnscaled(true);
        for (int32_t index = start; index < filled; ++index) {
            // The gap precedes each pop: at the default 0.12 the first comes after 0.12 seconds
            // and the second after 0.24.
            sequence->AppendInterval(_fillStagger);
            sequence->AppendCallback(this, [this, index] {
                // The tier may grant more medals than the panel has slots, so the index is checked
                // when the pop is due.
                if (index < static_cast<int32_t>(_slots.size()) && _slots[static_cast<size_t>(index)])
                    _slots[static_cast<size_t>(index)]->PlayFillPop();
            });
        }
        _fillAnim = engine::Ref<engine::Sequence>(sequence);
    }
    // Stored at once, not when the pops end: a call during the fill counts those stars as shown.
    _shownFilled = filled;
}

}  // namespace cb
