// The store's in-app review: ask for a review flow, then launch it. The desktop form records the
// request and opens the store page, the nearest thing a desktop has; tests can make either step
// fail.
#pragma once
#include <optional>
#include <string>

#include "engine/device/outside_record.h"
#include "engine/tasks/task.h"

namespace engine {

struct ReviewFlow {
    std::string token;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    // Nothing when no flow can be had.
    virtual Task<std::optional<ReviewFlow>> RequestReviewFlowAsync() = 0;
    virtual Task<bool> LaunchReviewFlowAsync(ReviewFlow flow) = 0;
};

class DesktopStoreReview : public StoreReview {
public:
    Task<std::optional<ReviewFlow>> RequestReviewFlowAsync() override;
    Task<bool> LaunchReviewFlowAsync(ReviewFlow flow) override;

    void FailNextRequest() { failRequest_ = true; }
    void FailNextLaunch() { failLaunch_ = true; }
    const OutsideRecord& Record() const { return record_; }

private:
    bool failRequest_ = false;
    bool failLaunch_ = false;
    OutsideRecord record_{"review.log"};
};

}  // namespace engine
