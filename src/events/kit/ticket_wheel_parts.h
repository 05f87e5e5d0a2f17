// What every ticket wheel's panel does alike around its spins: the two spin buttons and their look
// while a spin runs, the badges on them, the skin-box slots that need a choice before a spin, and
// the one popup of what a spin or a series granted. The panels keep their own spins and animations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "events/kit/ticket_roulette_rows.h"
#include "events/kit/ticket_slot_item_ui.h"
#include "ui/framework/ui_params.h"

namespace engine {
class Node;
class UiImage;
}  // namespace engine

namespace cb {

class RedDotComponent;

namespace TicketWheel {

inline constexpr engine::Color kDimColor{0.5f, 0.5f, 0.5f, 1};
inline constexpr engine::Color kNormalColor{1, 1, 1, 1};

// The buttons answer the panel's handlers alone, however often the page initialises the panel.
template <class Panel>
void BindSpinButtons(const engine::Ref<engine::Button>& single, const engine::Ref<engine::Button>& multi,
                     Panel* panel, void (Panel::*onSingle)(), void (Panel::*onMulti)()) {
    if (single) {
        single->onClick.Clear();
        single->OnClick(panel, onSingle);
    }
    if (multi) {
        multi->onClick.Clear();
        multi->OnClick(panel, onMulti);
    }
}

// While a spin runs both buttons refuse taps and their pictures are dimmed.
void ShowSpinning(bool spinning, const engine::Ref<engine::Button>& single,
                  const engine::Ref<engine::Button>& multi, const engine::Ref<engine::UiImage>& singleImage,
                  const engine::Ref<engine::UiImage>& multiImage);

// Puts the badge of node `nodeId` on `parent` (adding one when it has none) and keeps it in `badge`;
// without a parent nothing changes.
void AttachSpinBadge(engine::Ref<RedDotComponent>& badge, engine::Node* parent, const std::string& nodeId);

// The slots a spin looks at: all of them, or with `shownOnly` those whose node is active.
template <class Slot>
std::vector<TicketSlotItemUI*> SlotsOf(const std::vector<engine::Ref<Slot>>& slots, bool shownOnly) {
    std::vector<TicketSlotItemUI*> seen;
    for (const auto& slot : slots)
        if (slot && (!shownOnly || slot->GetNode()->ActiveSelf())) seen.push_back(slot.Get());
    return seen;
}

// A skin-box slot still without a choice, or null: a spin waits for every choice.
TicketSlotItemUI* FirstSlotWithoutChoice(const std::vector<TicketSlotItemUI*>& slots);
void HighlightSlotsWithoutChoice(const std::vector<TicketSlotItemUI*>& slots);
void HideHighlights(const std::vector<TicketSlotItemUI*>& slots);
// The skin chosen for each skin-box slot that has one, by the slot's place on the wheel.
RouletteSkinChoices SkinChoicesOf(const std::vector<TicketSlotItemUI*>& slots);

// What the successful spins of a series granted, summed for one popup.
struct SpinHaul {
    RouletteObtained rewards;
    RouletteChips chips;
    RouletteEquipment equipment;
    bool Empty() const { return rewards.empty() && chips.empty() && equipment.empty(); }
};
SpinHaul SumSpins(const std::vector<RouletteSpinResult>& results);

// The shared popup of rewards granted already, with the chips and equipment made when there are any.
// False when no popup could be shown.
bool ShowGranted(const RouletteObtained& rewards, const RouletteChips& chips,
                 const RouletteEquipment& equipment, std::string title, std::string description,
                 UIAction onClose);

}  // namespace TicketWheel
}  // namespace cb
