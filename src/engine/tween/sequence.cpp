#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/object/object_fetch.h"

namespace engine {

Sequence::Item Sequence::Item::Callback(float start) {
    Item item(start, nullptr);
    item.isCallback = true;
    return item;
}

Sequence::Item::Item(float start, Tween* tween) : start(start), tween(tween) {}

void Sequence::Item::RunCallback() {
    if (!owner.GetObject()) return;
    try {
        callback();
    } catch (...) {
        detail::ReportListenerError(std::current_exception());
    }
}

Sequence::Sequence(const Object* target) : Tween(target, 0) {
    SetEase(Ease::Linear);
    items_.reserve(kItemsInPlace);  // the list's first buffer is the one in place
}

Sequence* Sequence::Append(Tween* tween) {
    lastAppendStart_ = end_;
    Add(lastAppendStart_, tween);
    return this;
}

Sequence* Sequence::Join(Tween* tween) {
    Add(lastAppendStart_, tween);
    return this;
}

Sequence* Sequence::Insert(float at, Tween* tween) {
    Add(std::max(0.f, at), tween);
    return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
    Lengthen(end_ + std::max(0.f, seconds));
    return this;
}

Sequence::Item& Sequence::AddCallbackItem(float at) {
    Item& item = Place(Item::Callback(std::max(0.f, at)));
    Lengthen(item.start);
    return item;
}

void Sequence::Add(float at, Tween* tween) {
    if (!tween || !tween->IsActive()) return;
    tween->inSequence_ = true;
    tween->Pause();  // the runner leaves it alone; the sequence steps it
    Place(Item(at, tween));
    Lengthen(at + tween->Span());
}

Sequence::Item& Sequence::Place(Item&& item) {
    if (walking_ == 0) {
        Item& placed = items_.emplace_back(std::move(item));
        MarkIfReached(placed);
        return placed;
    }
    itemsWaiting_ = true;
    return joining_.emplace_back(std::move(item));
}

void Sequence::JoinWaitingItems() {
    for (Item& item : joining_) MarkIfReached(items_.emplace_back(std::move(item)));
    joining_.clear();
    itemsWaiting_ = false;
    itemsJoined_ = true;
}

void Sequence::MarkIfReached(Item& item) {
    if (!item.isCallback || !shown_) return;
    const bool reached = WalkingBack(shownLoop_) ? shownTime_ <= item.start && item.start <= Duration()
                                                 : item.start <= shownTime_;
    if (reached) item.local = kDue;
}

void Sequence::Lengthen(float end) {
    end_ = std::max(end_, end);
    if (!(shown_ && WalkingBack(shownLoop_)))
        SetDuration(end_);
    else if (end_ > Duration())
        lengthHeld_ = true;
}

void Sequence::Render(float eased, float progress, int loop) {
    if (!shown_ || loop != shownLoop_) BeginPass(eased, progress, loop);
    ShowAt(Duration() == passSpan_ ? eased * Duration() : LengthenedTime(progress), loop);
    if (itemsJoined_) ShowJoinedItems();
}

void Sequence::ShowJoinedItems() {
    // A sequence restarted meanwhile has reached nothing that joined.
    while (itemsJoined_ && shown_ && walking_ == 0 && IsActive()) {
        itemsJoined_ = false;
        ShowAt(shownTime_, shownLoop_);
    }
}

void Sequence::BeginPass(float& eased, float& progress, int loop) {
    shown_ = true;
    // The pass before walked back and held the length it was given: this one spreads over it.
    if (lengthHeld_) {
        lengthHeld_ = false;
        const bool back = WalkingBack(loop);
        const float held = Duration();
        const float seconds = (back ? 1 - progress : progress) * held;
        SetDuration(end_);
        // A completion stands at the pass's end, which is the whole's end too. A step that went
        // past the held end stands where it has got to on the whole, and plays on from there.
        if (!completing_) {
            progress = std::clamp(seconds / end_, 0.f, 1.f);
            if (back) progress = 1 - progress;
            eased = Eased(progress);
        }
    }
    passSpan_ = Duration();
}

float Sequence::LengthenedTime(float progress) const {
    const float seconds = progress * Duration();
    if (seconds > passSpan_) return seconds;
    return Eased(passSpan_ > 0 ? seconds / passSpan_ : 1.f) * passSpan_;
}

void Sequence::Walk::TakeOver(WalkPlace* place) {
    if (place) {
        place->outer = outer_;
        if (!outer_->overtaken) place->from = outer_;
    }
    for (WalkPlace* walk = outer_; walk; walk = walk->outer) walk->overtaken = true;
}

float Sequence::ShownTimeOf(const WalkPlace& place, std::size_t index) const {
    for (const WalkPlace* walk = place.from; walk; walk = walk->from)
        if (index <= walk->next) return walk->time;
    return shownTime_;
}

void Sequence::ShowAt(float time, int loop) {
    WalkPlace place{time};
    const Walk walk(*this, &place);
    // A new loop of a restarting sequence puts every child back first, last one first.
    if (loop != shownLoop_ && LoopKind() != LoopType::Yoyo) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (Tween* t = it->tween.Get()) t->GotoTime(0);
            it->local = 0;
        }
        shownTime_ = 0;
        place.from = nullptr;
    }
    shownLoop_ = loop;
    const float shownFrom = shownTime_;
    const bool begunDuringAnother = place.from != nullptr;
    // The list stays where it is while the walk is under way: what is added meanwhile waits.
    Item* const items = items_.data();
    const std::size_t count = items_.size();
    // What a callback runs, or a tween's own callbacks, may restart, complete, step or kill the
    // sequence: the walk then ends, and the time it had reached is not written back.
    const auto walkEnded = [&] { return place.overtaken || !IsActive(); };
    for (std::size_t i = 0; i < count; ++i) {
        Item& item = items[i];
        if (item.isCallback) {
            // Passing a callback's time in either direction runs it once, as does a walk that
            // finds one due.
            const float from = begunDuringAnother ? ShownTimeOf(place, i) : shownFrom;
            bool forward = from < item.start && item.start <= time;
            bool atStart = item.start == 0 && from == 0 && time >= 0 && item.local == 0;
            bool backward = time < item.start && item.start <= from;
            if (forward || atStart || backward || item.local == kDue) {
                item.local = 1;
                place.next = i;
                item.RunCallback();
                if (walkEnded()) return;
            }
            continue;
        }
        Tween* tween = item.tween.Get();
        if (!tween) continue;
        if (time < item.start && item.local == 0) continue;  // not reached yet
        float wanted = std::clamp(time - item.start, 0.f, tween->Span());
        if (wanted > item.local) {
            tween->Step(wanted - item.local);
        } else if (wanted < item.local) {
            tween->GotoTime(wanted);
        } else if (!tween->started_) {
            tween->Step(0);  // a zero-length tween still shows its end
        } else {
            continue;
        }
        if (walkEnded()) return;  // what took over has shown this tween too
        item.local = wanted;
    }
    shownTime_ = time;
}

void Sequence::FetchAheadOfStep() const {
    Tween::FetchAheadOfStep();
    FetchLines(items_.data(), items_.size() * sizeof(Item));
}

void Sequence::Rewind() {
    shown_ = false;  // from the start again: what is added meanwhile has not been reached
    {
        const Walk walk(*this);
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (Tween* t = it->tween.Get()) t->GotoTime(0);
            it->local = 0;
        }
    }
    itemsJoined_ = false;
    if (lengthHeld_) {
        lengthHeld_ = false;
        SetDuration(end_);
    }
    shownTime_ = 0;
    shownLoop_ = 0;
}

void Sequence::OnDestroyed() {
    // By place, to the end as it grows: a tween added by one that dies here dies with the rest.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (Tween* t = items_[i].tween.Get()) t->Die();
    Tween::OnDestroyed();
}

}  // namespace engine
