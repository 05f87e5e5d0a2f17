/*
 * Turns a chest's rarity weights into a list of percentages, and runs the button through which a
 * player picks and claims a chest's pity chip. The popup rebuilds its rows on each opening and
 * destroys them on closing; pressing a row's detail lists the chips of that rarity. The pity
 * button draws itself from the gacha service in Refresh. Its click claims the stored choice when
 * pity is ready, and otherwise asks for a chip, which is then claimed or kept as pending. Both
 * classes look the service up through Gacha() when they need it and check for null.
 */
#include "modes/vanguard/screens/vanguard_gacha_rate_popup.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/screens/vanguard_chip_selection_popup.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/screens/gacha_probability_item_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardGachaRatePopup, "_guideText", "_backgroundButton");
REGISTER_COMPONENT(VanguardPityChipButton, "_readyBadge", "_plusObject", "_chipIcon");

namespace {

constexpr float kToastSeconds = 2;
constexpr float kPercent = 100;
// The order here is the order of the rows. A rarity left out of this list would be neither counted
// in the total nor shown.
constexpr EChipRarityType kRarities[] = {
    EChipRarityType::Common,    EChipRarityType::Uncommon, EChipRarityType::Rare,     EChipRarityType::Epic,
    EChipRarityType::Legendary, EChipRarityType::Mythic,   EChipRarityType::Transcend};

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

VanguardChipGachaService* Gacha() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    return manager ? manager->ChipGacha() : nullptr;
}

}  // namespace

// ---- the chest's rates ----

std::string VanguardGachaRatePopup::GetRarityDisplayName(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Common:
            return Text("randomchip_common_name");
        case EChipRarityType::Uncommon:
            return Text("randomchip_uncommon_name");
        case EChipRarityType::Rare:
            return Text("randomchip_rare_name");
        case EChipRarityType::Epic:
            return Text("randomchip_epic_name");
        case EChipRarityType::Legendary:
            return Text("randomchip_legendary_name");
        case EChipRarityType::Mythic:
            return Text("randomchip_mythic_name");
        case EChipRarityType::Transcend:
            return Text("randomchip_transcend_name");
    }
    // A value without a case above shows its enum name, so the row never lacks a label.
    return engine::EnumName(rarity);
}

// Each share is the weight over the sum of all weights, so the weights need not add up to 100:
// weights of 3 and 1 give 75 and 25 percent. A rarity with weight 0 gets no row.
std::vector<VanguardGachaRatePopup::ProbabilityData> VanguardGachaRatePopup::BuildProbabilities(
    const VanguardChipDropDataSO& row) {
    int32_t total = 0;
    for (EChipRarityType rarity : kRarities) total += row.GetWeight(rarity);
    std::vector<ProbabilityData> rows;
    // Guards the division below; a chest without weights yields an empty list.
    if (total < 1) return rows;
    for (EChipRarityType rarity : kRarities)
        if (const int32_t weight = row.GetWeight(rarity); weight >= 1)
            rows.push_back({rarity, GetRarityDisplayName(rarity),
                            static_cast<float>(weight) / static_cast<float>(total) * kPercent});
    return rows;
}

void VanguardGachaRatePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {_closeButton.Get(), _backgroundButton.Get()})
        if (button) button->OnClick(this, &VanguardGachaRatePopup::Close);
}

void VanguardGachaRatePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Without a chest parameter the popup keeps the chest it showed last.
    if (const auto* chest = params.Get<EVanguardChestType>(0)) _chest = *chest;
    UpdateProbabilityDisplay();
}

void VanguardGachaRatePopup::Closed(const UIParams& params) {
    ClearRows();
    UIBase::Closed(params);
}

void VanguardGachaRatePopup::Close() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void VanguardGachaRatePopup::ClearRows() {
    for (auto& row : _rows)
        if (row) row->Destroy();
    _rows.clear();
}

void VanguardGachaRatePopup::UpdateProbabilityDisplay() {
    // Comes first, so that a repeated update replaces the rows instead of adding a second set
    // under them.
    ClearRows();
    if (_titleText)
        _titleText->SetText(Text(_chest == EVanguardChestType::Special
                                     ? "vanguard_special_gacha_rate_popup_title"
                                     : "vanguard_normal_gacha_rate_popup_title"));
    if (_guideText) _guideText->SetText(Text("vanguard_box_open_desc"));
    VanguardChipGachaService* gacha = Gacha();
    const VanguardChipDropDataSO* row = gacha ? gacha->GetChestDropData(_chest) : nullptr;
    // The title and guide are already set at this point, so they show even when the chest has no
    // drop data.
    if (!row || !_rowContainer || _rowTemplate.Empty()) return;
    for (const ProbabilityData& data : BuildProbabilities(*row)) {
        engine::Node* node = _rowTemplate.Instantiate(_rowContainer.Get());
        if (!node) continue;
        node->SetName(engine::EnumName(data.rarityType));
        // Recorded before the component is looked up, so ClearRows also destroys a row whose
        // template lacks it.
        _rows.emplace_back(node);
        if (auto* item = node->GetComponent<GachaProbabilityItemUI>())
            item->Setup(data.displayName, data.probability, data.rarityType,
                        [this](EChipRarityType rarity) { OnRarityDetailClicked(rarity); });
    }
}

// Owned chips stay in this list; a banned unit's chips do not.
void VanguardGachaRatePopup::OnRarityDetailClicked(EChipRarityType rarity) {
    const VanguardChipEntries& entries = VanguardChipPoolTable::ByRarity(rarity);
    // A rarity without chips gets a toast, so an empty selection popup is never opened.
    if (entries.empty())
        return ToastManager::ShowToast(Text("data_not_found"), kToastSeconds, ToastType::Default);
    engine::Ref<UIManager> ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<VanguardChipSelectionPopup>() : nullptr)
        popup->ShowChipInfo(entries, GetRarityDisplayName(rarity));
}

// ---- the pity chip ----

void VanguardPityChipButton::Setup(EVanguardChestType chest, std::function<void()> onClaimed) {
    _chest = chest;
    _onClaimed = std::move(onClaimed);
    if (_button) {
        // Setup may run again for another chest; dropping the old connection keeps one press to
        // one call.
        _button->onClick.DisconnectOwner(this);
        _button->OnClick(this, &VanguardPityChipButton::OnClicked);
    }
    Refresh();
}

void VanguardPityChipButton::OnDestroy() {
    if (_button) _button->onClick.DisconnectOwner(this);
}

std::optional<std::string> VanguardPityChipButton::ChosenChip() const {
    VanguardChipGachaService* gacha = Gacha();
    const std::vector<std::string>* pending =
        gacha
            ? gacha->GetPendingChipSelection(std::string(PityPendingTypeId), static_cast<int32_t>(_chest), 0)
            : nullptr;
    if (!pending || pending->empty()) return std::nullopt;
    // A stored choice counts only while it can still be selected: if "a" is pending but only "b"
    // and "c" are choosable, the result is empty and the player has to pick again.
    const VanguardChipEntries choosable = gacha->GetPitySelectableEntries(_chest);
    // Only the first id matters, as OnClickedAsync stores a list of one.
    const std::string& id = pending->front();
    const bool still = std::any_of(choosable.begin(), choosable.end(),
                                   [&](const VanguardChipPoolEntry* entry) { return entry->chipId == id; });
    return still ? std::optional<std::string>(id) : std::nullopt;
}

void VanguardPityChipButton::Refresh() {
    VanguardChipGachaService* gacha = Gacha();
    const size_t choosable = gacha ? gacha->GetPitySelectableEntries(_chest).size() : 0;
    // The whole button disappears when the service is missing or nothing can be chosen. Past the
    // return below, the service is therefore known to exist.
    GetNode()->SetActive(choosable > 0);
    if (choosable == 0) return;
    // The count is capped at the threshold: with a threshold of 10, a count of 12 reads "10 / 10".
    if (_countText)
        _countText->SetText(engine::Compose(
            "{0} / {1}", std::min(gacha->GetPityCount(_chest), VanguardChipGachaService::PityThreshold),
            VanguardChipGachaService::PityThreshold));
    if (_readyBadge) _readyBadge->SetActive(gacha->IsPityReady(_chest));
    const std::optional<std::string> chosen = ChosenChip();
    // The plus sign stands for a missing choice, so it shows exactly when ChosenChip gives none,
    // also when a stored chip has stopped being selectable.
    if (_plusObject) _plusObject->SetActive(!chosen);
    if (!_chipIcon) return;
    const VanguardChipPoolEntry* entry = chosen ? VanguardChipPoolTable::Get(*chosen) : nullptr;
    // Hidden as well when the chosen id has no entry in the pool table.
    _chipIcon->GetNode()->SetActive(entry != nullptr);
    if (entry)
        if (auto sprite = ResourceUtility::LoadSprite("Sprites/UI/Chips/item_chip_" +
                                                      engine::EnumName(entry->rarity))) {
            _chipIcon->SetSprite(sprite->path);
            _chipIcon->color = engine::Color::White();
        }
}

void VanguardPityChipButton::OnClicked() {
    AudioUtils::PlayButtonClick();
    OnClickedAsync().Forget();
}

engine::Task<> VanguardPityChipButton::OnClickedAsync() {
    VanguardChipGachaService* gacha = Gacha();
    if (_claiming || !gacha) co_return;
    // Set before the first wait, so a second press during the selection or the claim returns at
    // once.
    _claiming = true;
    engine::Ref<VanguardPityChipButton> self(this);
    // Clears the flag on every way out of the coroutine, exceptions included. It holds a Ref, so a
    // button destroyed during a wait is not written to.
    struct Clear {
        engine::Ref<VanguardPityChipButton> button;
        ~Clear() {
            if (button) button->_claiming = false;
        }
    } clear{self};
    const bool ready = gacha->IsPityReady(_chest);
    const std::optional<std::string> chosen = ChosenChip();
    if (ready && chosen) {
        co_await GrantPityAsync(*chosen);
        co_return;
    }
    const std::optional<std::string> picked = co_await VanguardChipSelectionPopup::ShowAndGetSelectionAsync(
        gacha->GetPityGroupId(_chest), VanguardChipGachaService::GetPityTitleKey(_chest), chosen);
    // Closing the selection without a pick leaves the earlier pending choice as it was.
    if (!self || !picked || picked->empty()) co_return;
    // This is still the readiness read before the selection opened. A ready pity is claimed with
    // the new pick straight away; otherwise the pick is only stored for later.
    if (ready) {
        co_await GrantPityAsync(*picked);
        co_return;
    }
    // Looked up again, because the manager that owns the service may have gone while the selection
    // was open.
    if (VanguardChipGachaService* chips = Gacha())
        co_await chips->SetPendingChipSelectionAsync(std::string(PityPendingTypeId),
                                                     static_cast<int32_t>(_chest), 0, {*picked});
    if (self) Refresh();
}

// Returns false when nothing was claimed, and true once the claim went through, even if the button
// has gone by then. The id is taken by value because it is needed after the waits.
engine::Task<bool> VanguardPityChipButton::GrantPityAsync(std::string chipId) {
    engine::Ref<VanguardPityChipButton> self(this);
    VanguardChipGachaService* gacha = Gacha();
    // A refused claim returns before the pending choice is cleared, so the player's pick is kept
    // for another try.
    if (!gacha || !co_await gacha->ClaimPityAsync(_chest, chipId)) co_return false;
    if (VanguardChipGachaService* chips = Gacha())
        co_await chips->ClearPendingChipSelectionAsync(std::string(PityPendingTypeId),
                                                       static_cast<int32_t>(_chest), 0);
    // The claim itself is complete here; only the reward popup, the redraw and the callback are
    // skipped.
    if (!self) co_return true;
    engine::Ref<UIManager> ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr) {
        RewardClaimPopupUI::Chips chips;
        // The chip is built just to be displayed, since the claim has already been made; an id
        // that yields no chip leaves the list empty.
        if (auto chip = VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(chipId), 1))
            chips.push_back(chip);
        popup->ShowAlreadyClaimedRewards({}, chips, {}, Text("reward_received"),
                                         Text("vanguard_pity_claim_success"), nullptr);
    }
    // The button is redrawn before the host is told, so the callback finds it showing the state
    // after the claim.
    Refresh();
    if (_onClaimed) _onClaimed();
    co_return true;
}

}  // namespace cb
