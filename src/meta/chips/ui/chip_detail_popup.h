// The popup of one tapped chip: the chip in full, the six sockets of its slot type with what they
// hold, and what the chip allows: equip (into a free socket, over a chip of the same effect, or into
// a socket the player picks), refine (Legendary and above) and buying the sixth socket. Opened with
// [chip] from the equipment screen and the claim popup, and with [chip, duel chip provider] as the
// duel template, whose sockets come from the duel loadout.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_slot_widgets.h"
#include "modes/vanguard/vanguard_chips.h"
#include "ui/framework/ui_base.h"

namespace cb {

class Chip;
class ChipInfoDisplay;
class ChipManager;
class IActionPayload;
class TutorialManager;
class UIManager;

class ChipDetailPopup : public UIBase {
public:
    static constexpr float ANIMATION_FADE_DURATION = 0.3f;
    static constexpr float ANIMATION_SCALE_DURATION = 0.3f;
    static constexpr float INITIAL_SCALE = 0.8f;
    static constexpr std::string_view kVanguardTemplate = "ChipDetailPopup Variant - Vanguard";
    static constexpr int32_t kRefinableRarity = 4;  // Legendary
    static constexpr int32_t kBetterChipToast = 23;
    static constexpr int32_t kEquipTutorialBlock = 2;
    static constexpr int32_t kExclusiveSockets = 4;
    static constexpr int32_t kGeneralSockets = 6;

    std::vector<engine::Ref<ChipSlotDisplay>> _chipSlotDisplays;
    engine::Ref<ChipInfoDisplay> _chipInfoDisplay;
    std::vector<engine::Ref<engine::Button>> _closeButtons;
    engine::Ref<engine::Button> _backPanel;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Node> _contentTransform;
    FIELDS(uiPosition, _chipSlotDisplays, _chipInfoDisplay, _closeButtons, _backPanel, _canvasGroup,
           _contentTransform)

    engine::RectTransform* GetChipEquipButtonTransform() const;
    // Shows the chip again with the actions of the opening (after a refinement changed it).
    void UpdateChipInfoDisplay();

    // The duel owner of a chip: its kind and owner key (a unit for Exclusive chips, else a slot type).
    struct VanguardOwner {
        EVanguardChipKind kind = EVanguardChipKind::General;
        int32_t key = 0;
        int32_t sockets = kGeneralSockets;
    };
    static VanguardOwner GetVanguardOwner(const Chip& chip);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void Refresh();
    void RefreshSockets();
    void RefreshVanguardSockets();
    void FillInfo();
    void PlayShowAnimation();
    void ClosePopup();
    void EndSwapMode();
    void EnterSwapMode();
    void ClearSocketEvents(ChipSlotDisplay& socket);
    // The inventory stack the shown chip stands for; none when it has gone (it merged and was used).
    std::shared_ptr<Chip> LiveChip() const;

    void OnEquipAction(std::shared_ptr<IActionPayload> payload);
    void OnRefineAction(std::shared_ptr<IActionPayload> payload);
    void EquipInto(int32_t socket);
    void ReplaceInSwapMode(int32_t socket);
    void HandleEquipResult(ChipEquipResult result);
    engine::Task<> UnlockSixthSocketAsync(int32_t socket);

    void OnVanguardEquipAction();
    engine::Task<> VanguardEquipAsync(int32_t socket);
    engine::Task<> VanguardUnequipAsync(int32_t socket);
    void AskVanguardUnlock(int32_t socket);
    engine::Task<> VanguardUnlockAsync(int32_t socket);
    bool VanguardOwnerDeployed() const;

    std::shared_ptr<Chip> _selectedChip;
    std::shared_ptr<IVanguardChipProvider> _vanguardProvider;
    engine::Ref<ChipManager> _chipManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<TutorialManager> _tutorialManager;
    std::map<std::string, engine::Ref<engine::Sequence>> _activeSequences;
};

}  // namespace cb
