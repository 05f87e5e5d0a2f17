// A timeline of tweens and callbacks played as one tween: Append puts a tween after everything so
// far, Join beside the last appended one, Insert at a time. A tween that joins a sequence is run by
// it (it no longer runs alone) and dies with it. The sequence's own ease and loops act on the
// whole timeline.
//
//     auto* s = Tweens::MakeSequence(this);
//     s->Append(Tweens::MoveY(camera, rest + jolt, 0.025f))->Append(Tweens::MoveY(camera, rest, 0.075f));
//     s->AppendCallback(this, [this] { ResetCamera(); });
#pragma once
#include <vector>

#include "engine/tasks/frame_pool.h"
#include "engine/tween/inline_list.h"
#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    explicit Sequence(const Object* target);

    Sequence* Append(Tween* tween);
    Sequence* Join(Tween* tween);
    Sequence* Insert(float at, Tween* tween);
    Sequence* AppendInterval(float seconds);
    template <typename Owner, typename Fn>
    Sequence* AppendCallback(Owner* owner, Fn&& fn) {
        return InsertCallback(Duration(), owner, std::forward<Fn>(fn));
    }
    template <typename Owner, typename Fn>
    Sequence* InsertCallback(float at, Owner* owner, Fn&& fn) {
        Item& item = AddCallbackItem(at);
        item.callback.Connect(owner, std::forward<Fn>(fn));
        return this;
    }

private:
    // The times first: a step and a rewind read them on the line where the item begins.
    struct Item {
        bool isCallback = false;
        float start = 0;
        float local = 0;   // how far the item has been shown
        Ref<Tween> tween;  // none for a callback
        Signal<> callback;
    };

    // Counts the walks over the items under way (a callback may step or restart its own sequence);
    // the items added meanwhile join when the last one ends.
    class Walk {
    public:
        explicit Walk(Sequence& sequence) : sequence_(sequence) { ++sequence_.walking_; }
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Sequence& sequence_;
    };

    Item& AddCallbackItem(float at);
    void Add(float at, Tween* tween);
    // While a walk is under way a new item waits beside the list: a move of the list to a larger
    // buffer would free the item being walked, and the callback running with it.
    Item& Place(Item&& item);
    void Render(float eased, float progress, int loop) override;
    void Rewind() override;
    void OnDestroyed() override;

    // A hit's flash is two callbacks: held inside the sequence with their signals, its restart and
    // its steps read the sequence's own lines and no buffer apart. Longer ones (a word's pop is six) move to
    // the same free lists as the tweens.
    float shownTime_ = 0;
    int shownLoop_ = 0;
    int walking_ = 0;
    static constexpr std::size_t kInlineItems = 2;
    detail::InlineList<Item, kInlineItems> items_;
    float lastAppendStart_ = 0;
    std::vector<Item, detail::FrameAllocator<Item>> joining_;
};

}  // namespace engine
