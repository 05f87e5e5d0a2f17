// Intrusive first-in-first-out list of waits. A wait unlinks itself when it is destroyed, so a
// coroutine frame can be destroyed while suspended (a stopped routine) without leaving a dangling
// entry behind. Nothing here allocates.
#pragma once

namespace engine {

class WaitList;

struct WaitLink {
    WaitLink() = default;
    WaitLink(const WaitLink&) = delete;
    WaitLink& operator=(const WaitLink&) = delete;
    ~WaitLink() { Unlink(); }

    bool Linked() const { return list != nullptr; }
    inline void Unlink();

    WaitLink* prev = nullptr;
    WaitLink* next = nullptr;
    WaitList* list = nullptr;
    void* owner = nullptr;  // the wait this link belongs to
};

class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList() {
        while (head_) head_->Unlink();
    }

    bool Empty() const { return head_ == nullptr; }
    WaitLink* Front() const { return head_; }

    void PushBack(WaitLink* link) {
        link->Unlink();
        link->list = this;
        link->prev = tail_;
        link->next = nullptr;
        if (tail_)
            tail_->next = link;
        else
            head_ = link;
        tail_ = link;
    }

    WaitLink* PopFront() {
        WaitLink* link = head_;
        if (link) link->Unlink();
        return link;
    }

    // Moves every entry of `other` to the end of this list, keeping their order.
    void Append(WaitList& other) {
        while (WaitLink* link = other.PopFront()) PushBack(link);
    }

private:
    friend struct WaitLink;
    WaitLink* head_ = nullptr;
    WaitLink* tail_ = nullptr;
};

inline void WaitLink::Unlink() {
    if (!list) return;
    if (prev)
        prev->next = next;
    else
        list->head_ = next;
    if (next)
        next->prev = prev;
    else
        list->tail_ = prev;
    prev = next = nullptr;
    list = nullptr;
}

}  // namespace engine
