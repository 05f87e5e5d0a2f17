/*
 * Builds the punch king ranking popup from prefab rows: podium places, a ranked list, the player's
 * own row and the reward bands. Opened keeps any ranking handed over in its params, then LoadAsync
 * shows that one or asks the server; a ranking obtained either way goes through BuildList and then
 * BuildOwnRow. That order matters, because the own row is tracked in the same list that BuildList
 * empties. The load runs detached from Opened, so it tests its reference to the popup after
 * waiting. Closed and OnDestroy both disconnect the buttons and destroy the created rows.
 */
#include "modes/punch_king/screens/punch_king_ranking_popup.h"

#include <charconv>

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/number_format.h"
#include "engine/values/numeric.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(PunchKingRankingPopup);
REGISTER_COMPONENT(PunchKingRankingSlot);
REGISTER_COMPONENT(PunchKingRankRewardSlot);

namespace {

// Caps the podium at ranks 1 to 3, even when more places are wired into _topRankSlots.
constexpr int32_t kPodiumPlaces = 3;
// These fallbacks serve only the player's own row, for when the player data is missing or its id
// or nickname is empty.
constexpr const char* kUnknownId = "Unknown";
constexpr const char* kDefaultName = "Player";
constexpr int32_t kDefaultPicture = 1;

// Accepts the text only when from_chars consumes all of it: "1203" gives 1203, while "12a" stops
// at the letter and gives 0. Empty text, leading spaces and values too large for int32_t give 0 as
// well, so a caller cannot tell a bad id from a real 0.
int32_t SkinId(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void ShowPicture(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    // Without a sprite the image keeps the picture it already has instead of being blanked.
    if (image && sprite) image->SetSprite(sprite->path);
}

}  // namespace

// ---- a row

void PunchKingRankingSlot::Setup(const std::optional<PunchKingRankingResult>& row) {
    // Stored before the test below, so a call without a row also drops the data of an earlier one
    // and later clicks do nothing.
    _currentData = row;
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    if (_playerNameText) {
        _playerNameText->ShowLiteralText(row->nick_name);
        TextUtility::ApplyNicknameColor(_playerNameText.Get(), row->applied_pass_type);
    }
    if (_damageText) _damageText->SetText(engine::FormatNumber(row->max_damage, "N0"));
    if (_rankText) _rankText->SetText(std::to_string(row->rank));
    RankingUIHelper::SetTopRankingImage(_topRankingImage.Get(), _topRankingSprites, row->rank);
    ShowPicture(_profileIconImage.Get(), RankingUIHelper::ProfileIconSprite(row->profile_icon));
    ShowPicture(_profileFrameImage.Get(), RankingUIHelper::ProfileFrameSprite(row->profile_border));
}

void PunchKingRankingSlot::OnPointerClick(engine::PointerEvent&) {
    if (!_currentData) return;
    // Carries over the identity, rank and attack for the detail popup. The equipped skins are not
    // set here, unlike in ToRankingItem.
    RankingItem item;
    item.gamerId = _currentData->gamerId;
    item.nick_name = _currentData->nick_name;
    item.profile_border = _currentData->profile_border;
    item.profile_icon = _currentData->profile_icon;
    item.rank = _currentData->rank;
    item.atk = static_cast<int32_t>(_currentData->atk);
    item.applied_pass_type = _currentData->applied_pass_type;
    RankingUIHelper::OpenUserDetailPopup(item);
}

// ---- a reward band

void PunchKingRankRewardSlot::Init(const PunchKingRankingData* row, int32_t nextCutline) {
    // A null row leaves the slot as it was, including the cells of an earlier call.
    if (!row) return;
    if (_rankRangeText)
        _rankRangeText->SetText(RankingUIHelper::GetRankRangeText(row->rankingCutline, nextCutline));
    if (!_rewardItemsContainer || _itemDisplayPrefab.empty()) return;
    // Clears the cells of an earlier call first, so running Init twice does not show the rewards
    // twice.
    DestroyItems();
    // Pairs the n-th currency with the n-th count, so rank2Count is the amount of currency2Type
    // and not a reward for rank 2. With counts 100, 0 and 5 and three real currencies, the band
    // gets two cells, for the first and the third.
    for (const auto& [type, count] :
         {std::pair{row->currency1Type, row->rank1Count}, std::pair{row->currency2Type, row->rank2Count},
          std::pair{row->currency3Type, row->rank3Count}}) {
        if (type == ECurrencyType::None || count <= 0) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_itemDisplayPrefab, _rewardItemsContainer.Get());
        // Ends the band at the first cell that cannot be made; those made before are already in
        // _createdItems and still get destroyed later.
        if (!node) return;
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
            cell->SetupItem(type, count);
            cell->SetInteractable(true);
            cell->SetShowDetailPopup(true);
            cell->SetShowCountText(true);
        }
        _createdItems.emplace_back(node);
    }
}

void PunchKingRankRewardSlot::DestroyItems() {
    // Each reference is tested because a cell may already be gone, for example together with its
    // parent.
    for (auto& item : _createdItems)
        if (item) item->Destroy();
    _createdItems.clear();
}

void PunchKingRankRewardSlot::OnDestroy() { DestroyItems(); }

// ---- the popup

RankingItem PunchKingRankingPopup::ToRankingItem(const PunchKingRankingResult& row) {
    RankingItem item;
    item.rank = row.rank;
    item.nick_name = row.nick_name;
    item.gamerId = row.gamerId;
    item.profile_border = row.profile_border;
    item.profile_icon = row.profile_icon;
    item.applied_pass_type = row.applied_pass_type;
    item.atk = static_cast<int32_t>(row.atk);
    item.equip_weapon = SkinId(row.equip_weapon);
    item.equip_body = SkinId(row.equip_body);
    item.like = 0;
    return item;
}

void PunchKingRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    uiOptions.isDestroyOnHide = true;
    if (_rulesPanel) _rulesPanel->SetActive(false);
    SwitchTab(TabType::Ranking);
    ShowStatus(_rankingStatusText, "loading");
    ShowStatus(_myRankingStatusText, "loading_my_ranking");
}

void PunchKingRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    AddListeners();
    // Forgets the ranking of an earlier opening first, so that opening without params loads from
    // the server.
    _useOverrideRankingData = false;
    _overrideRankingResult.clear();
    _overrideMyRankInfo.reset();
    if (const auto* previous = params.Get<PunchKingPrevRankingInfo>(0)) {
        // A handed-over ranking without a list becomes an empty list. The flag below is set all
        // the same, so the popup shows no rows rather than falling back to the running week.
        _overrideRankingResult = previous->rankingResult.value_or(std::vector<PunchKingRankingResult>{});
        _overrideMyRankInfo = previous->myRankInfo;
        _useOverrideRankingData = true;
    }
    // Must come after the override fields are set, since LoadAsync reads them to choose its
    // source.
    LoadAsync().Forget();
}

void PunchKingRankingPopup::Closed(const UIParams& params) {
    // Disconnects before the rows go, so no button handler of this popup runs during the teardown.
    RemoveListeners();
    CleanUp();
    UIBase::Closed(params);
}

void PunchKingRankingPopup::OnDestroy() {
    // Repeats the work of Closed for a popup destroyed without being closed. Running both is
    // harmless: the lists are empty the second time.
    RemoveListeners();
    CleanUp();
}

void PunchKingRankingPopup::AddListeners() {
    // Drops earlier connections first, so opening again does not leave two handlers on one button.
    RemoveListeners();
    if (_closeButton)
        _closeButton->OnClick(this, [this] {
            if (auto screens = UIManager::Find()) screens->Hide(this);
        });
    if (_rulesButton) _rulesButton->OnClick(this, &PunchKingRankingPopup::ShowRulesPanel);
    // The close button of the rules and the area behind them do the same thing.
    for (const auto& button : {_rulesPanelCloseButton, _rulesPanelBackground})
        if (button) button->OnClick(this, &PunchKingRankingPopup::HideRulesPanel);
    if (_rankingTabButton) _rankingTabButton->OnClick(this, [this] { SwitchTab(TabType::Ranking); });
    if (_rewardTabButton) _rewardTabButton->OnClick(this, [this] { SwitchTab(TabType::Reward); });
}

void PunchKingRankingPopup::ShowRulesPanel() {
    if (_rulesPanel) _rulesPanel->SetActive(true);
}

void PunchKingRankingPopup::HideRulesPanel() {
    if (_rulesPanel) _rulesPanel->SetActive(false);
}

void PunchKingRankingPopup::RemoveListeners() {
    // Has to name each button that AddListeners connects; a button added there and forgotten here
    // would keep its handler after closing.
    for (const auto& button : {_closeButton, _rulesButton, _rulesPanelCloseButton, _rulesPanelBackground,
                               _rankingTabButton, _rewardTabButton})
        if (button) button->onClick.DisconnectOwner(this);
}

void PunchKingRankingPopup::ShowStatus(const engine::Ref<engine::UiText>& line, const char* key) {
    if (!line) return;
    // A null key hides the line, any other key shows it with its localized text. Callers use the
    // null form once there are rows to show.
    line->GetNode()->SetActive(key != nullptr);
    if (key) line->SetText(UIText::Get(key));
}

engine::Task<> PunchKingRankingPopup::LoadAsync() {
    // Taken before the first wait, to find out afterwards whether the popup still exists.
    engine::Ref<PunchKingRankingPopup> self(this);
    // Looked up before either branch, because BuildOwnRow and BuildRewardTab both depend on it.
    _punchKingManager = Managers::Find<PunchKingDungeonManager>();
    if (_useOverrideRankingData) {
        ShowStatus(_rankingStatusText, nullptr);
        ShowStatus(_myRankingStatusText, nullptr);
        BuildList(_overrideRankingResult);
        BuildOwnRow(_overrideMyRankInfo);
    } else {
        ShowStatus(_rankingStatusText, "loading");
        auto server = Managers::Find<ServerManager>();
        if (!server) {
            ShowStatus(_rankingStatusText, "ranking_load_failed");
        } else {
            ServerReply<PunchKingGetRankResponse> reply = co_await server->GetPunchKingRankingAsync();
            // The popup may have been destroyed while the request ran; no member may be touched
            // before this test.
            if (!self) co_return;
            // A missing reply, a reported error and a reply without data all end in the same
            // message.
            if (!reply || reply->hasError || !reply->data) {
                ShowStatus(_rankingStatusText, "ranking_load_failed");
            } else {
                _rankingResponse = *reply->data;
                // A reply without a list counts as an empty ranking, not as a failure.
                BuildList(_rankingResponse->rankingResult.value_or(std::vector<PunchKingRankingResult>{}));
                BuildOwnRow(_rankingResponse->myRankInfo);
                ShowStatus(_rankingStatusText, nullptr);
            }
        }
    }
    // Runs after a failed load too, since the reward bands come from the manager's table and not
    // from the server's reply.
    if (self) BuildRewardTab();
}

void PunchKingRankingPopup::BuildList(const std::vector<PunchKingRankingResult>& rows) {
    // Also removes the own row, which lives in this list; BuildOwnRow therefore has to follow and
    // not precede this method.
    for (auto& slot : _createdRankingSlots)
        if (slot) slot->Destroy();
    _createdRankingSlots.clear();
    for (const PunchKingRankingResult& row : rows) {
        // The test for rank 1 or more comes first, as it keeps the cast and the index rank - 1
        // from going below zero. With three places, rank 2 fills index 1; with only two places
        // wired, rank 3 appears in the list alone.
        const bool podium = row.rank >= 1 && row.rank <= kPodiumPlaces &&
                            static_cast<size_t>(row.rank) <= _topRankSlots.size();
        if (podium)
            if (BaseTopRankSlot* place = _topRankSlots[static_cast<size_t>(row.rank - 1)].Get()) {
                place->GetNode()->SetActive(true);
                place->Init(ToRankingItem(row));
            }
        // Podium ranks get a list row as well, so the list stays complete from rank 1 on.
        PunchKingRankingSlot* slot = RankingUIHelper::InstantiateRow<PunchKingRankingSlot>(
            _rankingSlotPrefab, _rankingScrollContent.Get(), _createdRankingSlots);
        if (!slot) continue;
        slot->GetNode()->SetName("Rank" + std::to_string(row.rank));
        slot->Setup(row);
    }
}

// The own row joins the standing given (this week's or last week's) with the current profile.
void PunchKingRankingPopup::BuildOwnRow(const std::optional<PunchKingMyRankInfo>& standing) {
    if (!_punchKingManager) return ShowStatus(_myRankingStatusText, "ranking_data_failed");
    // A rank of 0 or less counts as unranked and shows the same message as no standing at all.
    if (!standing || standing->rank <= 0) return ShowStatus(_myRankingStatusText, "my_ranking_not_found");
    if (_myPunchKingRankDisplaySlotPrefab.empty() || !_myRankingTransform) return;
    PunchKingRankingResult mine;
    mine.rank = standing->rank;
    mine.max_damage = standing->damage;
    auto player = Managers::Find<PlayerDataManager>();
    // The standing supplies just rank and damage. Name, pictures, attack and pass come from the
    // managers as they are now, even when the standing is last week's.
    mine.gamerId = player && !player->UserID.empty() ? player->UserID : kUnknownId;
    mine.nick_name = player && !player->UserNickname.empty() ? player->UserNickname : kDefaultName;
    mine.profile_border = player ? player->EquippedFrameIndex : kDefaultPicture;
    mine.profile_icon = player ? player->EquippedIconIndex : kDefaultPicture;
    auto damage = Managers::Find<DamageCalculationManager>();
    mine.atk = damage ? engine::RoundToInt(damage->BaseAttackPower()) : 0;
    auto membership = Managers::Find<MembershipManager>();
    mine.applied_pass_type = membership ? membership->GetAppliedPassType() : 0;
    ShowStatus(_myRankingStatusText, nullptr);
    // Created with the list of the ranked rows, so CleanUp and the next BuildList remove it with
    // them.
    PunchKingRankingSlot* slot = RankingUIHelper::InstantiateRow<PunchKingRankingSlot>(
        _myPunchKingRankDisplaySlotPrefab, _myRankingTransform.Get(), _createdRankingSlots);
    if (!slot) return ShowStatus(_myRankingStatusText, "ranking_display_error");
    slot->GetNode()->SetName("Mine");
    slot->Setup(mine);
}

void PunchKingRankingPopup::BuildRewardTab() {
    for (auto& slot : _createdRewardSlots)
        if (slot) slot->Destroy();
    _createdRewardSlots.clear();
    // Tested after the old bands are gone, so without the manager the tab ends up empty rather
    // than outdated.
    if (!_punchKingManager) return;
    const std::vector<PunchKingRankingData>& rows = _punchKingManager->RankingDataList();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each band is told where the next one starts, and the last gets 0 for "no next band".
        // Cutlines 1, 2 and 4 give the pairs (1, 2), (2, 4) and (4, 0).
        const int32_t next = i + 1 < rows.size() ? rows[i + 1].rankingCutline : 0;
        PunchKingRankRewardSlot* slot = RankingUIHelper::InstantiateRow<PunchKingRankRewardSlot>(
            _rewardSlotPrefab, _rewardScrollContent.Get(), _createdRewardSlots);
        if (!slot) continue;
        slot->GetNode()->SetName("Band" + std::to_string(i + 1));
        slot->Init(&rows[i], next);
    }
}

void PunchKingRankingPopup::SwitchTab(TabType tab) {
    // Pressing the tab already shown changes nothing and does not restart the animation.
    if (tab == _currentTab) return;
    _currentTab = tab;
    const bool ranking = tab == TabType::Ranking;
    if (_rankingTabContent) _rankingTabContent->SetActive(ranking);
    if (_rewardTabContent) _rewardTabContent->SetActive(!ranking);
    if (_rulesButton) _rulesButton->GetNode()->SetActive(ranking);
    // Stops a slide still running, so that two tweens do not pull the same scale in different
    // directions.
    if (_tabIndicatorTween) _tabIndicatorTween->Kill();
    if (!_tabIndicatorImage) return;
    const engine::Vec2 scale = _tabIndicatorImage->LocalScale();
    // Turns the indicator by mirroring it: x goes to 1 for the ranking and to -1 for the rewards,
    // while y keeps its current value.
    _tabIndicatorTween = engine::Ref<engine::Tween>(engine::Tweens::ScaleTo(_tabIndicatorImage.Get(),
                                                                            {ranking ? 1.f : -1.f, scale.y},
                                                                            TAB_ANIMATION_DURATION)
                                                        ->SetEase(engine::Ease::OutQuad)
                                                        ->SetUnscaled());
}

void PunchKingRankingPopup::CleanUp() {
    // Stopped before anything else, so the tween does not go on changing the indicator of a closed
    // popup.
    if (_tabIndicatorTween) _tabIndicatorTween->Kill();
    for (auto* slots : {&_createdRankingSlots, &_createdRewardSlots}) {
        for (auto& slot : *slots)
            if (slot) slot->Destroy();
        slots->clear();
    }
    _rankingResponse.reset();
    _overrideRankingResult.clear();
    _overrideMyRankInfo.reset();
    ShowStatus(_rankingStatusText, nullptr);
    ShowStatus(_myRankingStatusText, nullptr);
}

}  // namespace cb
