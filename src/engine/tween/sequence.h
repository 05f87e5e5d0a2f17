// A timeline of tweens and callbacks played as one tween: Append puts a tween after everything so
// far, Join beside the last appended one, Insert at a time. A tween that joins a sequence is run by
// it (it no longer runs alone) and dies with it. The sequence's own ease and loops act on the
// whole timeline.
//
// Items may be added while it plays, by its own callbacks too. One at a time the sequence has
// already reached shows at once (a callback runs, a move catches up), even in the step that ends
// the sequence. One past the end lengthens it: a pass walking forward plays on to it, a yoyo's
// pass walking back ends where it was going and the next pass takes it in. A pass keeps its ease
// spread over the timeline it began with, and plays what was added past that at its own pace.
//
// A callback may also restart, complete or kill its own sequence as it plays: the step ends there.
// A completion shows the end from where the step has got to, running each callback it passes once,
// and shows it again as often as its callbacks lengthen the sequence there (so one that appends at
// every end it reaches never completes, as one that adds a due callback whenever it runs never
// ends its step).
//
//     auto* s = Tweens::MakeSequence(this);
//     s->Append(Tweens::MoveY(camera, rest + jolt, 0.025f))->Append(Tweens::MoveY(camera, rest, 0.075f));
//     s->AppendCallback(this, [this] { ResetCamera(); });
#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/tasks/frame_pool.h"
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
        return InsertCallback(end_, owner, std::forward<Fn>(fn));
    }
    template <typename Owner, typename Fn>
    Sequence* InsertCallback(float at, Owner* owner, Fn&& fn) {
        Item& item = AddCallbackItem(at);
        item.owner = RefBase(owner);
        item.callback = std::forward<Fn>(fn);
        return this;
    }

private:
    // The times first: a step and a rewind read them on the line where the item begins.
    struct Item {
        static Item Callback(float start);
        Item(float start, Tween* tween);
        // Moves without a throw, so that a growing list moves its items: copying one would copy
        // its callback. The handle's copy, which is its move, throws only for memory.
        Item(Item&&) noexcept = default;
        // A callback runs while its owner lives; what it throws is reported as a listener's is.
        void RunCallback();

        bool isCallback = false;
        float start = 0;
        float local = 0;   // how far the item has been shown; for a callback 1 once run, or kDue
        Ref<Tween> tween;  // none for a callback
        // Kept in the item, where a signal's listener would be two more blocks on the heap: a
        // crowd's flashes run thousands of callbacks a frame.
        RefBase owner;
        std::function<void()> callback;
    };

    // The first few items are kept in the sequence itself: most sequences hold a few (an enemy's
    // damage flash two callbacks), and a crowd's hits restart thousands of flashes a frame, each
    // rewind reading the items straight after the sequence where a list elsewhere on the heap
    // cost a second miss. A longer list moves to the pool as it grows, as before.
    static constexpr std::size_t kItemsInPlace = 3;
    struct ItemsInPlace {
        bool taken = false;
        alignas(Item) std::byte bytes[kItemsInPlace * sizeof(Item)];
    };
    class ItemAllocator {
    public:
        using value_type = Item;
        template <typename U>
        struct rebind {
            static_assert(std::is_same_v<U, Item>, "the list holds items only");
            using other = ItemAllocator;
        };
        explicit ItemAllocator(ItemsInPlace& inPlace) : inPlace_(&inPlace) {}
        Item* allocate(std::size_t n) {
            if (n > kItemsInPlace || inPlace_->taken) return detail::FrameAllocator<Item>().allocate(n);
            inPlace_->taken = true;
            return reinterpret_cast<Item*>(inPlace_->bytes);
        }
        void deallocate(Item* block, std::size_t n) noexcept {
            if (block != reinterpret_cast<Item*>(inPlace_->bytes))
                return detail::FrameAllocator<Item>().deallocate(block, n);
            inPlace_->taken = false;
        }
        bool operator==(const ItemAllocator& other) const { return inPlace_ == other.inPlace_; }

    private:
        ItemsInPlace* inPlace_;
    };

    // How far a walk that shows the items has got: the callbacks up to `next` have been passed at
    // `time` (one it passed without running would not run from either time). A callback, or a
    // tween's own, that walks the sequence again (completes or steps it) has that walk read where
    // each callback stands from here; a walk that begins meanwhile, a rewind's too, takes over, and
    // this one ends.
    struct WalkPlace {
        float time;
        std::size_t next = 0;
        WalkPlace* outer = nullptr;       // the walk under way as this one began
        const WalkPlace* from = nullptr;  // what the items stood at as it began; none: shownTime_
        bool overtaken = false;
    };

    // Counts the walks over the items under way (a callback may step or restart its own sequence);
    // the items added meanwhile join when the last one ends. Every step and rewind makes one, so it
    // reads and writes the sequence's first lines alone unless an item waits or a walk is under way.
    class Walk {
    public:
        explicit Walk(Sequence& sequence, WalkPlace* place = nullptr)
            : sequence_(sequence), place_(place), outer_(sequence.walkPlace_) {
            ++sequence_.walking_;
            if (outer_) [[unlikely]]
                TakeOver(place);
            if (place_) sequence_.walkPlace_ = place_;
        }
        ~Walk() {
            if (place_) sequence_.walkPlace_ = outer_;
            if (--sequence_.walking_ == 0 && sequence_.itemsWaiting_) sequence_.JoinWaitingItems();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        // The walks under way end once this one has begun; what they showed is where it starts.
        void TakeOver(WalkPlace* place);

        Sequence& sequence_;
        WalkPlace* const place_;  // none for a rewind's walk
        WalkPlace* const outer_;
    };

    Item& AddCallbackItem(float at);
    void Add(float at, Tween* tween);
    // While a walk is under way a new item waits beside the list: a move of the list to a larger
    // buffer would free the item being walked, and the callback running with it.
    Item& Place(Item&& item);
    void JoinWaitingItems();
    // A callback added at a time that the pass under way has reached runs at the next walk, which
    // passes its time no more.
    static constexpr float kDue = -1;
    void MarkIfReached(Item& item);
    // The timeline now ends at `end` if that is later. A yoyo's pass walking back keeps its length.
    void Lengthen(float end);
    bool WalkingBack(int loop) const { return LoopKind() == LoopType::Yoyo && loop % 2 == 1; }
    void Render(float eased, float progress, int loop) override;
    // The first step of a loop, or of the sequence: notes the timeline's span, which the pass
    // keeps for its ease. The loop's progress is read again if the span changes here.
    void BeginPass(float& eased, float& progress, int loop);
    // Where on the timeline a step shows, given the loop's progress as the step read it, once the
    // pass has been lengthened as it played forward: what it had keeps its ease, what came past it
    // plays after, at the timeline's own pace.
    float LengthenedTime(float progress) const;
    [[gnu::always_inline]] void ShowAt(float time, int loop);
    // Where the callback at `index` was last shown, for a walk that began during another.
    float ShownTimeOf(const WalkPlace& place, std::size_t index) const;
    // What a callback of a step added at a time already reached shows at once, where the step
    // stands: the step may be the sequence's last. Rare, so kept apart from the step's walk.
    [[gnu::noinline]] void ShowJoinedItems();
    void Rewind() override;
    void FetchAheadOfStep() const override;
    void OnDestroyed() override;

    float shownTime_ = 0;
    int shownLoop_ = 0;
    int walking_ = 0;
    bool itemsWaiting_ = false;  // in joining_
    bool itemsJoined_ = false;   // since the walk that ended last began
    bool shown_ = false;         // since it was made or rewound
    bool lengthHeld_ = false;    // by a pass walking back, short of end_
    float passSpan_ = 0;         // of the timeline as the pass under way began
    // The first items in place, the rest from the same free lists as the tweens: a word's pop is
    // a sequence of six.
    ItemsInPlace inPlace_;
    std::vector<Item, ItemAllocator> items_{ItemAllocator(inPlace_)};
    // Where the next item goes, read as items are placed: a step and a rewind read the lines above.
    float lastAppendStart_ = 0;
    float end_ = 0;  // of the timeline: the loop's length, unless held
    std::vector<Item, detail::FrameAllocator<Item>> joining_;
    WalkPlace* walkPlace_ = nullptr;  // of the innermost walk under way that shows the items
};

}  // namespace engine
