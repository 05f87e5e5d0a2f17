/*
 * Shows the player's profile above two lists, icons and frames, of which one is visible at a time.
 * _isProfile names the active list, and SelectTab sets it before TabRefresh redraws the header and
 * ListRefreshAsync fills or updates the entries. Entries are created on the first visit to a tab
 * and afterwards only refreshed. A tap, or the automatic choice of the equipped entry, goes
 * through OnItemClicked, which moves the selection and sets the bottom panel. Equipping runs both
 * refreshes again, so header, marks and selection follow the player data.
 */
#include "player/profile/screens/profile_popup_ui.h"

#include <fmt/format.h>

#include "core/assets/resource_utility.h"
#include "core/data/profile_catalogue.h"
#include "core/features/content_gate.h"
#include "core/features/feature_ref.h"
#include "core/features/membership_benefits.h"
#include "core/features/profile_badges.h"
#include "core/features/stage_names.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/device/device.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/screens/nickname_change_popup_ui.h"
#include "player/profile/screens/profile_frame_effect.h"
#include "player/profile/screens/profile_icon_frame_item_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// The code tests the parts named here before use, so a layout can do without them. Others, such as
// the buttons wired in OnCreate, are used directly.
REGISTER_SCREEN(ProfilePopupUI, "contentRoot", "highestEliteStageText", "highestNormalStageText", "expSlider",
                "frameEffectText", "backgroundButton");

namespace {

constexpr float kOpenScale = 0.8f;
constexpr float kOpenSeconds = 0.3f;
constexpr const char* kNoStage = "profile_no_stage_cleared";
constexpr const char* kIconTabNode = "Lobby.Profile.IconTab";
constexpr const char* kFrameTabNode = "Lobby.Profile.FrameTab";
// Values stored per entry under FirstUnlockKey. OnItemClicked changes only 1 to 2; an entry with
// nothing stored reads as 0 and is left alone.
constexpr int kMarkUnseen = 1;
constexpr int kMarkSeen = 2;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool visible) {
    if (widget) widget->GetNode()->SetActive(visible);
}

// A direct sprite wins over the path. When neither gives a picture, the image keeps the one it
// has.
void SetPicture(const engine::Ref<engine::UiImage>& image, const std::optional<Sprite>& sprite,
                const std::string& path) {
    if (!image) return;
    if (sprite) return image->SetSprite(sprite->path);
    if (path.empty()) return;
    if (auto loaded = ResourceUtility::LoadSprite(path)) image->SetSprite(loaded->path);
}

// Icons and frames have separate keys because their indexes may coincide: index 3 gives
// "RedDot.FirstUnlock.ProfileIcon.3" or "RedDot.FirstUnlock.ProfileFrame.3".
std::string FirstUnlockKey(bool icons, int32_t index) {
    return icons ? fmt::format("RedDot.FirstUnlock.ProfileIcon.{}", index)
                 : fmt::format("RedDot.FirstUnlock.ProfileFrame.{}", index);
}

// Takes a badge already under the button before adding one, so a badge placed by the layout is
// kept and not doubled.
RedDotComponent* TabBadge(engine::Button& button) {
    auto* badge = button.GetNode()->GetComponentInChildren<RedDotComponent>(true);
    return badge ? badge : button.GetNode()->AddComponent<RedDotComponent>();
}

// One entry of the icon or frame list, as its table gives it.
struct ProfileRow {
    // index identifies the entry for lookups, equipping and badges; order serves only for sorting.
    int32_t index, order;
    bool unlocked;
    std::optional<Sprite> sprite;
    std::string path, unlockKey, nameKey;
};

// The icons' or frames' entries, unlocked first, then by order (an order that holds for the life of
// the screen); none when the table is missing.
std::vector<ProfileRow> ProfileRows(const ContentGate& unlocks, bool icons) {
    std::vector<ProfileRow> rows;
    if (icons) {
        const auto* table = unlocks.GetProfileIconData();
        if (!table) return rows;
        for (const auto& icon : table->GetAllIcons())
            rows.push_back({icon.iconIndex, icon.order, unlocks.IsProfileIconUnlocked(icon.iconIndex),
                            icon.iconSprite, icon.iconPath, icon.unlockDescriptionKey, icon.iconNameKey});
    } else {
        const auto* table = unlocks.GetProfileFrameData();
        if (!table) return rows;
        for (const auto& frame : table->GetAllFrames())
            rows.push_back({frame.frameIndex, frame.order, unlocks.IsProfileFrameUnlocked(frame.frameIndex),
                            frame.frameSprite, frame.framePath, frame.unlockDescriptionKey,
                            frame.frameNameKey});
    }
    // Unlocked entries with orders 5 and 2 and a locked one with order 1 come out as 2, 5, 1. The
    // sort is stable, so entries equal in both keep the table's sequence.
    engine::StableSort(rows, [](const ProfileRow& a, const ProfileRow& b) {
        if (a.unlocked != b.unlocked) return a.unlocked;
        return a.order < b.order;
    });
    return rows;
}

}  // namespace

// Looked up on each call and null when no gate is registered, so callers test the result instead
// of storing it.
ContentGate* ProfilePopupUI::Gate() { return Managers::FindAs<ContentGate>(); }

void ProfilePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _playerDataManager = Managers::Find<PlayerDataManager>();
    changeNicknameButton->OnClick(this, &ProfilePopupUI::OnChangeNicknameClicked);
    userIDCopyButton->OnClick(this, &ProfilePopupUI::OnCopyClicked);
    closeButton->OnClick(this, &ProfilePopupUI::Close);
    if (backgroundButton) backgroundButton->OnClick(this, &ProfilePopupUI::Close);
    // Builds the handler for one tab. isProfile is captured by value because the handler outlives
    // this call.
    auto tab = [this](bool isProfile) {
        return [this, isProfile] {
            AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
            SelectTab(isProfile);
        };
    };
    profileTabButton->OnClick(this, tab(true));
    frameTabButton->OnClick(this, tab(false));
    equipButton->OnClick(this, &ProfilePopupUI::OnEquipClicked);
    // Hidden until BottomPanelRefresh finds a selected entry that can be equipped.
    ShowWidget(equipButton, false);
    _profileTabRedDot = engine::Ref<RedDotComponent>(TabBadge(*profileTabButton));
    _frameTabRedDot = engine::Ref<RedDotComponent>(TabBadge(*frameTabButton));
    _profileTabRedDot->SetNodeID(kIconTabNode);
    _profileTabRedDot->RegisterToManager();
    _frameTabRedDot->SetNodeID(kFrameTabNode);
    _frameTabRedDot->RegisterToManager();
    _isProfileInit = false;
    _isFrameInit = false;
}

void ProfilePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (contentRoot) UiTweens::GrowIn(contentRoot.Get(), kOpenScale, kOpenSeconds);
    // Each opening starts on the icon tab, whichever tab was shown last.
    SelectTab(true);
}

void ProfilePopupUI::SelectTab(bool isProfile) {
    // Set first, because both calls below read it to tell which list is meant.
    _isProfile = isProfile;
    TabRefresh();
    ListRefreshAsync().Forget();
}

void ProfilePopupUI::TabRefresh() {
    // The selection must not outlive a tab change. OnEquipClicked takes the kind from _isProfile
    // and the index from the selected entry, so a frame with index 3 kept over the change would be
    // equipped as icon 3.
    _selectedItem = {};
    HeaderRefreshAsync().Forget();
    Show(profileTabIndicator, _isProfile);
    Show(frameTabIndicator, !_isProfile);
    if (profileTabButtonText)
        profileTabButtonText->color = _isProfile ? engine::Color::White() : _dimmedColor;
    if (frameTabButtonText) frameTabButtonText->color = _isProfile ? _dimmedColor : engine::Color::White();
    Show(profilePanel, _isProfile);
    Show(framePanel, !_isProfile);
    // With the selection just cleared, this hides the effect line until a frame is selected again.
    FrameEffectRefresh();
}

// ---------------------------------------------------------------- the header

engine::Task<> ProfilePopupUI::HeaderRefreshAsync() {
    // Picture, name, id and attack power are set without waiting. The two stage names are awaited
    // one after the other, and level and experience follow them.
    if (!_playerDataManager) co_return;
    ShowIconAndFrame();
    RefreshNickname();
    // The account's id is the player's own, read out to support letter by letter: no words.
    if (_playerDataManager->UserID.empty())
        userIDText->SetText("--------");
    else
        userIDText->ShowLiteralText(_playerDataManager->UserID);
    attackPowerText->SetText(std::to_string(_playerDataManager->GetCurrentAttackPower()));
    // Both texts have to be present; with only one of them, neither stage is looked up.
    if (highestNormalStageText && highestEliteStageText) {
        if (!Managers::FindAs<StageNames>()) {
            highestNormalStageText->SetText(Text(kNoStage));
            highestEliteStageText->SetText(Text(kNoStage));
        } else {
            const int32_t normal = _playerDataManager->GetHighestClearedNormalStageID();
            const int32_t elite = _playerDataManager->GetHighestClearedEliteStageID();
            co_await FillStageTextAsync(highestNormalStageText, normal);
            co_await FillStageTextAsync(highestEliteStageText, elite);
        }
    }
    // Tested again because the player data may have gone while the stage names loaded.
    if (!_playerDataManager) co_return;
    ShowLevelAndExp();
}

// Looks up the equipped icon and frame by index. When the gate, a table or the entry is missing,
// the picture already shown stays.
void ProfilePopupUI::ShowIconAndFrame() {
    const ContentGate* gate = Gate();
    if (gate && gate->GetProfileIconData())
        if (const auto* icon =
                gate->GetProfileIconData()->GetIconByIndex(_playerDataManager->EquippedIconIndex))
            SetPicture(iconImage, icon->iconSprite, icon->iconPath);
    if (gate && gate->GetProfileFrameData())
        if (const auto* frame =
                gate->GetProfileFrameData()->GetFrameByIndex(_playerDataManager->EquippedFrameIndex))
            SetPicture(frameImage, frame->frameSprite, frame->framePath);
}

void ProfilePopupUI::ShowLevelAndExp() {
    playerLevelText->SetText(std::to_string(_playerDataManager->CurrentLevel));
    if (expText && expSlider) {
        const int32_t exp = _playerDataManager->CurrentExp;
        const int32_t required = _playerDataManager->RequiredExpForNextLevel;
        expText->SetText(fmt::format("{} / {}", exp, required));
        // A requirement below 1 shows an empty bar instead of dividing by zero; otherwise 50 of
        // 200 gives 0.25.
        expSlider->SetValue(required < 1 ? 0 : static_cast<float>(exp) / static_cast<float>(required), false);
    }
}

engine::Task<> ProfilePopupUI::FillStageTextAsync(engine::Ref<engine::UiText> text, int32_t stageId) {
    // Ids below 1 mean that no stage is cleared, so nothing is loaded.
    if (stageId < 1) {
        if (text) text->SetText(Text(kNoStage));
        co_return;
    }
    std::optional<std::string> name;
    try {
        // The loaded name is itself a text key, which is why it passes through Text below. A
        // missing provider, an empty result and a failed load all end in the "no stage cleared"
        // text.
        if (auto stages = FeatureRef<StageNames>::Find()) name = co_await stages->LoadStageNameAsync(stageId);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        name = std::nullopt;
    }
    if (text) text->SetText(name ? Text(*name) : Text(kNoStage));
}

// Also called from outside, by the nickname popup after a successful change, so it tests the
// player data and the label itself. Without a membership provider the colour is chosen for pass
// type 0.
void ProfilePopupUI::RefreshNickname() {
    if (!_playerDataManager || !nicknameText) return;
    // The name shows as typed: markup in it is the player's text, not the game's.
    if (_playerDataManager->UserNickname.empty())
        nicknameText->SetText(Text("profile_default_nickname"));
    else
        nicknameText->ShowLiteralText(_playerDataManager->UserNickname);
    auto membership = Managers::FindAs<MembershipBenefits>();
    TextUtility::ApplyNicknameColor(nicknameText.Get(), membership ? membership->GetAppliedPassType() : 0);
}

// ---------------------------------------------------------------- the lists

engine::Task<> ProfilePopupUI::ListRefreshAsync() {
    // Kept for the whole run, because the player can switch tabs while the entries are being
    // created and _isProfile then names the other list.
    const bool icons = _isProfile;
    // A reference, so setting it below marks the member flag of this very list as done.
    bool& created = icons ? _isProfileInit : _isFrameInit;
    if (!created) {
        created = true;  // before the creation, so a second refresh meanwhile does not create twice
        co_await CreateEntriesAsync(icons);
    }
    // Stops when the tab changed during the wait. Going on would select an entry of the hidden
    // list and fill the bottom panel from it.
    if (!_playerDataManager || !Gate() || icons != _isProfile) co_return;
    auto& list = icons ? _profileItemList : _frameItemList;
    const int32_t equippedIndex =
        icons ? _playerDataManager->EquippedIconIndex : _playerDataManager->EquippedFrameIndex;
    for (auto& item : list) {
        if (!item) continue;
        // Asked anew on each refresh, so an entry unlocked since its creation loses its lock mark,
        // though it keeps its place in the list.
        const bool unlocked = icons ? Gate()->IsProfileIconUnlocked(item->ItemIndex())
                                    : Gate()->IsProfileFrameUnlocked(item->ItemIndex());
        item->RefreshItem(unlocked, item->ItemIndex() == equippedIndex);
    }
    for (auto& item : list)
        if (item && item->IsEquipped()) {
            // Treated like a tap: it marks the entry, sets the bottom panel and clears a
            // first-unlock badge. It comes after the refresh loop because RefreshItem hides the
            // selection mark. Without an equipped entry nothing gets selected.
            OnItemClicked(item.Get());
            break;
        }
}

engine::Task<> ProfilePopupUI::CreateEntriesAsync(bool icons) {
    if (!Gate() || !_playerDataManager) co_return;
    const int32_t equippedIndex =
        icons ? _playerDataManager->EquippedIconIndex : _playerDataManager->EquippedFrameIndex;
    auto dots = FeatureRef<ProfileBadges>::Find();
    // The rows are copies that live as long as the loop, so no reference into the gate's tables is
    // held while an entry is being created.
    for (ProfileRow& row : ProfileRows(*Gate(), icons)) {
        engine::Ref<ProfileIconFrameItemUI> entry =
            co_await CreateEntryAsync(icons, row.index, row.sprite, row.path, row.unlocked,
                                      row.index == equippedIndex, row.unlockKey, row.nameKey);
        // An entry that could not be created is left out and the remaining ones still follow.
        if (!entry) continue;
        // The badge gets its id, such as "Lobby.Profile.Icon_3", before the first-unlock check for
        // the same index runs.
        entry->SetRedDotNode(icons ? fmt::format("Lobby.Profile.Icon_{}", row.index)
                                   : fmt::format("Lobby.Profile.Frame_{}", row.index));
        if (dots) {
            if (icons)
                dots->CheckProfileIconFirstUnlock(row.index);
            else
                dots->CheckProfileFrameFirstUnlock(row.index);
        }
        (icons ? _profileItemList : _frameItemList).push_back(entry);
    }
}

engine::Task<engine::Ref<ProfileIconFrameItemUI>> ProfilePopupUI::CreateEntryAsync(
    bool icons, int32_t index, std::optional<Sprite> sprite, std::string path, bool unlocked, bool equipped,
    std::string unlockKey, std::string nameKey) {
    if (iconEntryTemplate.empty() || frameEntryTemplate.empty() || !profileContent || !frameContent)
        co_return engine::Ref<ProfileIconFrameItemUI>();
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(
        icons ? iconEntryTemplate : frameEntryTemplate, icons ? profileContent.Get() : frameContent.Get());
    // An empty reference tells CreateEntriesAsync to skip this row.
    if (!node) co_return engine::Ref<ProfileIconFrameItemUI>();
    node->SetName(fmt::format("{}{}", icons ? "Icon" : "Frame", index));
    auto* entry = node->GetOrAddComponent<ProfileIconFrameItemUI>();
    engine::Ref<ProfileIconFrameItemUI> held(entry);
    // The callback leads back to OnItemClicked, so a tap and the automatic selection take the same
    // path.
    co_await entry->InitializeAsync(index, sprite, path, unlocked, equipped, unlockKey, nameKey,
                                    [this](ProfileIconFrameItemUI* item) { OnItemClicked(item); });
    co_return held;
}

void ProfilePopupUI::OnItemClicked(ProfileIconFrameItemUI* item) {
    if (!item) return;
    // The first look at a newly unlocked entry puts its badge out.
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        // The kind comes from the active tab, not from the entry, so item has to belong to the
        // list now shown.
        const std::string key = FirstUnlockKey(_isProfile, item->ItemIndex());
        if (settings->GetInt(key, 0) == kMarkUnseen) {
            // The mark is stored before the check below, so the badge is judged by the new value.
            // For an icon with index 3 the stored 1 becomes 2, and the next tap reads 2 and skips
            // this block.
            settings->SetInt(key, kMarkSeen);
            settings->Flush();
            if (auto* dots = Managers::FindAs<ProfileBadges>()) {
                if (_isProfile)
                    dots->CheckProfileIconFirstUnlock(item->ItemIndex());
                else
                    dots->CheckProfileFrameFirstUnlock(item->ItemIndex());
            }
        }
    }
    // The old entry is unmarked before the new one is marked. In the other order, tapping the
    // selected entry again would leave it without its mark.
    if (_selectedItem) _selectedItem->SetSelected(false);
    item->SetSelected(true);
    _selectedItem = engine::Ref<ProfileIconFrameItemUI>(item);
    BottomPanelRefresh(item->IsUnlocked(), item->IsEquipped(), item->UnlockDescriptionKey());
}

void ProfilePopupUI::BottomPanelRefresh(bool unlocked, bool equipped,
                                        const std::string& unlockDescriptionKey) {
    // Button and status exclude each other: an unlocked, unequipped entry shows only the button,
    // an equipped one the "equipped" text, and a locked one its unlock condition. Equipped is
    // tested first, so it wins over locked.
    ShowWidget(equipButton, unlocked && !equipped);
    if (statusText) {
        ShowWidget(statusText, equipped || !unlocked);
        if (equipped)
            statusText->SetText(Text("profile_equipped"));
        else if (!unlocked)
            statusText->SetText(Text(unlockDescriptionKey));
    }
    FrameEffectRefresh();
}

void ProfilePopupUI::FrameEffectRefresh() {
    if (!frameEffectText) return;
    const ProfileFrameRuntimeDataSO::FrameData* frame = nullptr;
    // Only a frame selected on the frame tab can have an effect. The icon tab, a missing
    // selection, an unknown index or a frame without a stat gives an empty text, which hides the
    // line. A value of 12.5 is written "12.5" and 10 is written "10".
    if (!_isProfile && _selectedItem && Gate() && Gate()->GetProfileFrameData())
        frame = Gate()->GetProfileFrameData()->GetFrameByIndex(_selectedItem->ItemIndex());
    const std::string effect = frame ? FrameEffectText(frame->parameter, frame->value) : std::string();
    ShowWidget(frameEffectText, !effect.empty());
    if (!effect.empty()) frameEffectText->SetText(effect);
}

void ProfilePopupUI::OnEquipClicked() {
    // The selected entry's own flags are checked here, so a locked or already equipped entry
    // changes nothing even if the handler runs.
    if (!_selectedItem || !_selectedItem->IsUnlocked() || _selectedItem->IsEquipped() || !_playerDataManager)
        return;
    if (_isProfile)
        _playerDataManager->ChangeEquippedIcon(_selectedItem->ItemIndex());
    else
        _playerDataManager->ChangeEquippedFrame(_selectedItem->ItemIndex());
    // Header first, then the list. TabRefresh drops the selection, and ListRefreshAsync moves the
    // equipped mark according to the player data and selects the equipped entry again.
    TabRefresh();
    ListRefreshAsync().Forget();
}

void ProfilePopupUI::OnCopyClicked() {
    // An empty id shows as dashes in the header; those are never copied, and no toast appears.
    if (!_playerDataManager || _playerDataManager->UserID.empty()) return;
    if (engine::TextInput::copyToClipboard) engine::TextInput::copyToClipboard(_playerDataManager->UserID);
    ToastManager::ShowToast(Text("profile_userid_copied"), 1, ToastType::Default);
}

void ProfilePopupUI::OnChangeNicknameClicked() {
    // Opened without parameters, so the nickname popup runs outside guild mode. This screen stays
    // open, and the popup calls its RefreshNickname after a change.
    if (auto ui = UIManager::Find()) ui->Show<NicknameChangePopupUI>();
}

void ProfilePopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<ProfilePopupUI>();
}

}  // namespace cb
