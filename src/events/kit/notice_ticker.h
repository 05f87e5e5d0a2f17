// The two-line ticker of other players' notable wins on a live event's page: one entry's line, and
// the slide that brings it in while the other line leaves. Each page runs its own loop over the
// entries and keeps its own heights.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "server/services/draw_records.h"

namespace engine {
class Object;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;

struct NoticeHeights {
    float visible = 0;  // where the shown line rests
    float hidden = 0;   // where the next line waits
    float exit = 0;     // where the shown line leaves to
    // LuckyRoll's way: the leaving line jumps to the waiting height once it is out, so the incoming
    // line is not placed first; LuckyCapsule places the incoming line at the waiting height first.
    bool parkLeavingLine = false;
};

class NoticeTicker {
public:
    static constexpr float kMoveSeconds = 1.5f;
    static constexpr double kHoldSeconds = 7.5;

    // "goldendozedove_announce" with the winner's name and the prize's name; none for an entry whose
    // prize names no currency the wallet knows. The line is shown as typed, never read as markup.
    static std::optional<std::string> LineOf(const DrawRecordListItem& entry, const CurrencyManager* wallet);
    // Puts the text, which names the `winner`, in the incoming line and slides both; the running
    // sequence.
    static engine::Sequence* Slide(const engine::Object* owner, engine::UiText* outgoing,
                                   engine::UiText* incoming, const std::string& text,
                                   const std::string& winner, const NoticeHeights& heights);
    // The ticker itself: the entries slide in one after another, each held kHoldSeconds, the two
    // lines taking turns (the first entry comes into `incoming`), and the list is walked again from
    // its start until `token` ends it. A pass that showed nothing ends it too: there would be
    // nothing to wait for. `onSlide` is handed each running slide, so that its page can stop it.
    static engine::Task<> RunAsync(engine::Ref<engine::UiText> outgoing, engine::Ref<engine::UiText> incoming,
                                   std::vector<DrawRecordListItem> entries, NoticeHeights heights,
                                   std::function<void(engine::Sequence*)> onSlide, engine::CancelToken token);
};

}  // namespace cb
