// The waiting popup around a server call, on the real screen layer: a reply within its 5 s delay
// shows nothing, a later one shows the spinner from 5 s until the reply.
#include "engine/tasks/completion_source.h"
#include "server/delayed_loading.h"
#include "server/server_response.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class LoadingPopupTest : public UITest {
protected:
    // Runs a call that replies after `replySeconds`; the times (from the start) at which the
    // spinner was first and last seen.
    std::pair<double, double> SpinnerSeenDuring(double replySeconds) {
        engine::CompletionSource<ServerReply<>> reply;
        auto call = DelayedLoading::ExecuteWithDelayedLoadingAsync<ServerReply<>>(
            [&reply] { return reply.GetTask(); }, "", kDelaySeconds, kTimeoutSeconds);
        double first = -1, last = -1;
        const int replyFrame = static_cast<int>(replySeconds * 60);
        for (int frame = 0; frame < replyFrame + 120; ++frame) {
            if (frame == replyFrame) reply.TrySetResult(ServerReply<>(ServerResponse<>{}));
            Frames(1);
            auto* spinner = ui_->IsOpened<ServerLoadingPopupUI>();
            if (spinner && spinner->Alpha() > 0) {
                if (first < 0) first = frame / 60.0;
                last = frame / 60.0;
            }
        }
        EXPECT_TRUE(call.IsDone());
        return {first, last};
    }

    static constexpr float kDelaySeconds = 5;
    static constexpr float kTimeoutSeconds = 10;
};

TEST_F(LoadingPopupTest, AReplyAfter3SecondsShowsNoSpinnerAndOneAfter7ShowsItFrom5) {
    EXPECT_EQ(SpinnerSeenDuring(3).first, -1) << "a quick reply is never seen waiting";
    auto [first, last] = SpinnerSeenDuring(7);
    EXPECT_NEAR(first, 5, 0.1);
    EXPECT_NEAR(last, 7, 0.1);
}

}  // namespace
}  // namespace cb::testing
