/*
 * Runs the rewards popup from opening to closing. Opened reads the positional parameters, and the
 * Show methods store their texts, lists and close action before Fill rebuilds the cells; the frame
 * then grows in and the cells follow one by one. Closing stops those animations before the cells
 * are destroyed. An open tutorial blocker is hidden for the popup's lifetime and brought back
 * afterwards. The currency table is parsed once per loaded asset and its rows are shared through a
 * static cache.
 */
#include "ui/popups/reward_claim_popup_ui.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "player/save/progress_records.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/special_box_reward_payload.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(RewardClaimPopupUI, "_scrollView", "_scrollContent");

// Looked up at each call rather than stored, so the text is the one UIText gives at that moment.
std::string RewardClaimPopupUI::DefaultTitle() { return UIText::Get(kDefaultTitleKey); }
std::string RewardClaimPopupUI::DefaultDescription() { return UIText::Get(kDefaultDescriptionKey); }

namespace {

constexpr std::string_view kTutorialBlocker = "TutorialBlockerUI";
constexpr size_t kRewardsParam = 0, kAfterRewards = 1;

// Runs during static initialisation, so the alias is registered without any call from the popup
// itself.
const bool kAlias = [] {
    ResourceManager::RegisterAlias(std::string(RewardClaimPopupUI::kCurrencyRowsPath),
                                   "tables/player/CurrencyData");
    return true;
}();

// The texts and the action that follow the rewards (or the stage and box) among the open
// parameters: each optional, each found by its position and type.
struct TrailingParams {
    std::string title = RewardClaimPopupUI::DefaultTitle();
    std::string description = RewardClaimPopupUI::DefaultDescription();
    UIAction onClose;
};
// Positions are fixed relative to `from`: title, description, then action at from + 2. Leaving a
// text out does not move the action forward, and a value of another type counts as absent, so the
// default stays.
TrailingParams ReadTrailing(const UIParams& params, size_t from) {
    TrailingParams out;
    if (const auto* title = params.Get<std::string>(from)) out.title = *title;
    if (const auto* description = params.Get<std::string>(from + 1)) out.description = *description;
    if (const auto* action = params.Get<UIAction>(from + 2)) out.onClose = *action;
    return out;
}

const ScreenRegistry::Entry* TutorialBlocker() { return ScreenRegistry::FindByName(kTutorialBlocker); }

}  // namespace

// ---------------------------------------------------------------- opening and closing

void RewardClaimPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Starts invisible, at zero scale and zero alpha, so the popup does not flash at full size
    // before PlayEntrance runs.
    if (_popupContainer) _popupContainer->GetNode()->SetLocalScale({0, 0});
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_backgroundButton) _backgroundButton->OnClick(this, &RewardClaimPopupUI::OnBackgroundClicked);
    LoadCurrencyRows();
}

// Takes a copy of the shared rows, so the pointers that Row hands out point into this popup's own
// list.
void RewardClaimPopupUI::LoadCurrencyRows() { _currencyDataList = *LoadPackedCurrencyRows(); }

// Read once for each loaded table: every cell of a pass track holds the rows, and reading the
// text again for each cell took about 1.7 ms a cell (the beginner training's track opened in 22 ms).
// The cells share them too: a copy of the 500 rows for each was a fifth of that track's opening.
std::shared_ptr<const std::vector<CurrencyDataSO>> RewardClaimPopupUI::LoadPackedCurrencyRows() {
    // Callers get this empty list instead of null when there is no resource manager, no table or
    // no readable text, so LoadCurrencyRows can dereference the result unchecked.
    static const auto none = std::make_shared<const std::vector<CurrencyDataSO>>();
    auto resources = Managers::Find<ResourceManager>();
    auto table = resources ? resources->LoadResource<engine::TextAsset>(kCurrencyRowsPath, false) : nullptr;
    if (!table) return none;
    static std::weak_ptr<engine::TextAsset> readFrom;
    static std::shared_ptr<const std::vector<CurrencyDataSO>> rows = none;
    // The weak pointer tells whether the rows came from this very asset without keeping the asset
    // loaded. After a reload the table is a different object, so the text is parsed again, while
    // holders of the earlier rows keep theirs alive.
    if (readFrom.lock() != table) {
        try {
            auto raw = engine::ReadJsonText<BalanceRows<CurrencyDataJsonData>>(table->text);
            rows = std::make_shared<const std::vector<CurrencyDataSO>>(
                CurrencyDataSOParser::FromJsonList(raw.datas));
        } catch (const std::exception&) {
            // readFrom has not been updated at this point, so the next call tries to parse again.
            return none;
        }
        readFrom = table;
    }
    return rows;
}

// A linear search that returns the first match, or null for a currency without a row. The pointer
// stays valid until _currencyDataList is assigned again.
const CurrencyDataSO* RewardClaimPopupUI::Row(ECurrencyType type) const {
    for (const CurrencyDataSO& row : _currencyDataList)
        if (row.currencyType == type) return &row;
    return nullptr;
}

void RewardClaimPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (auto ui = UIManager::Find()) {
        const ScreenRegistry::Entry* blocker = TutorialBlocker();
        // The flag is set only if the blocker was open, so Closed does not bring up a blocker that
        // was not there before.
        if (blocker && ui->OpenScreen(blocker->type)) {
            ui->HideScreenAsync(blocker->type, {}).Forget();
            _shouldRestoreTutorialBlocker = true;
        }
    }
    // The parameters must be applied first: this builds the cells that PlayCellCascade then
    // collects.
    ApplyOpenParams(params);
    PlayEntrance();
    PlayCellCascade();
}

// [rewards, title?, description?, onClose?] or [rewards, stage, box, title?, description?, onClose?].
void RewardClaimPopupUI::ApplyOpenParams(const UIParams& params) {
    const auto* rewards = params.Get<Rewards>(kRewardsParam);
    if (!rewards) return;
    const int* stage = params.Get<int>(kAfterRewards);
    const auto* box = params.Get<ETreasureBoxType>(kAfterRewards + 1);
    // These test whether the parameters are present, not their values, so stage 0 still selects
    // the treasure box form. There the title is read from position 3, the description from 4 and
    // the action from 5; in the short form they are at 1, 2 and 3.
    if (stage && box) {
        TrailingParams rest = ReadTrailing(params, kAfterRewards + 2);
        ShowTreasureBoxRewards(*rewards, *stage, *box, std::move(rest.title), std::move(rest.description),
                               std::move(rest.onClose));
        return;
    }
    TrailingParams rest = ReadTrailing(params, kAfterRewards);
    ShowRewards(*rewards, std::move(rest.title), std::move(rest.description), std::move(rest.onClose));
}

void RewardClaimPopupUI::PlayEntrance() {
    // A sequence still running from an earlier opening would drive the same scale and alpha as the
    // new one.
    if (_showSequence) _showSequence->Kill();
    if (_popupContainer) _popupContainer->GetNode()->SetActive(true);
    AudioUtils::RequestPlaySFX("RewardPopup", 1, 1);
    _showSequence = engine::Ref<engine::Sequence>(
        UiTweens::PopupEntrance(this, _backgroundCanvasGroup.Get(),
                                _popupContainer ? _popupContainer->GetNode() : nullptr, _animationDuration));
}

// The cells built by the opening come in one after another once the frame has grown.
void RewardClaimPopupUI::PlayCellCascade() {
    std::vector<engine::Node*> cells;
    for (auto& cell : _itemDisplayComponents)
        if (cell) cells.push_back(cell->GetNode());
    for (auto& cell : _otherComponents)
        if (cell) cells.push_back(cell.Get());
    // Start times are counted from the opening of the popup. With an animation of 0.3 s and a
    // delay of 0.1 s, the first cell starts at 0.3 s and the third at 0.5 s.
    for (size_t n = 0; n < cells.size(); ++n) {
        engine::Node* cell = cells[n];
        auto* rect = cell->GetComponent<engine::RectTransform>();
        auto* group = cell->GetOrAddComponent<engine::UiGroup>();
        // Hidden at once, because the callback that reveals the cell comes only after its waiting
        // time.
        group->alpha = 0;
        cell->SetLocalScale({0, 0});
        const float start = _animationDuration + static_cast<float>(n) * _itemAnimationDelay;
        engine::Sequence* cascade = engine::Tweens::MakeSequence(cell);
        cascade->AppendInterval(start);
        cascade->AppendCallback(cell, [cell, rect, group] {
            // The cell sits in a holder that the list lays out, so it may move inside it.
            if (rect) {
                // The resting place is read when the cell starts, not when the sequence is built.
                // The cell is then put kCellRise below it and eased back, so it ends where it
                // stood.
                engine::Vec2 rest = rect->AnchoredPosition();
                rect->SetAnchoredPosition({rest.x, rest.y - kCellRise});
                UiTweens::AnchoredPosition(rect, rest, kCellGrowDuration)
                    ->SetEase(engine::Ease::OutQuad)
                    ->SetUnscaled();
            }
            group->alpha = 0;
            UiTweens::GrowIn(cell, 0, kCellGrowDuration);
            UiTweens::GroupAlpha(group, 1, kCellFadeDuration)->SetUnscaled();
            AudioUtils::RequestPlaySFXUnscaled("RewardItemAppear");
        });
        // Unscaled time keeps the cascade running while the game's time scale is zero.
        cascade->SetUnscaled();
        // Kept so that Closed can stop cells that are still waiting their turn.
        _cellSequences.emplace_back(cascade);
    }
}

void RewardClaimPopupUI::OnBackgroundClicked() {
    // Works on a copy, because the action may fill this popup again and so replace
    // _onCloseCallback while it is running. The action is called before the popup is hidden.
    UIAction onClose = _onCloseCallback;
    if (onClose) onClose();
    if (auto ui = UIManager::Find()) ui->Hide(this);
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

void RewardClaimPopupUI::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    // The cascade callbacks hold raw pointers to the cells and their parts, so they are stopped
    // before ClearCells destroys those nodes.
    for (auto& cascade : _cellSequences)
        if (cascade) cascade->Kill();
    _cellSequences.clear();
    ClearCells();
    UIBase::Closed(params);
    if (_shouldRestoreTutorialBlocker) {
        // Reset before the blocker is shown, so one hiding leads to at most one restoring.
        _shouldRestoreTutorialBlocker = false;
        auto ui = UIManager::Find();
        if (const ScreenRegistry::Entry* blocker = TutorialBlocker(); ui && blocker) blocker->show(*ui, {});
    }
}

// ---------------------------------------------------------------- fills

void RewardClaimPopupUI::SetTexts(std::string title, std::string description) {
    _popupTitle = std::move(title);
    _popupDescription = std::move(description);
    if (_titleText) _titleText->SetText(_popupTitle);
    if (_descriptionText) _descriptionText->SetText(_popupDescription);
}

// Common end of the Show methods. The generated lists and the special box payload must be set
// before this call, since RebuildCells reads them along with _rewards.
void RewardClaimPopupUI::Fill(const Rewards& rewards, std::string title, std::string description,
                              UIAction onClose) {
    SetTexts(std::move(title), std::move(description));
    _onCloseCallback = std::move(onClose);
    _rewards = rewards;
    RebuildCells();
}

void RewardClaimPopupUI::ShowRewards(const Rewards& rewards, std::string title, std::string description,
                                     UIAction onClose) {
    // Dropped so that a box from an earlier sweep does not add its cells to these rewards.
    _specialBoxPayload.reset();
    Fill(rewards, std::move(title), std::move(description), std::move(onClose));
}

void RewardClaimPopupUI::ShowAlreadyClaimedRewards(const Rewards& rewards, std::string title,
                                                   std::string description, UIAction onClose) {
    ShowRewards(rewards, std::move(title), std::move(description), std::move(onClose));
}

void RewardClaimPopupUI::ShowAlreadyClaimedRewards(const Rewards& rewards, const Chips& chips,
                                                   const EquipmentList& equipment, std::string title,
                                                   std::string description, UIAction onClose) {
    // Passing empty module lists also clears those left from an earlier fill.
    ShowAlreadyClaimedRewards(rewards, chips, equipment, {}, {}, std::move(title), std::move(description),
                              std::move(onClose));
}

void RewardClaimPopupUI::ShowAlreadyClaimedRewards(const Rewards& rewards, const Chips& chips,
                                                   const EquipmentList& equipment, const Modules& modules,
                                                   const VanguardModules& vanguardModules, std::string title,
                                                   std::string description, UIAction onClose) {
    _generatedChips = chips;
    _generatedEquipments = equipment;
    _generatedModules = modules;
    _generatedVanguardModules = vanguardModules;
    _specialBoxPayload.reset();
    Fill(rewards, std::move(title), std::move(description), std::move(onClose));
}

void RewardClaimPopupUI::ShowSweepRewards(const Rewards& rewards, const Chips& chips,
                                          const EquipmentList& equipment,
                                          const SpecialBoxRewardPayload* specialBoxPayload, std::string title,
                                          std::string description, UIAction onClose) {
    _generatedChips = chips;
    _generatedEquipments = equipment;
    _generatedModules.clear();
    _generatedVanguardModules.clear();
    // The payload is copied, so the caller's object need not outlive this call. A null or empty
    // payload is stored as null, which RebuildCells takes as no special box.
    _specialBoxPayload = specialBoxPayload && specialBoxPayload->HasAny()
                             ? std::make_shared<SpecialBoxRewardPayload>(*specialBoxPayload)
                             : nullptr;
    Fill(rewards, std::move(title), std::move(description), std::move(onClose));
}

// The title passed in is ignored in favour of the purchase text. The overload with chips and gear
// uses the title its caller gives.
void RewardClaimPopupUI::ShowPurchaseCompletionRewards(const Rewards& rewards, std::string,
                                                       std::string description, UIAction onClose) {
    ShowAlreadyClaimedRewards(rewards, UIText::Get("purchase_completed"), std::move(description),
                              std::move(onClose));
}

void RewardClaimPopupUI::ShowPurchaseCompletionRewards(const Rewards& rewards, const Chips& chips,
                                                       const EquipmentList& equipment, std::string title,
                                                       std::string description, UIAction onClose) {
    ShowAlreadyClaimedRewards(rewards, chips, equipment, std::move(title), std::move(description),
                              std::move(onClose));
}

// The stage and box type have no effect on what is shown; the rewards appear as in ShowRewards.
void RewardClaimPopupUI::ShowTreasureBoxRewards(const Rewards& rewards, int, ETreasureBoxType,
                                                std::string title, std::string description,
                                                UIAction onClose) {
    ShowRewards(rewards, std::move(title), std::move(description), std::move(onClose));
}

}  // namespace cb
