#include "engine/tween/sequence.h"

#include <algorithm>

namespace engine {

Sequence::Item Sequence::Item::Callback(float start) {
    Item item(start, nullptr);
    item.isCallback = true;
    return item;
}

Sequence::Item::Item(float start, Tween* tween) : start(start), tween(tween) {}

Sequence::Sequence(const Object* target) : Tween(target, 0) { SetEase(Ease::Linear); }

Sequence* Sequence::Append(Tween* tween) {
    lastAppendStart_ = Duration();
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
    SetDuration(Duration() + std::max(0.f, seconds));
    return this;
}

Sequence::Item& Sequence::AddCallbackItem(float at) {
    Item& item = Place(Item::Callback(std::max(0.f, at)));
    SetDuration(std::max(Duration(), item.start));
    return item;
}

void Sequence::Add(float at, Tween* tween) {
    if (!tween || !tween->IsActive()) return;
    tween->inSequence_ = true;
    tween->Pause();  // the runner leaves it alone; the sequence steps it
    Place(Item(at, tween));
    SetDuration(std::max(Duration(), at + tween->Span()));
}

Sequence::Item& Sequence::Place(Item&& item) {
    if (walking_ == 0) return items_.emplace_back(std::move(item));
    itemsWaiting_ = true;
    return joining_.emplace_back(std::move(item));
}

void Sequence::JoinWaitingItems() {
    for (Item& item : joining_) items_.emplace_back(std::move(item));
    joining_.clear();
    itemsWaiting_ = false;
}

void Sequence::Render(float eased, float, int loop) {
    const Walk walk(*this);
    const float time = eased * Duration();
    // A new loop of a restarting sequence puts every child back first, last one first.
    if (loop != shownLoop_ && LoopKind() != LoopType::Yoyo) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (Tween* t = it->tween.Get()) t->GotoTime(0);
            it->local = 0;
        }
        shownTime_ = 0;
    }
    shownLoop_ = loop;
    const float from = shownTime_;
    for (Item& item : items_) {
        if (item.isCallback) {
            // Passing a callback's time in either direction runs it once.
            bool forward = from < item.start && item.start <= time;
            bool atStart = item.start == 0 && from == 0 && time >= 0 && item.local == 0;
            bool backward = time < item.start && item.start <= from;
            if (forward || atStart || backward) {
                item.local = 1;
                item.callback.Emit();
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
        }
        item.local = wanted;
    }
    shownTime_ = time;
}

void Sequence::Rewind() {
    const Walk walk(*this);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (Tween* t = it->tween.Get()) t->GotoTime(0);
        it->local = 0;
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
