/*
 * Shows another player's profile in two steps: first what the ranking row already carries, then
 * the snapshot requested from the server. Opened stores the row, raises _showing and starts the
 * load; after a wait the tasks ask IsCurrent whether their opening still owns the popup before
 * they change it. The snapshot in _profileData feeds level, stages, hero and equipment at once,
 * and the owned skins when their tab is chosen. Closed drops the row, the snapshot and the icons,
 * so nothing of one player is carried into the next opening's data.
 */
#include "meta/rankings/ui/ranking_user_detail_popup.h"

#include <fmt/format.h>
#include <climits>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/equipment/ui/ranking_equipment_slot.h"
#include "meta/rankings/ranking_manager.h"
#include "meta/rankings/ui/ranking_owned_skin_icon_ui.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(RankingUserDetailPopup, "_backgroundCloseButton", "_heroSkinAnim", "_heroDisplay",
                "_loadingIndicator", "_basicInfoTabImage", "_ownedSkinsTabImage", "_heroSkinSection",
                "_weaponSkinSection", "_unitSkinSection", "_bunkerSkinSection");

namespace {

constexpr const char* kNoStage = "profile_no_stage_cleared";
constexpr float kToastSeconds = 0.1f;
// Stands for a level without a table row. The experience bar takes it as having nothing to measure
// against and shows full.
constexpr int32_t kNoNextLevel = INT32_MAX;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

// Pairs each owned skin with its table row (a skin without one is left out) and orders them by
// rarity, then rank, both from the highest; equal ones keep the snapshot's order.
template <class Row>
struct OwnedRow {
    // Points into the skin manager's table and is not owned; the list is meant for use at once,
    // within the display call.
    const Row* row;
    int32_t rank;
    ESkinRarity rarity;
};

// The caller supplies the lookup and the way to read a rarity, so one function serves all four
// skin kinds. Given (rarity, rank) pairs (2,1), (1,5), (2,3), the result is (2,3), (2,1), (1,5).
template <class Row, class Payload, class Find, class RarityOf>
std::vector<OwnedRow<Row>> Ordered(const std::vector<Payload>& owned, Find find, RarityOf rarityOf) {
    std::vector<OwnedRow<Row>> rows;
    // The lookup answers null for an id its table lacks, and that skin gets no entry.
    for (const Payload& payload : owned)
        if (const Row* row = find(payload.skinId)) rows.push_back({row, payload.rank, rarityOf(*row)});
    engine::StableSort(rows, [](const OwnedRow<Row>& a, const OwnedRow<Row>& b) {
        // Rank decides only between equal rarities. Two equal entries compare false both ways,
        // which is what lets the stable sort keep their order.
        if (a.rarity != b.rarity) return a.rarity > b.rarity;
        return a.rank > b.rank;
    });
    return rows;
}

}  // namespace

void RankingUserDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The buttons are connected once, when the popup is created, so Opened and Closed leave them
    // alone.
    if (_closeButton) _closeButton->onClick.Connect(this, &RankingUserDetailPopup::OnCloseClicked);
    if (_backgroundCloseButton)
        _backgroundCloseButton->onClick.Connect(this, &RankingUserDetailPopup::OnCloseClicked);
    if (_basicInfoTabButton)
        _basicInfoTabButton->onClick.Connect(this, [this] { SwitchTab(PopupTabType::BasicInfo); });
    if (_ownedSkinsTabButton)
        _ownedSkinsTabButton->onClick.Connect(this, [this] { SwitchTab(PopupTabType::OwnedSkins); });
    // An animator already assigned is kept; the search under the hero display is only the
    // fallback.
    if (!_heroSkinAnim && _heroDisplay)
        if (auto* animator = _heroDisplay->GetComponentInChildren<engine::Animator>(true))
            _heroSkinAnim = engine::Ref<engine::Animator>(animator);
}

void RankingUserDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const uint32_t showing = ++_showing;
    // The tab is set directly and not through SwitchTab, which would play the tab sound, or return
    // early when this tab was the last one shown.
    _currentTab = PopupTabType::BasicInfo;
    UpdateTabDisplay();
    const RankingItem* item = params.Get<RankingItem>(0);
    // Without a row in parameter 0 there is no player to show, and the popup closes again.
    if (!item) return OnCloseClicked();
    // Has to be set before the two calls below: UpdateBasicInfo reads it without a test, and
    // IsCurrent compares a reply's player with it.
    _rankingItem = *item;
    UpdateBasicInfo();
    LoadUserDetailAsync(showing, item->gamerId).Forget();
}

void RankingUserDetailPopup::Closed(const UIParams& params) {
    ++_showing;  // replies still on their way belong to a showing that has ended
    // With the row gone, IsCurrent fails even before it compares ids.
    _rankingItem.reset();
    _profileData.reset();
    // The icons point into skin tables and belong to this player, so they go with the snapshot.
    ClearSkinIcons();
    UIBase::Closed(params);
}

void RankingUserDetailPopup::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<RankingUserDetailPopup>();
}

// The counter tells two openings apart even for the same player, and the id ties the answer to the
// row on show. The row is tested before it is read because Closed resets it.
bool RankingUserDetailPopup::IsCurrent(const Opening& opening) const {
    return !IsDestroyPending() && opening.showing == _showing && _rankingItem &&
           _rankingItem->gamerId == opening.gamerId;
}

int32_t RankingUserDetailPopup::RequiredExpFor(int32_t level) {
    auto player = Managers::Find<PlayerDataManager>();
    const PlayerLevelDataSO* row = player ? player->LevelRow(level) : nullptr;
    // A missing player manager and a level past the end of the table give the same answer.
    return row ? row->requiredExp : kNoNextLevel;
}

// ---------------------------------------------------------------- what the row carries

void RankingUserDetailPopup::UpdateBasicInfo() {
    // Read without a test; Opened fills the row just before it calls this.
    const RankingItem& item = *_rankingItem;
    RankingUIHelper::ShowNickname(_nicknameText.Get(), item.nick_name, item.applied_pass_type);
    // The id is shown as literal text, like the nickname, so nothing in it is read as markup.
    if (_gamerIdText) _gamerIdText->ShowLiteralText("ID: " + item.gamerId);
    // A first value from the ranking row; UpdateDetailInfo replaces it once the snapshot is there.
    if (_combatPowerText) _combatPowerText->SetText(engine::Compose("{0:N0}", item.atk));
    if (_profileIconImage)
        if (auto icon = RankingUIHelper::ProfileIconSprite(item.profile_icon))
            _profileIconImage->SetSprite(icon->path);
    if (_profileFrameImage)
        if (auto frame = RankingUIHelper::ProfileFrameSprite(item.profile_border))
            _profileFrameImage->SetSprite(frame->path);
}

// ---------------------------------------------------------------- the snapshot

engine::Task<> RankingUserDetailPopup::LoadUserDetailAsync(uint32_t showing, std::string gamerId) {
    // The id is taken by value because the coroutine outlives the call, and Closed may reset the
    // row it came from. An empty id returns before the indicator is shown, and the popup stays
    // with the row's data.
    if (gamerId.empty()) co_return;
    const Opening opening{showing, gamerId};
    Show(_loadingIndicator, true);
    try {
        auto rankings = Managers::Find<RankingManager>();
        if (rankings) {
            ServerReply<RankingProfileSnapshotData> reply =
                co_await rankings->RequestRankingProfileSnapshotAsync(gamerId, false);
            // Another opening owns the popup now, and its own load the indicator.
            if (!IsCurrent(opening)) co_return;
            // A null reply, an error or a reply without data passes this by: the row's values stay
            // and the indicator is hidden at the end.
            if (reply && !reply->hasError && reply->data) {
                // A player with no normal stage cleared has no profile to show. The indicator is
                // hidden here because this return skips the last line.
                if (reply->data->highest_normal_stage_id < 1) {
                    ToastManager::ShowToast(Text("toast_userdata_empty"), kToastSeconds, ToastType::Default);
                    Show(_loadingIndicator, false);
                    OnCloseClicked();
                    co_return;
                }
                // Stored before the update, which reads _profileData and not the reply.
                _profileData = std::move(reply->data);
                UpdateDetailInfo(opening);
            }
        }
    } catch (const engine::TaskCanceled&) {
        // Cancellation leaves the coroutine as it is and is not logged as a failed profile.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("another player's profile could not be shown: {}", error.what());
    }
    // Asked again because this line is also reached after an exception, when another opening may
    // own the indicator.
    if (IsCurrent(opening)) Show(_loadingIndicator, false);
}

void RankingUserDetailPopup::UpdateDetailInfo(const Opening& opening) {
    if (!_profileData) return;
    const RankingProfileSnapshotData& data = *_profileData;
    if (_combatPowerText) _combatPowerText->SetText(engine::Compose("{0:N0}", data.atk));
    // The stage names may have to be loaded, so they run as a task of their own and the rest is
    // filled without waiting for them.
    UpdateStageInfoAsync(opening.showing, opening.gamerId).Forget();
    if (_levelText) _levelText->SetText(fmt::format("{}", data.level));
    // The experience needed comes from the row of the next level: a player at level 7 is measured
    // against row 8.
    const int32_t required = RequiredExpFor(data.level + 1);
    if (_expText) _expText->SetText(engine::Compose("{0:N0}/{1:N0}", data.exp, required));
    if (_expSlider) {
        // With 150 of 600 the bar stands at 0.25, and 700 of 600 is held at 1. A requirement below
        // 1 or a missing row gives a full bar and avoids a division by zero.
        const bool measured = required >= 1 && required < kNoNextLevel;
        const float fill =
            measured ? std::clamp(static_cast<float>(data.exp) / static_cast<float>(required), 0.f, 1.f)
                     : 1.f;
        _expSlider->SetValue(fill, false);
    }
    UpdateHeroSkin();
    UpdateEquipmentSlots();
}

engine::Task<> RankingUserDetailPopup::UpdateStageInfoAsync(uint32_t showing, std::string gamerId) {
    // Without the stage manager no name can be found, so both labels fall back to the text for no
    // cleared stage.
    if (!Managers::Find<StageManager>()) {
        if (_normalStageText) _normalStageText->SetText(Text(kNoStage));
        if (_eliteStageText) _eliteStageText->SetText(Text(kNoStage));
        co_return;
    }
    // Both ids are read before the first wait, since Closed may reset the snapshot while the names
    // load.
    const int32_t normal = _profileData ? _profileData->highest_normal_stage_id : 0;
    const int32_t elite = _profileData ? _profileData->highest_elite_stage_id : 0;
    // The two run one after the other: the elite name is looked up once the normal one is done.
    co_await UpdateStageDisplayAsync(showing, gamerId, false, normal);
    co_await UpdateStageDisplayAsync(showing, gamerId, true, elite);
}

engine::Task<> RankingUserDetailPopup::UpdateStageDisplayAsync(uint32_t showing, std::string gamerId,
                                                               bool elite, int32_t stageId) {
    const Opening opening{showing, std::move(gamerId)};
    // Without its label a stage is not loaded at all.
    if (!(elite ? _eliteStageText : _normalStageText)) co_return;
    // The fallback stands unless a name is found, so an id of 0, a missing row and a failed load
    // all read the same.
    std::string name = Text(kNoStage);
    if (stageId > 0) {
        try {
            auto stages = Managers::Find<StageManager>();
            const StageDataSO* row = stages ? co_await stages->LoadStageDataAsync(stageId) : nullptr;
            if (row) name = Text(row->stageName);
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    // The wait for the stage row may have outlived the opening; without this test the label could
    // show another player's stage.
    if (!IsCurrent(opening)) co_return;
    // The label is tested once more after the wait and not relied on from the test at the top.
    if (auto& label = elite ? _eliteStageText : _normalStageText) label->SetText(name);
}

void RankingUserDetailPopup::UpdateHeroSkin() {
    if (!_profileData || !Managers::Find<SkinManager>()) return;
    // The last argument asks for the idle state when the skin has no row or clip; without it the
    // hero would keep the previous player's skin.
    RankingUIHelper::PlayHeroSkin(_heroSkinAnim.Get(), _profileData->equipped_hero_skin_id, true);
    if (!_heroSkinWeapon) return;
    // A weapon skin without a picture, or an id of 0, falls back to the default weapon sprite if
    // one is set.
    if (auto weapon = RankingUIHelper::WeaponSkinSprite(_profileData->equipped_weapon_skin_id))
        _heroSkinWeapon->SetSprite(weapon->path);
    else if (!_defaultWeaponSprite.empty())
        _heroSkinWeapon->SetSprite(_defaultWeaponSprite);
}

void RankingUserDetailPopup::UpdateEquipmentSlots() {
    // Read without a test, as UpdateDetailInfo has already checked the snapshot.
    const RankingProfileSnapshotData& data = *_profileData;
    for (size_t i = 0; i < _equipmentSlots.size(); ++i) {
        if (!_equipmentSlots[i]) continue;
        // A slot's position in the list is its equipment type: slot 2 shows type 2. Reordering
        // _equipmentSlots would move the items to other slots.
        const auto type = static_cast<int32_t>(i);
        _equipmentSlots[i]->Initialize(static_cast<EquipmentType>(type));
        // Stays null when nothing of this type is equipped. Otherwise it points into the snapshot,
        // and the first entry of the type wins.
        const RankingEquippedEquipmentPayload* item = nullptr;
        for (const auto& equipped : data.equipped_equipments)
            if (equipped.equipmentType == type) {
                item = &equipped;
                break;
            }
        // A type without an entry counts as enhancement 0.
        int32_t enhancement = 0;
        for (const auto& entry : data.equipment_enhancements)
            if (entry.equipmentType == type) {
                enhancement = entry.enhancementLevel;
                break;
            }
        // Unlike the item and the enhancement, all chips of the type are collected, in the
        // snapshot's order.
        std::vector<RankingEquippedChipPayload> chips;
        for (const auto& chip : data.equipped_chips)
            if (chip.equipmentType == type) chips.push_back(chip);
        // Called even for a slot without an item, with null, so that the slot is told about the
        // empty case too.
        _equipmentSlots[i]->SetEquipmentData(item, enhancement, chips);
    }
}

// ---------------------------------------------------------------- the tabs

void RankingUserDetailPopup::SwitchTab(PopupTabType tab) {
    // A tap on the tab already shown plays no sound and does not rebuild the icons.
    if (tab == _currentTab) return;
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    // Set before the display is updated, which works from _currentTab alone.
    _currentTab = tab;
    UpdateTabDisplay();
    // Before the snapshot arrives a tab change only swaps panels, tab images and text colours.
    if (!_profileData) return;
    // Coming back to the basic tab plays the hero's state again; going to the skins tab builds the
    // icons anew from the snapshot.
    if (tab == PopupTabType::BasicInfo)
        UpdateHeroSkin();
    else
        DisplayOwnedSkins();
}

void RankingUserDetailPopup::UpdateTabDisplay() {
    // One flag drives both sides, so exactly one tab is drawn as active and its panel shown.
    const bool basic = _currentTab == PopupTabType::BasicInfo;
    if (_basicInfoTabImage) _basicInfoTabImage->SetSprite(basic ? _tabOnSprite : _tabOffSprite);
    if (_ownedSkinsTabImage) _ownedSkinsTabImage->SetSprite(basic ? _tabOffSprite : _tabOnSprite);
    Show(_basicInfoPanel, basic);
    Show(_ownedSkinsPanel, !basic);
    if (_basicInfoTabText) _basicInfoTabText->color = basic ? _activeTabTextColor : _inactiveTabTextColor;
    if (_ownedSkinsTabText) _ownedSkinsTabText->color = basic ? _inactiveTabTextColor : _activeTabTextColor;
}

// ---------------------------------------------------------------- owned skins

void RankingUserDetailPopup::ClearSkinIcons() {
    for (auto* icons : {&_heroSkinIcons, &_weaponSkinIcons, &_unitSkinIcons, &_bunkerSkinIcons}) {
        // An icon that is already gone is skipped, and the list is emptied either way.
        for (auto& icon : *icons)
            if (icon) icon->GetNode()->Destroy();
        icons->clear();
    }
}

RankingOwnedSkinIconUI* RankingUserDetailPopup::NewSkinIcon(
    engine::Node* container, std::vector<engine::Ref<RankingOwnedSkinIconUI>>& icons) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_skinIconTemplate, container);
    auto* icon = node ? node->GetComponent<RankingOwnedSkinIconUI>() : nullptr;
    // A missing template and one without the icon component both give null; in the second case the
    // instance is destroyed, so it does not stay in the container.
    if (!icon) {
        if (node) node->Destroy();
        return nullptr;
    }
    // The number comes from the list before the icon is added: the first is Skin1, and each
    // section counts from 1 for itself.
    node->SetName(fmt::format("Skin{}", icons.size() + 1));
    icons.emplace_back(icon);
    return icon;
}

void RankingUserDetailPopup::DisplayOwnedSkins() {
    // This runs at each switch to the skins tab; without the clearing the icons would double.
    ClearSkinIcons();
    if (!_profileData) return;
    const RankingProfileSnapshotData& data = *_profileData;
    auto skins = Managers::Find<SkinManager>();
    // Hero and weapon skins share a payload, a row type and a manager, so one lambda fills both
    // sections. It captures by reference, which holds because it is only called inside this
    // function.
    const auto heroOrWeapon = [&](const std::vector<RankingOwnedSkinPayload>& owned,
                                  const engine::Ref<engine::Node>& section,
                                  const engine::Ref<engine::Node>& container,
                                  std::vector<engine::Ref<RankingOwnedSkinIconUI>>& icons, bool hero) {
        // The section's visibility depends on what the player owns and is settled before the
        // checks that can end the call.
        Show(section, !owned.empty());
        if (owned.empty() || _skinIconTemplate.empty() || !container || !skins) return;
        auto rows = Ordered<SkinDataSO>(
            owned, [&](int32_t id) { return skins->GetSkinData(id); },
            [](const SkinDataSO& row) { return row.SkinRarity(); });
        for (const auto& owned : rows)
            if (auto* icon = NewSkinIcon(container.Get(), icons)) {
                // The flag decides which detail popup a tap on the icon will open.
                if (hero)
                    icon->InitializeHeroSkin(owned.row, owned.rank);
                else
                    icon->InitializeWeaponSkin(owned.row, owned.rank);
            }
    };
    heroOrWeapon(data.owned_hero_skins_detailed, _heroSkinSection, _heroSkinContainer, _heroSkinIcons, true);
    heroOrWeapon(data.owned_weapon_skins_detailed, _weaponSkinSection, _weaponSkinContainer, _weaponSkinIcons,
                 false);

    // Unit skins repeat the same steps with their own manager and row type: the section is shown
    // if any are owned, then the icons are made in sorted order.
    Show(_unitSkinSection, !data.owned_unit_skins_detailed.empty());
    auto units = Managers::Find<UnitSkinManager>();
    // The list that Ordered returns is a temporary, which the range-for keeps alive until its loop
    // ends.
    if (!data.owned_unit_skins_detailed.empty() && !_skinIconTemplate.empty() && _unitSkinContainer && units)
        for (const auto& owned : Ordered<UnitSkinDataSO>(
                 data.owned_unit_skins_detailed, [&](int32_t id) { return units->GetSkinData(id); },
                 [](const UnitSkinDataSO& row) { return row.skinRarity; }))
            if (auto* icon = NewSkinIcon(_unitSkinContainer.Get(), _unitSkinIcons))
                icon->InitializeUnitSkin(owned.row, owned.rank);

    // Bunker skins follow the same pattern; a missing bunker manager leaves the section without
    // icons and does not affect the sections above.
    Show(_bunkerSkinSection, !data.owned_bunker_skins_detailed.empty());
    auto bunkers = Managers::Find<BunkerSkinManager>();
    if (!data.owned_bunker_skins_detailed.empty() && !_skinIconTemplate.empty() && _bunkerSkinContainer &&
        bunkers)
        for (const auto& owned : Ordered<BunkerSkinDataSO>(
                 data.owned_bunker_skins_detailed, [&](int32_t id) { return bunkers->GetSkinData(id); },
                 [](const BunkerSkinDataSO& row) { return row.rarity; }))
            if (auto* icon = NewSkinIcon(_bunkerSkinContainer.Get(), _bunkerSkinIcons))
                icon->InitializeBunkerSkin(owned.row, owned.rank);
}

}  // namespace cb
