/*
 * Builds a looping strip of boss portraits, scrolls it every frame while spinning, and slides it
 * so that a chosen boss ends at y = 0. Initialisation repeats and shuffles the boss IDs, then
 * clones one image for each entry; after that only the images' y positions change, never their
 * order in the list. Update moves and wraps the images until a landing or a force stop clears the
 * spinning flag, and from then on tweens may own the positions. Landing recognises a boss by its
 * sprite's name, so the portrait path and the portrait name must keep the same last part.
 */
#include "modes/lucky_dungeon/screens/slot_column_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/values/composite_format.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(SlotColumnController);

namespace {

// The limit is the smallest normal positive float, not a tolerance, so in practice only an exact
// zero or a denormal counts as zero.
bool NonZero(float value) { return std::abs(value) > std::numeric_limits<float>::min(); }

engine::RectTransform* RectOf(const engine::UiImage& image) {
    return image.GetNode()->GetComponent<engine::RectTransform>();
}

// The sprite's name: the last part of its path.
std::string_view SpriteName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---------------------------------------------------------------- building the strip

engine::Task<> SlotColumnController::InitializeSlotAsync(std::vector<int32_t> bossIDs) {
    if (!_contentContainer || !_imageTemplate) co_return;
    // Clearing also empties _bossIDs, so it must come before the new IDs are stored.
    ClearSlotImages();
    _bossIDs = bossIDs;
    _slotHeight = _imageHeight + _imageSpacing;
    _imageTemplate->GetNode()->SetActive(false);
    _contentContainer->SetAnchoredPosition({0, 0});

    // The strip covers at least three viewport heights. With a height of 404 and slots of 144 + 10
    // = 154, 1212 / 154 rounds up to 8 slots.
    const int slots = static_cast<int>(std::ceil(GetViewportHeight() * 3 / _slotHeight));
    std::vector<int32_t> strip;
    if (!_bossIDs.empty()) {
        // Rounds up to whole repeats, so each entry of the boss list appears equally often. Three
        // bosses for 8 slots give (8 + 2) / 3 = 3 repeats, a strip of 9.
        const int repeats =
            (slots + static_cast<int>(_bossIDs.size()) - 1) / static_cast<int>(_bossIDs.size());
        for (int r = 0; r < repeats; ++r) strip.insert(strip.end(), _bossIDs.begin(), _bossIDs.end());
    }
    ShuffleWithSpacing(strip, kShuffleSpacing);
    EnsureBossesNearCenter(strip, static_cast<int>(strip.size()) / 2);

    auto resources = Managers::Find<ResourceManager>();
    const float top = GetViewportTop();
    for (size_t i = 0; i < strip.size(); ++i) {
        engine::Node* copy = _imageTemplate->GetNode()->Clone(_contentContainer->GetNode());
        copy->SetActive(true);
        copy->SetName(engine::Compose(kImageName, strip[i], i));
        auto* image = copy->GetComponent<engine::UiImage>();
        // The sprite path stored here is what the landing later searches. When no sprite loads,
        // the copy keeps the template's own.
        if (resources)
            if (auto sprite = resources->LoadResource<Sprite>(engine::Compose(kPortraitPath, strip[i]), true))
                image->SetSprite(sprite->path);
        // The first image sits one slot above the viewport's top and the rest follow downwards.
        // With a top of 202 and slots of 154 they stand at 356, 202, 48, -106 and so on.
        SetImageY(*image, top + _slotHeight - _slotHeight * static_cast<float>(i));
        _slotImages.emplace_back(image);
    }
    FillViewportGaps();
    // The strip is complete before this wait, and no member is touched after it.
    co_await engine::NextFrame();
}

// With no more room than the spacing needs, the strip is shuffled plainly.
void SlotColumnController::ShuffleWithSpacing(std::vector<int32_t>& list, int minSpacing) {
    engine::Random& random = engine::Random::Global();
    const int n = static_cast<int>(list.size());
    if (minSpacing >= n) {
        // A Fisher-Yates shuffle from the back; the upper bound of Range is exclusive, so k - 1 is
        // the last index it can pick. An empty or single-entry list passes through untouched.
        for (int k = n; k >= 2; --k) std::swap(list[random.Range(0, k)], list[k - 1]);
        return;
    }
    // Each position tries random partners from itself onwards until both values fit their new
    // places. If all attempts fail, the value stays where it is, so the spacing is aimed for and
    // not guaranteed.
    for (int p = 0; p < n; ++p)
        for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
            const int j = random.Range(p, n);
            // Both checks read the list before the swap. A partner within the spacing of p
            // therefore finds its own value beside p and is refused, leaving only p itself or
            // partners further away.
            if (IsValidPlacement(list, p, list[j], minSpacing) &&
                IsValidPlacement(list, j, list[p], minSpacing)) {
                std::swap(list[p], list[j]);
                break;
            }
        }
}

bool SlotColumnController::IsValidPlacement(const std::vector<int32_t>& list, int position, int32_t value,
                                            int minSpacing) {
    const int n = static_cast<int>(list.size());
    // Looks both ways but does not wrap from the last entry to the first. With a spacing of 2, a 1
    // may stand at the end of 1, 2, 3, 1, but not at the end of 1, 2, 1.
    for (int d = 1; d <= minSpacing; ++d) {
        if (position - d >= 0 && list[position - d] == value) return false;
        if (position + d < n && list[position + d] == value) return false;
    }
    return true;
}

// Every boss shows within a few slots of the middle, where the strip starts its landing.
void SlotColumnController::EnsureBossesNearCenter(std::vector<int32_t>& list, int centerIndex) const {
    const int n = static_cast<int>(list.size());
    if (n == 0) return;
    const int lo = std::max(0, centerIndex - kCenterWindow);
    const int hi = std::min(n - 1, centerIndex + kCenterWindow);
    // The window is cut to the list's ends, and the extra 1 turns the inclusive hi into an end
    // iterator. In a strip of 20 with centre 10 it spans indices 5 to 15; in a strip of 9 with
    // centre 4 it is the whole strip.
    const std::set<int32_t> present(list.begin() + lo, list.begin() + hi + 1);
    engine::Random& random = engine::Random::Global();
    for (int32_t boss : _bossIDs) {
        if (present.contains(boss)) continue;
        const auto first = std::find(list.begin(), list.end(), boss);
        if (first == list.end()) continue;
        const int i = static_cast<int>(first - list.begin());
        // Tries random places in the window and gives up after the last attempt, leaving the boss
        // where it was rather than breaking the spacing around it.
        for (int attempt = 0; attempt < kCenterAttempts; ++attempt) {
            const int k = random.Range(lo, hi + 1);
            if (IsValidPlacement(list, k, boss, kShuffleSpacing)) {
                std::swap(list[k], list[i]);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- the viewport

float SlotColumnController::GetViewportHeight() const {
    // Falls back in steps: the container's laid-out height, then its size delta, then the
    // configured height. A container whose layout gives no height yet still yields a usable
    // figure.
    if (!_contentContainer) return _viewportHeight;
    const float height = std::abs(_contentContainer->LocalRect().h);
    if (NonZero(height)) return height;
    const float delta = std::abs(_contentContainer->spec.sizeDelta.y);
    return NonZero(delta) ? delta : _viewportHeight;
}

float SlotColumnController::GetViewportTop() const {
    const float height = GetViewportHeight();
    if (!_contentContainer) return height * 0.5f;
    const float top = _contentContainer->LocalRect().Top();
    // A top of zero is taken as not laid out and worked out from the pivot instead. A pivot of 0.5
    // with height 404 gives 202, and a pivot of 1 gives 0 again, so a true zero comes out
    // unchanged.
    return NonZero(top) ? top : height * (1 - _contentContainer->spec.pivot.y);
}

float SlotColumnController::GetViewportBottom() const {
    const float height = GetViewportHeight();
    if (!_contentContainer) return -0.5f * height;
    const float bottom = _contentContainer->LocalRect().Bottom();
    return NonZero(bottom) ? bottom : -(_contentContainer->spec.pivot.y * height);
}

float SlotColumnController::ImageY(const engine::UiImage& image) const {
    const engine::RectTransform* rect = RectOf(image);
    return rect ? rect->AnchoredPosition().y : 0;
}

void SlotColumnController::SetImageY(engine::UiImage& image, float y) {
    if (engine::RectTransform* rect = RectOf(image)) rect->SetAnchoredPosition({0, y});
}

float SlotColumnController::ImageHeightOf(const engine::UiImage& image) const {
    const engine::RectTransform* rect = RectOf(image);
    const float height = rect ? rect->LocalRect().h : 0;
    return NonZero(height) ? height : _imageHeight;
}

int SlotColumnController::CountImagesInViewport(float bottom, float top) const {
    int count = 0;
    for (const auto& image : _slotImages) {
        if (!image) continue;
        const float y = ImageY(*image), half = ImageHeightOf(*image) / 2;
        // Treats y as the image's middle and counts any overlap, so an image that merely touches
        // an edge is included.
        if (y - half <= top && y + half >= bottom) ++count;
    }
    return count;
}

// ---------------------------------------------------------------- scrolling

void SlotColumnController::Update() {
    if (!_isSpinning || _slotImages.empty()) return;
    // Uses unscaled time, so the spin ignores the game's time scale. At the default 4000 units a
    // second, a frame of 0.01 seconds moves the strip by 40.
    const float step = _spinSpeed * engine::Time::UnscaledDelta();
    for (auto& image : _slotImages)
        if (image) SetImageY(*image, ImageY(*image) - step);
    RecycleImages();
}

// The strip is a loop of its whole height, centred on the centre line.
void SlotColumnController::RecycleImages() {
    const float total = _slotHeight * static_cast<float>(_slotImages.size());
    if (total <= 0) return;
    for (auto& image : _slotImages) {
        if (!image) continue;
        const float y = ImageY(*image);
        // Shifting by the whole loop height keeps the spacing between neighbours. Nine slots of
        // 154 make a loop of 1386, so an image at -700 reappears at 686. An image moves by at most
        // one loop per call.
        if (y < -total / 2)
            SetImageY(*image, y + total);
        else if (y > total / 2)
            SetImageY(*image, y - total);
    }
}

void SlotColumnController::FillViewportGaps() {
    const float top = GetViewportTop(), bottom = GetViewportBottom(), height = GetViewportHeight();
    const float s = _slotHeight;
    // Two more than fill the height, to match the range counted below, which is a slot wider at
    // each end. For 404 and 154 that is 3 + 2 = 5.
    const int needed = static_cast<int>(std::ceil(height / s)) + 2;
    if (CountImagesInViewport(bottom - s, top + s) >= needed) return;
    // Caps the moves, so a strip too short to ever reach the needed count still ends the loop.
    const int rounds = 2 * static_cast<int>(_slotImages.size());
    for (int round = 0; round < rounds; ++round) {
        // Measured anew each round, because the previous round's move may have changed either end.
        float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
        for (const auto& image : _slotImages)
            if (image) {
                lowest = std::min(lowest, ImageY(*image));
                highest = std::max(highest, ImageY(*image));
            }
        engine::UiImage* moved = nullptr;
        for (const auto& image : _slotImages)
            if (image && ImageY(*image) < bottom - s) {
                SetImageY(*image, highest + s);
                moved = image.Get();
                break;
            }
        // Images above the range are brought down only when none was left below it, so a round
        // moves one image at most.
        if (!moved)
            for (const auto& image : _slotImages)
                if (image && ImageY(*image) > top + s) {
                    SetImageY(*image, lowest - s);
                    moved = image.Get();
                    break;
                }
        if (!moved || CountImagesInViewport(bottom - s, top + s) >= needed) return;
    }
}

// ---------------------------------------------------------------- landing

engine::UiImage* SlotColumnController::FindClosestTargetBossImage(int32_t targetBossID) const {
    const std::string name = engine::Compose(kPortraitName, targetBossID);
    engine::UiImage* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& image : _slotImages) {
        if (!image || image == _imageTemplate || image->sprite.empty()) continue;
        if (SpriteName(image->sprite.str()) != name) continue;
        // The centre line is y = 0, so the distance is simply the size of y. On a tie the earlier
        // image wins.
        const float distance = std::abs(ImageY(*image));
        if (distance < bestDistance) {
            best = image.Get();
            bestDistance = distance;
        }
    }
    return best;
}

engine::Task<> SlotColumnController::StopAtBossAsync(int32_t targetBossID, float stopDuration) {
    if (!_isSpinning) co_return;
    co_await LandOnBossAsync(targetBossID, stopDuration);
}

// The wait ends when the tween ends, finished or killed (a force stop, the column's destruction).
engine::Task<> SlotColumnController::LandOnBossAsync(int32_t targetBossID, float stopDuration) {
    // Wrapping comes first so that the nearest portrait is judged by settled positions. The flag
    // is cleared before any tween starts, or Update would keep moving the same images.
    RecycleImages();
    _isSpinning = false;
    engine::UiImage* target = FindClosestTargetBossImage(targetBossID);
    if (!target) co_return;
    const float offset = ImageY(*target);
    engine::Ref<engine::Tween> first;
    for (auto& image : _slotImages) {
        engine::RectTransform* rect = image ? RectOf(*image) : nullptr;
        if (!rect) continue;
        const engine::Vec2 at = rect->AnchoredPosition();
        if (stopDuration <= 0) {
            // Every image shifts by the same offset, which puts the target at 0 and keeps the
            // gaps. With the target at 48, an image at 202 goes to 154.
            rect->SetAnchoredPosition({at.x, at.y - offset});
            continue;
        }
        engine::Tween* tween = UiTweens::AnchoredPosition(rect, {at.x, at.y - offset}, stopDuration);
        tween->SetEase(_stopEase)->SetUnscaled();
        // All tweens share one duration, so waiting for the first is enough. With an immediate
        // landing none is made and the wait is skipped.
        if (!first) first = engine::Ref<engine::Tween>(tween);
    }
    // The column may be destroyed during the wait, so a reference is taken beforehand and tested
    // before any member is used again.
    engine::Ref<SlotColumnController> self(this);
    if (first) co_await first->AsTask();
    if (self) FillViewportGaps();
}

void SlotColumnController::ForceStop() {
    _isSpinning = false;
    // Ends a landing in progress where the images stand. A waiting landing then resumes and, if
    // the column still exists, fills the viewport's gaps.
    for (auto& image : _slotImages)
        if (engine::RectTransform* rect = image ? RectOf(*image) : nullptr) engine::Tweens::Kill(rect);
}

void SlotColumnController::ResetPosition() {
    // Running tweens must end first, or they would overwrite the positions set below. Those repeat
    // the layout from initialisation, which works because the list keeps its order through the
    // spin.
    ForceStop();
    const float top = GetViewportTop();
    for (size_t i = 0; i < _slotImages.size(); ++i)
        if (_slotImages[i])
            SetImageY(*_slotImages[i], top + _slotHeight - _slotHeight * static_cast<float>(i));
}

void SlotColumnController::ClearSlotImages() {
    for (auto& image : _slotImages)
        if (image && image != _imageTemplate) image->GetNode()->Destroy();
    _slotImages.clear();
    _bossIDs.clear();
}

void SlotColumnController::OnDestroy() {
    // Tweens are found through the images, so they must be killed before the list is emptied.
    ForceStop();
    ClearSlotImages();
}

}  // namespace cb
