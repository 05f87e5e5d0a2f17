// A wait for an answer that comes through a callback the other side may drop unanswered: an
// advert's end, a store's purchase, a popup's close. Only the callbacks hold the answer, so when
// the last of them goes away unanswered (its service shut down, its popup destroyed) the wait ends
// as cancelled. A coroutine that kept the source itself would be answering its own wait and, with
// the callbacks gone, wait with everything it holds for good.
//
//     bool watched = co_await AwaitAnswer<bool>([&](Answer<bool> answer) {
//         adverts->ShowRewardedAd(id, [answer] { answer(true); }, [answer] { answer(false); });
//     });
//
// `ask` runs before AwaitAnswer returns, so what it throws reaches the caller's own try.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tasks/completion_source.h"

namespace engine {

// The callback end of an answer: copies share it; the first call answers, later calls do nothing.
template <typename T = void>
class Answer {
public:
    explicit Answer(std::shared_ptr<CompletionSource<T>> source) : source_(std::move(source)) {}

    template <typename U = T>
        requires(!std::is_void_v<T>)
    void operator()(U&& value) const {
        source_->TrySetResult(std::forward<U>(value));
    }
    void operator()() const
        requires std::is_void_v<T>
    {
        source_->TrySetResult();
    }

private:
    std::shared_ptr<CompletionSource<T>> source_;
};

template <typename T = void, typename Ask>
Task<T> AwaitAnswer(Ask&& ask) {
    auto source = std::make_shared<CompletionSource<T>>();
    Task<T> answered = source->GetTask();
    std::forward<Ask>(ask)(Answer<T>(std::move(source)));
    return answered;
}

}  // namespace engine
