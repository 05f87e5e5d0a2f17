/*
 * Plays the summary of one refinement run as a chain of awaited tweens driven by two cancel
 * sources, one for the animation and one for the closing timer. Opening stores the payload, builds
 * its rows, then starts the sequence: fade and slide-in run alongside the power count, and the
 * stat rows count together after it. When the sequence ends, or a tap skips it, the timer starts,
 * and its expiry fades the popup out and hides it. Rows must be built before the sequence starts,
 * because it takes its row tasks from the spawned list. Closing and destruction share one cleanup
 * that cancels both sources.
 */
#include "meta/equipment/ui/equipment_refine_result_popup.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/equipment/ui/equipment_refinement_slot.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_COMPONENT(EquipmentRefineResultStatSlot);
REGISTER_SCREEN(EquipmentRefineResultPopup, "_noValueStatSlotTemplate", "_mainPanel");

namespace {

// Power is shown as a whole number without the plus sign that stat values carry: 1234 stays 1234.
std::string PowerText(float value) { return engine::Compose("{0:F0}", value); }

// Awaits a tween, giving up the wait (and the tween) when the token is cancelled.
engine::Task<> AwaitTween(engine::Ref<engine::Tween> tween, engine::CancelToken token) {
    // A null tween counts as already finished, so callers need no check of their own.
    if (!tween) co_return;
    try {
        co_await tween->AsTask().WithCancel(token);
    } catch (const engine::TaskCanceled&) {
        // Cancelling the wait does not end the tween by itself; without this kill it would keep
        // writing values after the caller has set the final ones. The rethrow lets the caller's
        // own catch run as well.
        if (tween) tween->Kill();
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------- a stat row

std::string EquipmentRefineResultStatSlot::FormatType(const std::string& name, EquipmentBonusType type) {
    // A line with no type on this side shows a dash. Otherwise the payload's name wins, then the
    // localized text for the enum's name, and last the bare enum name, so the label is not left
    // blank when a translation is missing.
    if (type == EquipmentBonusType::None) return "-";
    if (!name.empty()) return name;
    const std::string key(engine::EnumName(type));
    const std::string localized = UIText::Get(key);
    return localized.empty() ? key : localized;
}

std::string EquipmentRefineResultStatSlot::FormatValue(float value) {
    return engine::Compose("+{0:F0}", value);
}

void EquipmentRefineResultStatSlot::Bind(const EquipmentRefineResultPayload::StatDelta* stat,
                                         engine::Color newValueColor) {
    // A null stat hides the row and empties _stat, which turns the later animate and finish calls
    // into no-ops.
    if (!stat) {
        _stat.reset();
        GetNode()->SetActive(false);
        return;
    }
    // The row keeps its own copy, so the animation does not depend on the caller's pointer staying
    // valid.
    _stat = *stat;
    GetNode()->SetActive(true);
    if (_prevTypeText) _prevTypeText->SetText(FormatType(stat->NameBefore, stat->TypeBefore));
    if (_nextTypeText) _nextTypeText->SetText(FormatType(stat->NameAfter, stat->TypeAfter));
    if (_prevValueText) _prevValueText->SetText(FormatValue(stat->Before));
    if (_nextValueText) {
        _nextValueText->color = newValueColor;
        _nextValueText->SetText(FormatValue(stat->After));
        // An interrupted pulse may have left the label enlarged, so a new binding starts from
        // normal size.
        _nextValueText->GetNode()->SetLocalScale({1, 1});
    }
}

engine::Task<> EquipmentRefineResultStatSlot::AnimateNextValueAsync(float countSeconds, engine::Ease ease,
                                                                    float pulseScale, float pulseSeconds,
                                                                    engine::CancelToken token) {
    if (!_stat || !_nextValueText) co_return;
    engine::UiText* label = _nextValueText.Get();
    label->GetNode()->SetLocalScale({1, 1});
    const float before = _stat->Before, after = _stat->After;
    // A value that did not move gets neither count nor pulse, and the task completes at once.
    if (EquipmentRefineResultPayload::Approximately(before, after)) {
        label->SetText(FormatValue(after));
        co_return;
    }
    // An earlier tween on this label would write its text at the same time as the new one.
    engine::Tweens::Kill(label);
    label->SetText(FormatValue(before));
    // The label can be destroyed while the tween runs, so the setter and the catch below go
    // through this ref and test it instead of using the raw pointer.
    engine::Ref<engine::UiText> held(label);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(label);
    sequence->Append(engine::Tweens::To<float>(
                         label, [before] { return before; },
                         [held](const float& v) {
                             // Rounding happens before formatting, and halves go to the even
                             // number: 12.5 shows +12 and 13.5 shows +14.
                             if (held) held->SetText(FormatValue(engine::RoundHalfEven(v)));
                         },
                         after, countSeconds)
                         ->SetEase(ease));
    sequence->Append(engine::Tweens::ScaleTo(label->GetNode(), {pulseScale, pulseScale}, pulseSeconds));
    sequence->Append(engine::Tweens::ScaleTo(label->GetNode(), {1, 1}, pulseSeconds));
    try {
        co_await AwaitTween(engine::Ref<engine::Tween>(sequence), token);
    } catch (const engine::TaskCanceled&) {
        // A cancelled count jumps to its final text and normal size, then passes the cancellation
        // on to the sequence that awaits it.
        if (held) {
            held->SetText(FormatValue(after));
            held->GetNode()->SetLocalScale({1, 1});
        }
        throw;
    }
}

void EquipmentRefineResultStatSlot::FinishImmediately() {
    if (!_stat || !_nextValueText) return;
    engine::Tweens::Kill(_nextValueText.Get());
    _nextValueText->SetText(FormatValue(_stat->After));
    _nextValueText->GetNode()->SetLocalScale({1, 1});
}

void EquipmentRefineResultStatSlot::OnDestroy() {
    // The count and pulse belong to the label, so they are killed by that key before the row goes
    // away.
    if (_nextValueText) engine::Tweens::Kill(_nextValueText.Get());
}

// ---------------------------------------------------------------- the popup

void EquipmentRefineResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
    auto* group = GetNode()->GetOrAddComponent<engine::UiGroup>();
    // Starting transparent keeps the popup unseen until the sequence fades it in.
    group->alpha = 0;
    _group = engine::Ref<engine::UiGroup>(group);
    // The panel needs a group of its own because its intro fade is separate from the fade of the
    // whole popup.
    if (_mainPanel) _mainPanel->GetNode()->GetOrAddComponent<engine::UiGroup>();
    if (_backgroundButton) _backgroundButton->OnClick(this, &EquipmentRefineResultPopup::OnBackgroundClicked);
    // Both template sizes are read here, before FitPanelToRows first resizes the panel; read
    // later, they would give an already shrunken height.
    if (_mainPanel) _tallestPanel = _mainPanel->spec.sizeDelta.y;
    if (auto* rows = _resultStatSlotContainer
                         ? _resultStatSlotContainer->GetComponent<engine::RectTransform>()
                         : nullptr)
        _roomForRows = rows->spec.sizeDelta.y;
}

engine::UiGroup* EquipmentRefineResultPopup::PanelGroup() const {
    return _mainPanel ? _mainPanel->GetNode()->GetComponent<engine::UiGroup>() : nullptr;
}

void EquipmentRefineResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* payload = params.Get<std::shared_ptr<EquipmentRefineResultPayload>>(0);
    // Without a payload there is nothing to show, so the popup closes before any row or timer
    // exists.
    if (!payload || !*payload) {
        CloseImmediately();
        return;
    }
    _payload = *payload;
    ApplyPayload();
    // A sequence left from an earlier opening is cancelled first, and the new source gives this
    // run a token of its own.
    if (_cts) _cts->Cancel();
    _cts = std::make_shared<engine::CancelSource>();
    _animationFinished = _skipRequested = false;
    PlaySequence(_cts->Token()).Forget();
}

void EquipmentRefineResultPopup::ClearSlots() {
    DestroyAll(_spawnedSlots);
    if (_spawnedEffectSlot) _spawnedEffectSlot->GetNode()->Destroy();
    _spawnedEffectSlot = {};
}

void EquipmentRefineResultPopup::ApplyPayload() {
    ClearSlots();
    if (_payload && _resultStatSlotContainer) {
        for (const auto& stat : _payload->Stats) {
            // Only the numbers are compared, so a line that switched type but kept its value also
            // takes the no-value template. If that template is not set, the normal one is used.
            const bool unchanged = EquipmentRefineResultPayload::Approximately(stat.Before, stat.After);
            const std::string& name =
                unchanged && !_noValueStatSlotTemplate.empty() ? _noValueStatSlotTemplate : _statSlotTemplate;
            if (name.empty()) continue;
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(name, _resultStatSlotContainer.Get());
            auto* row = node ? node->GetComponent<EquipmentRefineResultStatSlot>() : nullptr;
            if (!row) continue;
            row->Bind(&stat, _newStatColor);
            _spawnedSlots.emplace_back(row);
        }
        // The effect row is kept outside _spawnedSlots because it has another type and takes no
        // part in the counting.
        if (_payload->EffectChanged && !_effectSlotTemplate.empty())
            if (engine::Node* node = engine::TemplateLibrary::Main().Instantiate(
                    _effectSlotTemplate, _resultStatSlotContainer.Get()))
                if (auto* row = node->GetComponent<EquipmentReforgeResultSlot>()) {
                    row->Bind(_payload->EffectBefore, _payload->EffectAfter);
                    _spawnedEffectSlot = engine::Ref<EquipmentReforgeResultSlot>(row);
                }
    }
    // The text starts at the old power, which is where the count begins.
    if (_powerText && _payload) _powerText->SetText(PowerText(_payload->PowerBefore));
    FitPanelToRows();
}

// The panel is as tall as this run's rows, up to the template's room for two lines and the special
// effect: a run that changed one line stood over 500 of empty panel.
void EquipmentRefineResultPopup::FitPanelToRows() {
    if (!_mainPanel || !_resultStatSlotContainer || _tallestPanel <= 0) return;
    // The rows were only just added, so the layout is rebuilt before the container's height is
    // read.
    engine::UiLayout::RebuildNow(_resultStatSlotContainer.Get());
    const float rows = _resultStatSlotContainer->GetComponent<engine::RectTransform>()->Size().y;
    // Only unused room is taken off. With a panel of 900 and room for 400, rows of 250 give 750,
    // while rows of 450 leave the panel at 900 because the difference is held at zero.
    _mainPanel->SetSizeWithCurrentAnchors(1, _tallestPanel - std::max(0.0f, _roomForRows - rows));
}

void EquipmentRefineResultPopup::StopAnimations() {
    // This reaches tweens owned by the popup and by the power text. Row counts are keyed to their
    // labels and are ended by the token or by the row itself.
    engine::Tweens::Kill(this);
    if (_powerText) engine::Tweens::Kill(_powerText.Get());
}

void EquipmentRefineResultPopup::PlayPanelIntro() {
    engine::UiGroup* panelGroup = PanelGroup();
    if (!_mainPanel || !panelGroup) return;
    // Tweens on the panel are stopped before its resting position is read, since the slide starts
    // from an offset of that position and returns to it.
    engine::Tweens::Kill(_mainPanel.Get());
    const engine::Vec2 rest = _mainPanel->AnchoredPosition();
    _mainPanel->SetAnchoredPosition(rest - engine::Vec2{0, _panelSlideDistance});
    panelGroup->alpha = 0;
    engine::Sequence* intro = engine::Tweens::MakeSequence(this);
    // Both tweens are inserted at time zero, so the slide and the fade run together. The caller
    // does not wait for them.
    intro->Insert(
        0, UiTweens::AnchoredPosition(_mainPanel.Get(), rest, _panelSlideSeconds)->SetEase(_panelSlideEase));
    intro->Insert(0, UiTweens::GroupAlpha(panelGroup, 1, _panelSlideSeconds)->SetEase(_panelSlideEase));
}

engine::Task<> EquipmentRefineResultPopup::PlaySequence(engine::CancelToken token) {
    try {
        StopAnimations();
        if (_group) {
            _group->alpha = 0;
            engine::Sequence* fade = engine::Tweens::MakeSequence(this);
            fade->Append(UiTweens::GroupAlpha(_group.Get(), 1, _fadeSeconds));
        }
        PlayPanelIntro();
        if (_powerText && _payload) {
            // Only a gain is counted up; an equal or lower power is written directly and the rows
            // start without that delay.
            if (_payload->PowerAfter > _payload->PowerBefore) {
                engine::Ref<engine::UiText> power = _powerText;
                const float from = _payload->PowerBefore;
                engine::Tween* count = engine::Tweens::To<float>(
                                           this, [from] { return from; },
                                           [power](const float& v) {
                                               if (power) power->SetText(PowerText(v));
                                           },
                                           _payload->PowerAfter, _countSeconds)
                                           ->SetEase(_countEase);
                co_await AwaitTween(engine::Ref<engine::Tween>(count), token);
            } else {
                _powerText->SetText(PowerText(_payload->PowerAfter));
            }
        }
        // The rows share one token and run at the same time, so this stage lasts as long as its
        // longest row.
        std::vector<engine::Task<>> rows;
        for (auto& row : _spawnedSlots)
            if (row)
                rows.push_back(row->AnimateNextValueAsync(_statCountSeconds, _countEase, _valuePulseScale,
                                                          _valuePulseSeconds, token));
        co_await engine::WhenAll(std::move(rows));
    } catch (const engine::TaskCanceled&) {
        // A cancellation from a tap must leave the final numbers on screen, while one from closing
        // needs no redraw. Either way the method returns before the timer below, which the tap
        // handler starts for itself.
        if (_skipRequested) FinishVisualsImmediately();
        _animationFinished = true;
        co_return;
    }
    _animationFinished = true;
    StartAutoCloseTimer();
}

void EquipmentRefineResultPopup::OnBackgroundClicked() {
    if (_animationFinished) {
        CloseImmediately();
        return;
    }
    // The flag is set before the cancel because the sequence reads it in its catch, which may run
    // as soon as the token fires.
    _skipRequested = true;
    if (_cts) _cts->Cancel();
    FinishVisualsImmediately();
    _animationFinished = true;
    StartAutoCloseTimer();
}

void EquipmentRefineResultPopup::FinishVisualsImmediately() {
    StopAnimations();
    if (_group) _group->alpha = 1;
    if (_powerText && _payload) _powerText->SetText(PowerText(_payload->PowerAfter));
    for (auto& row : _spawnedSlots)
        if (row) row->FinishImmediately();
}

void EquipmentRefineResultPopup::CloseImmediately() {
    if (_cts) _cts->Cancel();
    if (_autoCloseCts) _autoCloseCts->Cancel();
    if (auto ui = UIManager::Find()) ui->Hide<EquipmentRefineResultPopup>();
}

void EquipmentRefineResultPopup::StartAutoCloseTimer() {
    // Replacing the old timer keeps a single countdown pending.
    if (_autoCloseCts) _autoCloseCts->Cancel();
    _autoCloseCts = std::make_shared<engine::CancelSource>();
    AutoCloseAsync(_autoCloseCts->Token()).Forget();
}

// Waits, fades popup and panel together, then hides. With the defaults that takes 1 s plus 0.2 s.
// Cancelling during the delay ends the task without hiding; once the fades have begun, the hide at
// the end runs either way.
engine::Task<> EquipmentRefineResultPopup::AutoCloseAsync(engine::CancelToken token) {
    try {
        co_await engine::Delay(_autoCloseSeconds, token);
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    StopAnimations();
    std::vector<engine::Task<>> fades;
    if (_group)
        fades.push_back(AwaitTween(
            engine::Ref<engine::Tween>(UiTweens::GroupAlpha(_group.Get(), 0, _fadeSeconds)), token));
    if (engine::UiGroup* panel = PanelGroup())
        fades.push_back(
            AwaitTween(engine::Ref<engine::Tween>(UiTweens::GroupAlpha(panel, 0, _fadeSeconds)), token));
    try {
        co_await engine::WhenAll(std::move(fades));
    } catch (const engine::TaskCanceled&) {
    }
    if (auto ui = UIManager::Find()) ui->Hide<EquipmentRefineResultPopup>();
}

// Reached from both Closed and OnDestroy, so it has to tolerate a second run: the sources are
// tested before use and reset afterwards.
void EquipmentRefineResultPopup::Cleanup() {
    StopAnimations();
    if (_cts) _cts->Cancel();
    if (_autoCloseCts) _autoCloseCts->Cancel();
    _cts.reset();
    _autoCloseCts.reset();
    _animationFinished = _skipRequested = false;
    ClearSlots();
}

void EquipmentRefineResultPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Cleanup();
}

void EquipmentRefineResultPopup::OnDestroy() {
    Cleanup();
    if (_backgroundButton) _backgroundButton->onClick.Clear();
}

}  // namespace cb
