// The Ark lobby panel's moves: the two halves sliding in and out as the panel opens and closes,
// and the switch between the overview (the ark, the snake, the buttons) and the list of units
// (the ark seen close, the slots raised, the list below). Every move is of an anchored position
// from the rest positions taken the first time the panel became active.
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

namespace {

// A missing node gives null instead of a crash; PlaceY, MoveY and RestY accept that null, so a
// part the layout leaves out is passed over and the other parts still move.
engine::RectTransform* RectOf(const engine::Ref<engine::Node>& node) {
    return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}

// A missing part rests at 0. The value does no harm, because the moves that would use it skip the
// same null rect.
float RestY(engine::RectTransform* rect) { return rect ? rect->AnchoredPosition().y : 0; }

// Writes y and keeps the current x, so a vertical placement doesn't undo a horizontal one.
void PlaceY(engine::RectTransform* rect, float y) {
    if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void PlaceX(engine::RectTransform* rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void SetAlpha(const engine::Ref<engine::UiGroup>& group, float alpha) {
    if (group) group->alpha = alpha;
}

// Time 0 makes the inserted tweens start together instead of one after another. Null is dropped
// here, so callers can pass the result of MoveY, MoveX, Fade or Eased without testing it.
void Insert(engine::Sequence* sequence, engine::Tween* tween) {
    if (tween) sequence->Insert(0, tween);
}

// The x of the target is read when the tween is made, not while it runs. Give a rect either MoveY
// or MoveX in a sequence, not both, since each drives the whole position and would hold the other
// axis at its old value.
engine::Tween* MoveY(engine::RectTransform* rect, float y, float seconds) {
    return rect ? UiTweens::AnchoredPosition(rect, {rect->AnchoredPosition().x, y}, seconds) : nullptr;
}

engine::Tween* MoveX(engine::RectTransform* rect, float x, float seconds) {
    return rect ? UiTweens::AnchoredPosition(rect, {x, rect->AnchoredPosition().y}, seconds) : nullptr;
}

// Null when the part has no group, which Insert drops and PlayPanelClose uses to leave out its
// first step.
engine::Tween* Fade(const engine::Ref<engine::UiGroup>& group, float to, float seconds) {
    return group ? UiTweens::GroupAlpha(group.Get(), to, seconds) : nullptr;
}

// Passes null through, so a move of a missing part can be wrapped in an ease and still reach
// Insert as null.
engine::Tween* Eased(engine::Tween* tween, engine::Ease ease) {
    return tween ? tween->SetEase(ease) : nullptr;
}

}  // namespace

// A part's fade group, when the layout names none, is the part's own (made when it has none).
void ArkLobbyPanel::CacheRestPositions() {
    // Taken once only: after a switch or a close the parts stand away from rest, and reading them
    // again would make those displaced positions the new rest.
    if (_isCachePosition) return;
    _isCachePosition = true;
    // The group is taken by reference, so the field itself is filled. One already set by the
    // layout is kept, and a missing part leaves the field null.
    auto groupOf = [](engine::Ref<engine::UiGroup>& group, engine::Node* part) {
        if (!group && part) group = engine::Ref<engine::UiGroup>(UiTweens::GroupOf(part));
    };
    groupOf(_topCanvasGroup, _topRectTransform ? _topRectTransform->GetNode() : nullptr);
    groupOf(_bottomCanvasGroup, _bottomRectTransform ? _bottomRectTransform->GetNode() : nullptr);
    groupOf(_stageInfoBoxCanvasGroup, _stageInfoBox.Get());
    groupOf(_enemyListCanvasGroup, _enemyBox.Get());
    groupOf(_attackBoxCanvasGroup, _attackPowerBox ? _attackPowerBox->GetNode() : nullptr);
    groupOf(_buttonBoxCanvasGroup, _buttonBox.Get());
    groupOf(_arkCloseUpCanvasGroup, _arkCloseUpRectTransform ? _arkCloseUpRectTransform->GetNode() : nullptr);
    // The rect is found from the button when the layout gives none. This has to come before the
    // group and the rest position below, which are both read through the rect.
    if (!_rewardListButtonRectTransform && _rewardListButton)
        _rewardListButtonRectTransform = engine::Ref<engine::RectTransform>(
            _rewardListButton->GetNode()->GetComponent<engine::RectTransform>());
    groupOf(_rewardListButtonCanvasGroup,
            _rewardListButtonRectTransform ? _rewardListButtonRectTransform->GetNode() : nullptr);
    // From here on the rest values are recorded; the later moves are offsets from these fields or
    // returns to them, so repeated switching can't make a part drift.
    _stageNameDefaultYPosition = RestY(RectOf(_stageNameBox));
    _stageInfoBoxDefaultYPosition = RestY(RectOf(_stageInfoBox));
    _rewardListButtonDefaultYPosition = RestY(_rewardListButtonRectTransform.Get());
    if (_rightButtonBox) _rightButtonDefaultXPosition = _rightButtonBox->AnchoredPosition().x;
    if (_leftButtonBox) _leftButtonDefaultXPosition = _leftButtonBox->AnchoredPosition().x;
    _slotBoxDefaultYPosition = RestY(RectOf(_slotBox));
    _arkDefaultYPosition =
        RestY(_arkImage ? _arkImage->GetNode()->GetComponent<engine::RectTransform>() : nullptr);
    _arkCloseUpDefaultYPosition = RestY(_arkCloseUpRectTransform.Get());
    // Noted while the selection box still stands under its own parent. ShowUnitSelectionBox later
    // hangs it on a cell, and ResetUnitSelectionBoxParent needs this node to bring it home.
    if (!_unitSelectionBoxRoot && _unitSelectionBox) _unitSelectionBoxRoot = _unitSelectionBox->Parent();
}

// ---- opening and closing ----

// What both layouts share: every part at rest, the overview's parts shown, the list put away and
// the ark seen whole.
void ArkLobbyPanel::ApplyStartLayout() {
    CleanUp();
    // These placements use the cached rest values, so CacheRestPositions must have run before this
    // layout is applied.
    PlaceX(_rightButtonBox.Get(), _rightButtonDefaultXPosition);
    PlaceX(_leftButtonBox.Get(), _leftButtonDefaultXPosition);
    PlaceY(RectOf(_stageNameBox), _stageNameDefaultYPosition);
    PlaceY(RectOf(_stageInfoBox), _stageInfoBoxDefaultYPosition);
    PlaceY(_rewardListButtonRectTransform.Get(), _rewardListButtonDefaultYPosition);
    // The reward list button and the stage's box start invisible but in place; PlayOpenAnimation
    // fades them in, and ApplyOpenLayout sets them to 1 directly.
    SetAlpha(_rewardListButtonCanvasGroup, 0);
    SetAlpha(_stageInfoBoxCanvasGroup, 0);
    ArkUi::Show(_enemyBox, false);
    if (_attackPowerBox) _attackPowerBox->GetNode()->SetActive(true);
    ArkUi::Show(_buttonBox, true);
    SetAlpha(_attackBoxCanvasGroup, 1);
    SetAlpha(_buttonBoxCanvasGroup, 1);
    ShowUnitListParts(false);
    // Clears the list's alpha as well as hiding it, so that it is already transparent when the
    // next switch turns it on.
    if (engine::UiGroup* list = _unitListBox ? UiTweens::GroupOf(_unitListBox.Get()) : nullptr)
        list->alpha = 0;
    PlaceY(RectOf(_slotBox), _slotBoxDefaultYPosition);
    if (_backgroundImage) _backgroundImage->SetLocalScale(1);
    // Undoes what PlayUnitListScrollUp does to the ark: it moves, scales and fades the image, then
    // switches the node off. All four have to be put back, or a panel closed in the list view
    // would reopen without its ark.
    if (_arkImage) {
        engine::Node* ark = _arkImage->GetNode();
        PlaceY(ark->GetComponent<engine::RectTransform>(), _arkDefaultYPosition);
        ark->SetLocalScale(1);
        UiTweens::SetAlpha(_arkImage.Get(), 1);
        ark->SetActive(true);
    }
    // The close-up waits at its wide scale and below its rest position, from where the switch
    // brings it to scale 1 and up. With a rest y of 100 and a move of 40, it waits at y 60.
    if (_arkCloseUpRectTransform) {
        _arkCloseUpRectTransform->GetNode()->SetLocalScale(_arkCloseUpImageWideScale);
        PlaceY(_arkCloseUpRectTransform.Get(), _arkCloseUpDefaultYPosition - _arkCloseUpMoveYPosition);
        _arkCloseUpRectTransform->GetNode()->SetActive(false);
    }
    // The halves are parked apart, the top one up and the bottom one down by the same distance,
    // and are transparent. With a distance of 200 they stand at 200 and -200; y 0 is the open
    // place of both.
    PlaceY(_topRectTransform.Get(), _openMoveYPosition);
    PlaceY(_bottomRectTransform.Get(), -_openMoveYPosition);
    SetAlpha(_topCanvasGroup, 0);
    SetAlpha(_bottomCanvasGroup, 0);
    SetSlotEditOverlayActive(true);
}

// Starts from the start layout and overrides only what differs when open, without tweens. The
// halves go to y 0, where the slides of PlayOpenAnimation also end.
void ArkLobbyPanel::ApplyOpenLayout() {
    ApplyStartLayout();
    SetAlpha(_rewardListButtonCanvasGroup, 1);
    SetAlpha(_stageInfoBoxCanvasGroup, 1);
    ArkUi::Show(_enemyBox, true);
    PlaceY(_topRectTransform.Get(), 0);
    PlaceY(_bottomRectTransform.Get(), 0);
    SetAlpha(_topCanvasGroup, 1);
    SetAlpha(_bottomCanvasGroup, 1);
    SetAlpha(_enemyListCanvasGroup, 1);
}

// From the start layout: the halves slide to their places while they, the stage's box and the
// reward list button fade in; the snake shows once they stand.
void ArkLobbyPanel::PlayOpenAnimation() {
    CleanUp();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // The slides start from wherever the halves stand now, so without ApplyStartLayout before this
    // there would be no distance to cover.
    Insert(sequence, MoveY(_topRectTransform.Get(), 0, _openFadeTime));
    Insert(sequence, MoveY(_bottomRectTransform.Get(), 0, _openFadeTime));
    for (const auto& group :
         {_topCanvasGroup, _bottomCanvasGroup, _stageInfoBoxCanvasGroup, _rewardListButtonCanvasGroup})
        Insert(sequence, Fade(group, 1, _openFadeTime));
    sequence->OnComplete(this, [this] { ArkUi::Show(_enemyBox, true); });
    _openSequence = sequence;
}

// Closes in two steps: the enemy list fades out first, then the halves slide apart while they and
// the stage's box fade. With _openFadeTime at 0.4, the list fades from 0 to 0.2 and the rest runs
// from 0.2 to 0.6.
void ArkLobbyPanel::PlayPanelClose(std::function<void()> callback) {
    CleanUp();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    const float half = _openFadeTime / 2;
    if (engine::Tween* fade = Fade(_enemyListCanvasGroup, 0, half)) sequence->Append(fade);
    // Follows the same condition as the fade above: with no enemy list group there is nothing to
    // wait for, so the slides begin at once.
    const float at = _enemyListCanvasGroup ? half : 0;
    auto insert = [&](engine::Tween* tween) {
        if (tween) sequence->Insert(at, tween);
    };
    insert(MoveY(_topRectTransform.Get(), _openMoveYPosition, _openFadeTime));
    insert(MoveY(_bottomRectTransform.Get(), -_openMoveYPosition, _openFadeTime));
    for (const auto& group : {_topCanvasGroup, _bottomCanvasGroup, _stageInfoBoxCanvasGroup})
        insert(Fade(group, 0, _openFadeTime));
    // The callback runs while the panel's node is still active, and the node is switched off last.
    // The scroll flag is cleared so that a switch cut off by closing can't block the switches
    // after the next opening. An empty callback is allowed.
    sequence->OnComplete(this, [this, callback = std::move(callback)] {
        ArkUi::Show(_enemyBox, false);
        _isScrollAnimating = false;
        if (callback) callback();
        GetNode()->SetActive(false);
    });
    _openSequence = sequence;
}

// ---- the overview and the list view ----

void ArkLobbyPanel::SetSlotEditOverlayActive(bool active) {
    // Either overlay may be missing. Visibility and interactability change together, so a shown
    // overlay also takes taps.
    for (const auto& overlay : {_slotEditOverlayButton, _slotEditOverlayButton2}) {
        if (!overlay) continue;
        overlay->GetNode()->SetActive(active);
        overlay->SetInteractable(active);
    }
}

// The buttons that close the list appear and vanish with it, so they can't be pressed in the
// overview.
void ArkLobbyPanel::ShowUnitListParts(bool shown) {
    for (const auto& close : {_unitListScrollDownButton, _unitListScrollDownButton2})
        if (close) close->GetNode()->SetActive(shown);
    ArkUi::Show(_unitListBox, shown);
}

void ArkLobbyPanel::PlayUnitListScrollUp() {
    // A switch asked for while one is running is ignored, not queued; PlayUnitListScrollDown has
    // the same guard.
    if (_isScrollAnimating) return;
    // The old sequence must be killed before the flag is raised below: its onKill handler clears
    // _isScrollAnimating, and killing it later would mark the new switch as finished while it
    // still runs.
    if (_scrollUpSequence) _scrollUpSequence->Kill();
    AudioUtils::PlayButtonClick(1);
    _isScrollAnimating = true;
    // Set as the switch starts, so OnEquippedSlotClicked treats the list as open while it is still
    // fading in.
    _isUnitListOpen = true;
    // The list is rebuilt before it is shown, so it reflects the units placed since the last time
    // it was open.
    UpdateUnitList();
    // Alpha goes to 0 before the node is switched on; otherwise the close-up could show at full
    // strength for a moment before its fade begins.
    if (_arkCloseUpRectTransform) {
        SetAlpha(_arkCloseUpCanvasGroup, 0);
        _arkCloseUpRectTransform->GetNode()->SetActive(true);
    }
    ArkUi::Show(_enemyBox, false);
    if (_attackPowerBox) _attackPowerBox->GetNode()->SetActive(false);
    ArkUi::Show(_buttonBox, false);
    ShowUnitListParts(true);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // The side buttons go to the mirror of their rest x, on the other side of their anchor: a box
    // resting at 60 moves to -60.
    Insert(sequence, MoveX(_rightButtonBox.Get(), -_rightButtonDefaultXPosition, _boxfadeTime));
    Insert(sequence, MoveX(_leftButtonBox.Get(), -_leftButtonDefaultXPosition, _boxfadeTime));
    // The stage name, the stage's box and the reward list button rise by the same offset in the
    // same time, so they move as one group.
    Insert(sequence,
           MoveY(RectOf(_stageNameBox), _stageNameDefaultYPosition + _stageNameMoveYPosition, _boxfadeTime));
    Insert(sequence, MoveY(RectOf(_stageInfoBox), _stageInfoBoxDefaultYPosition + _stageNameMoveYPosition,
                           _boxfadeTime));
    Insert(sequence, MoveY(_rewardListButtonRectTransform.Get(),
                           _rewardListButtonDefaultYPosition + _stageNameMoveYPosition, _boxfadeTime));
    Insert(sequence, Fade(_stageInfoBoxCanvasGroup, 0, _boxfadeTime));
    Insert(sequence, Fade(_rewardListButtonCanvasGroup, 0, _boxfadeTime));
    // The list is fully visible halfway through the slots' rise, because its fade takes half of
    // _scrollUpTime.
    if (engine::UiGroup* list = _unitListBox ? UiTweens::GroupOf(_unitListBox.Get()) : nullptr) {
        list->alpha = 0;
        Insert(sequence, UiTweens::GroupAlpha(list, 1, _scrollUpTime / 2));
    }
    Insert(sequence,
           Eased(MoveY(RectOf(_slotBox), _slotBoxDefaultYPosition + _slotBoxMoveYPosition, _scrollUpTime),
                 engine::Ease::OutCubic));
    if (_arkImage) {
        engine::Node* ark = _arkImage->GetNode();
        engine::Tween* fade =
            UiTweens::Alpha(_arkImage.Get(), 0, _arkfadeTime)->SetEase(engine::Ease::OutSine);
        // The ark is switched off only when its fade ends, as an inactive node wouldn't be seen
        // fading. The image is tested again because this runs later.
        fade->OnComplete(this, [this] {
            if (_arkImage) _arkImage->GetNode()->SetActive(false);
        });
        Insert(sequence, fade);
        // The ark and the background grow by the same factor over the same time, while the
        // close-up goes from its wide scale to 1, so the change reads as one camera move.
        Insert(sequence,
               engine::Tweens::ScaleTo(ark, {_arkImageCloseUpScale, _arkImageCloseUpScale}, _arkScaleUpTime)
                   ->SetEase(engine::Ease::OutSine));
        Insert(sequence, MoveY(ark->GetComponent<engine::RectTransform>(),
                               _arkDefaultYPosition + _arkMoveYPosition, _arkScaleUpTime));
    }
    // Uses the same duration and ease as the ark's fade-out, making the two pictures cross-fade.
    Insert(sequence, Eased(Fade(_arkCloseUpCanvasGroup, 1, _arkfadeTime), engine::Ease::OutSine));
    if (_backgroundImage)
        Insert(sequence,
               engine::Tweens::ScaleTo(_backgroundImage.Get(), {_arkImageCloseUpScale, _arkImageCloseUpScale},
                                       _arkScaleUpTime)
                   ->SetEase(engine::Ease::OutSine));
    if (_arkCloseUpRectTransform) {
        Insert(sequence, engine::Tweens::ScaleTo(_arkCloseUpRectTransform->GetNode(), {1, 1}, _arkScaleUpTime)
                             ->SetEase(engine::Ease::OutSine));
        Insert(sequence,
               Eased(MoveY(_arkCloseUpRectTransform.Get(), _arkCloseUpDefaultYPosition, _arkScaleUpTime),
                     engine::Ease::OutSine));
    }
    // Hooked to the kill and not to completion, so a switch stopped early also frees the flag.
    // ApplySelectionBoxToSlotAsync waits on it and would otherwise wait without end.
    sequence->onKill.Connect(this, [this] { _isScrollAnimating = false; });
    _scrollUpSequence = sequence;
    SetSlotEditOverlayActive(false);
}

void ArkLobbyPanel::PlayUnitListScrollDown() {
    if (_isScrollAnimating) return;
    if (_scrollUpSequence) _scrollUpSequence->Kill();
    AudioUtils::PlayButtonClick(1);
    _isScrollAnimating = true;
    _isUnitListOpen = false;
    // The selection is dropped before anything moves: the box leaves the cell it hangs on, and no
    // chosen slot is left over to receive the next unit tapped in the list.
    ClearSelectionState();
    // These three parts were switched off, not faded, on the way up. Their alpha is cleared before
    // they are switched on so that they can fade in from nothing.
    for (const auto& group : {_enemyListCanvasGroup, _attackBoxCanvasGroup, _buttonBoxCanvasGroup})
        SetAlpha(group, 0);
    ArkUi::Show(_enemyBox, true);
    if (_attackPowerBox) _attackPowerBox->GetNode()->SetActive(true);
    ArkUi::Show(_buttonBox, true);
    // The earlier fade-out left the ark's node inactive, so it has to be on before its alpha is
    // raised below.
    if (_arkImage) _arkImage->GetNode()->SetActive(true);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    const float half = _scrollUpTime / 2;
    Insert(sequence, MoveX(_rightButtonBox.Get(), _rightButtonDefaultXPosition, _boxfadeTime));
    Insert(sequence, MoveX(_leftButtonBox.Get(), _leftButtonDefaultXPosition, _boxfadeTime));
    Insert(sequence, MoveY(RectOf(_stageNameBox), _stageNameDefaultYPosition, _boxfadeTime));
    Insert(sequence, MoveY(RectOf(_stageInfoBox), _stageInfoBoxDefaultYPosition, _boxfadeTime));
    Insert(sequence,
           MoveY(_rewardListButtonRectTransform.Get(), _rewardListButtonDefaultYPosition, _boxfadeTime));
    Insert(sequence, Fade(_stageInfoBoxCanvasGroup, 1, _boxfadeTime));
    Insert(sequence, Fade(_rewardListButtonCanvasGroup, 1, _boxfadeTime));
    if (engine::UiGroup* list = _unitListBox ? UiTweens::GroupOf(_unitListBox.Get()) : nullptr)
        Insert(sequence, UiTweens::GroupAlpha(list, 0, half));
    // Placed where the list's fade-out ends, so the list is hidden once it is already transparent.
    // With _scrollUpTime at 0.6, both happen at 0.3.
    sequence->InsertCallback(half, this, [this] {
        ShowUnitListParts(false);
        SetSlotEditOverlayActive(true);
    });
    Insert(sequence, Fade(_attackBoxCanvasGroup, 1, half));
    Insert(sequence, Fade(_buttonBoxCanvasGroup, 1, half));
    Insert(sequence,
           Eased(MoveY(RectOf(_slotBox), _slotBoxDefaultYPosition, _scrollUpTime), engine::Ease::OutCubic));
    if (_arkCloseUpRectTransform) {
        // The null test comes first because a completion handler is attached before the fade
        // reaches Insert. The node is switched off after the fade, for the same reason as the ark
        // on the way up.
        if (engine::Tween* fade = Fade(_arkCloseUpCanvasGroup, 0, _arkfadeTime)) {
            fade->OnComplete(this, [this] {
                if (_arkCloseUpRectTransform) _arkCloseUpRectTransform->GetNode()->SetActive(false);
            });
            Insert(sequence, fade);
        }
        // Scale and height return to the values ApplyStartLayout gives the close-up, so the next
        // switch up starts from the same state.
        Insert(sequence, engine::Tweens::ScaleTo(_arkCloseUpRectTransform->GetNode(),
                                                 {_arkCloseUpImageWideScale, _arkCloseUpImageWideScale},
                                                 _arkScaleUpTime)
                             ->SetEase(engine::Ease::OutSine));
        Insert(sequence, Eased(MoveY(_arkCloseUpRectTransform.Get(),
                                     _arkCloseUpDefaultYPosition - _arkCloseUpMoveYPosition, _arkScaleUpTime),
                               engine::Ease::OutSine));
    }
    if (_arkImage) {
        engine::Node* ark = _arkImage->GetNode();
        Insert(sequence, UiTweens::Alpha(_arkImage.Get(), 1, _arkfadeTime));
        Insert(sequence,
               engine::Tweens::ScaleTo(ark, {1, 1}, _arkScaleUpTime)->SetEase(engine::Ease::OutSine));
        Insert(sequence,
               MoveY(ark->GetComponent<engine::RectTransform>(), _arkDefaultYPosition, _arkScaleUpTime));
    }
    if (_backgroundImage)
        Insert(sequence, engine::Tweens::ScaleTo(_backgroundImage.Get(), {1, 1}, _arkScaleUpTime)
                             ->SetEase(engine::Ease::OutSine));
    // Append starts after the longest move inserted so far, so this has to follow the inserts. If
    // the longest takes 0.6 and _boxfadeTime is 0.3, the enemy list fades in from 0.6 to 0.9, and
    // the switch counts as running until then.
    if (engine::Tween* fade = Fade(_enemyListCanvasGroup, 1, _boxfadeTime)) sequence->Append(fade);
    sequence->SetEase(engine::Ease::OutSine);
    sequence->onKill.Connect(this, [this] { _isScrollAnimating = false; });
    _scrollUpSequence = sequence;
    SetSlotEditOverlayActive(true);
}

}  // namespace cb
