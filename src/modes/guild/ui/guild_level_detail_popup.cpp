/*
 * Shows the player's guild level and experience in a header, and below it one page of effects for
 * a chosen guild level. Opening creates the effect rows, wires the buttons and events, then reads
 * the guild and the level table and shows the page of the guild's own level. Turning a page goes
 * through ShowPage, which rebinds the same rows and lets a tween sequence slide them in. While
 * that runs the layout group is off, so each way out of the animation has to turn it on again.
 * Closing undoes the opening: animation, events, listeners, then rows.
 */
#include "modes/guild/ui/guild_level_detail_popup.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_level_effect_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildLevelDetailPopup);

void GuildLevelDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildLevelDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Zero stands for no page yet, so the first ShowPage has no previous page to slide from.
    _currentPageLevel = 0;
    // The rows must exist before BindHeaderAndRange, whose ShowPage fills them.
    CreateSlots();
    GuildUtils::BindButton(_prevButton, [this] { ShowPrevPage(); });
    GuildUtils::BindButton(_nextButton, [this] { ShowNextPage(); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backgroundButton, [this] { Close(); });
    WireEvents(true);
    BindHeaderAndRange();
}

void GuildLevelDetailPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    // Rows, listeners and events are still there from Opened, so only the data is read again. This
    // also returns the popup to the page of the guild's own level, without a slide.
    BindHeaderAndRange();
}

void GuildLevelDetailPopup::Closed(const UIParams& params) {
    // Ends the animation before the rows go, since the sequence moves and fades those very
    // objects.
    StopSlotEntrance();
    WireEvents(false);
    for (const auto* button : {&_prevButton, &_nextButton, &_closeButton, &_backgroundButton})
        GuildUtils::BindButton(*button, nullptr);
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots = {};
    _slotCanvasGroups = {};
    UIBase::Closed(params);
}

void GuildLevelDetailPopup::CreateSlots() {
    if (_slotTemplate.empty() || !_slotContent) return;
    if (!_slotContentLayout)
        _slotContentLayout =
            engine::Ref<engine::LayoutGroup>(_slotContent->GetComponent<engine::LayoutGroup>());
    for (int i = 0; i < SlotCount; ++i) {
        // A place that is already filled is kept, so a repeated call adds only what is absent.
        if (_spawnedSlots[i]) continue;
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
        auto* slot = node ? node->GetComponent<GuildLevelEffectSlot>() : nullptr;
        // The place stays empty when the template yields no effect slot; the loops over the rows
        // skip it.
        if (!slot) continue;
        _spawnedSlots[i] = engine::Ref<GuildLevelEffectSlot>(slot);
        _slotCanvasGroups[i] = engine::Ref<engine::UiGroup>(UiTweens::GroupOf(node));
    }
}

void GuildLevelDetailPopup::BindHeaderAndRange() {
    auto guild = Managers::Find<GuildManager>();
    const Guild* mine = guild ? guild->CachedMyGuild() : nullptr;
    GuildUtils::BindLevelExp(mine, _levelText, _expText, _expSlider);
    _levelTable = guild ? guild->LevelTable() : nullptr;
    // Without a table, or with an empty one, the range is the single level 1.
    _minLevel = _maxLevel = 1;
    if (_levelTable && !_levelTable->All().empty()) {
        // The first and last rows serve as the range, which relies on the table being in ascending
        // order of level.
        _minLevel = _levelTable->All().front()->clanLevel;
        _maxLevel = _levelTable->All().back()->clanLevel;
    }
    // A player without a guild starts at the lowest level.
    ShowPage(mine ? mine->Level : _minLevel, false);
}

void GuildLevelDetailPopup::ShowPage(int32_t level, bool animate) {
    // std::clamp needs its upper bound not to be below the lower one, which the inner max ensures.
    // With a range of 1 to 10, level 12 shows page 10.
    level = std::clamp(level, _minLevel, std::max(_minLevel, _maxLevel));
    const int32_t previous = _currentPageLevel;
    _currentPageLevel = level;
    const ClanLevelDataData* row = _levelTable ? _levelTable->GetByLevel(level) : nullptr;
    if (_pageLevelText) _pageLevelText->SetText(engine::Compose("Lv.{0}", level));
    for (int i = 0; i < SlotCount; ++i) {
        if (!_spawnedSlots[i]) continue;
        // A level with no table row still becomes the current page, with all its effects hidden.
        if (!row) {
            _spawnedSlots[i]->Clear();
            continue;
        }
        // Pairs the row's four texts with their values by slot index. The texts are held by
        // pointer to spare copies. Slots whose text key is empty or whose value is not positive
        // hide themselves in Bind.
        const std::pair<const std::string*, float> effects[SlotCount] = {{&row->clanLevelDesc, row->arg1},
                                                                         {&row->clanLevelDesc2, row->arg2},
                                                                         {&row->clanLevelDesc3, row->arg3},
                                                                         {&row->clanLevelDesc4, row->arg4}};
        _spawnedSlots[i]->Bind(*effects[i].first, effects[i].second);
    }
    // Only the previous button is greyed at its end of the range; the next button stays usable,
    // because a press on the last page answers with a toast.
    if (_prevButton) _prevButton->SetInteractable(level > _minLevel);
    int direction = 0;
    // A higher level gives 1 and slides in from the right, a lower one gives -1 and slides in from
    // the left. With 0 the rows just stand in place.
    if (animate && previous != 0) direction = level > previous ? 1 : (level < previous ? -1 : 0);
    PlaySlotEntrance(direction);
}

// Brings the rows back to their resting look from any point of the slide: the layout takes over
// their positions again and each group is made opaque, as a killed fade could have left it half
// transparent.
void GuildLevelDetailPopup::StopSlotEntrance() {
    if (_slotSequence && _slotSequence->IsActive()) _slotSequence->Kill(false);
    _slotSequence = {};
    if (_slotContentLayout) _slotContentLayout->SetEnabled(true);
    for (auto& group : _slotCanvasGroups)
        if (group) group->alpha = 1;
}

// The rows slide in from the side the page came from, the one nearest that side first.
void GuildLevelDetailPopup::PlaySlotEntrance(int direction) {
    // Also needed when no slide follows, so that a page shown without animation does not inherit a
    // running one.
    StopSlotEntrance();
    if (direction == 0 || !_slotContent) return;
    // The positions read below become the slide targets, so the layout has to settle first with
    // the rows this page shows and hides.
    engine::UiLayout::RebuildNow(_slotContent.Get());
    // An active layout group would set the positions itself and work against the tweens.
    if (_slotContentLayout) _slotContentLayout->SetEnabled(false);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    _slotSequence = engine::Ref<engine::Sequence>(sequence);
    for (int i = 0; i < SlotCount; ++i) {
        if (!_spawnedSlots[i] || !_spawnedSlots[i]->GetNode()->ActiveSelf()) continue;
        auto* rect = _spawnedSlots[i]->GetNode()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Vec2 target = rect->AnchoredPosition();
        // The row starts 240 units to the side it comes from and travels back to its target.
        rect->SetAnchoredPosition({target.x + SlotSlideDistance * float(direction), target.y});
        engine::UiGroup* group = _slotCanvasGroups[i].Get();
        if (group) group->alpha = 0;
        // For direction 1 the last row leads: row 3 starts at 0 s and row 0 at 3 * 0.06 = 0.18 s.
        // For -1 the order is reversed.
        const int stagger = direction > 0 ? SlotCount - 1 - i : i;
        const float at = float(stagger) * SlotAnimStagger;
        sequence->Insert(
            at, UiTweens::AnchoredPosition(rect, target, SlotAnimDuration)->SetEase(engine::Ease::OutQuint));
        if (group)
            sequence->Insert(
                at, UiTweens::GroupAlpha(group, 1, SlotFadeDuration)->SetEase(engine::Ease::OutQuad));
    }
    // The layout comes back only after the last tween, when the rows already stand where it put
    // them.
    sequence->OnComplete(this, [this] {
        if (_slotContentLayout) _slotContentLayout->SetEnabled(true);
    });
}

void GuildLevelDetailPopup::ShowPrevPage() {
    if (_currentPageLevel > _minLevel) ShowPage(_currentPageLevel - 1, true);
}

void GuildLevelDetailPopup::ShowNextPage() {
    if (_currentPageLevel < _maxLevel)
        ShowPage(_currentPageLevel + 1, true);
    else
        GuildUtils::Toast("max_level_toast");
}

void GuildLevelDetailPopup::WireEvents(bool subscribe) {
    using E = GameEventType;
    if (subscribe) {
        EventManager::Subscribe(E::GuildLeft, this, &GuildLevelDetailPopup::OnGuildLeft);
        EventManager::Subscribe(E::GuildUpdated, this, &GuildLevelDetailPopup::OnGuildUpdated);
        EventManager::Subscribe(E::GuildLevelUp, this, &GuildLevelDetailPopup::OnGuildLevelUp);
    } else {
        EventManager::Unsubscribe(E::GuildLeft, this, &GuildLevelDetailPopup::OnGuildLeft);
        EventManager::Unsubscribe(E::GuildUpdated, this, &GuildLevelDetailPopup::OnGuildUpdated);
        EventManager::Unsubscribe(E::GuildLevelUp, this, &GuildLevelDetailPopup::OnGuildLevelUp);
    }
}

void GuildLevelDetailPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }

void GuildLevelDetailPopup::OnGuildUpdated(const GuildUpdatedMessage& message) {
    // Refreshes the header from the message and leaves the open page alone, so an update does not
    // pull the player away from the level being read.
    GuildUtils::BindLevelExp(&message.Guild, _levelText, _expText, _expSlider);
}

void GuildLevelDetailPopup::OnGuildLevelUp(const GuildLevelUpMessage&) {
    // This handler does not use the message; the guild comes from the manager's cache.
    auto guild = Managers::Find<GuildManager>();
    GuildUtils::BindLevelExp(guild ? guild->CachedMyGuild() : nullptr, _levelText, _expText, _expSlider);
}

void GuildLevelDetailPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildLevelDetailPopup>();
}

}  // namespace cb
