/*
 * Both review steps answer without waiting: the outcome is recorded and set on the completion
 * source before its task is handed out.
 */
#include "engine/device/store_review.h"

#include "engine/tasks/completion_source.h"

namespace engine {

Task<std::optional<ReviewFlow>> DesktopStoreReview::RequestReviewFlowAsync() {
    CompletionSource<std::optional<ReviewFlow>> answer;
    if (failRequest_) {
        failRequest_ = false;
        record_.Add("review flow refused");
        answer.TrySetResult(std::nullopt);
    } else {
        record_.Add("review flow granted");
        answer.TrySetResult(ReviewFlow{"desktop-review"});
    }
    return answer.GetTask();
}

Task<bool> DesktopStoreReview::LaunchReviewFlowAsync(ReviewFlow flow) {
    CompletionSource<bool> answer;
    bool ok = !failLaunch_;
    // Cleared on use, so two FailNextLaunch calls before one launch still fail only that launch.
    failLaunch_ = false;
    record_.Add(ok ? "review launched " + flow.token : "review launch failed");
    answer.TrySetResult(ok);
    return answer.GetTask();
}

}  // namespace engine
