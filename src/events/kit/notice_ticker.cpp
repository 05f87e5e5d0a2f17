/*
 * Runs a loop that shows wins one at a time on two text lines which swap roles after each shown
 * entry. For an entry, LineOf builds the text or rejects it, Slide writes it into the incoming
 * line and starts both lines moving, and the loop then waits before it swaps them. The loop ends
 * on cancellation, when a line is gone, or after a pass in which no entry gave a text.
 */
#include "events/kit/notice_ticker.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

std::optional<std::string> NoticeTicker::LineOf(const DrawRecordListItem& entry,
                                                const CurrencyManager* wallet) {
    if (!entry.rewardItem || !wallet) return std::nullopt;
    auto currency = engine::ParseEnum<ECurrencyType>(entry.rewardItem->item_id);
    // An id that does not parse and a currency without data both lead to no line, and RunAsync
    // skips the entry.
    const CurrencyDataSO* data = currency ? wallet->GetCurrencyData(*currency) : nullptr;
    if (!data) return std::nullopt;
    return LocalizationManager::GetLocalizedTextFormat(
        "goldendozedove_announce", entry.nick_name,
        LocalizationManager::GetLocalizedText(data->currencyName));
}

engine::Sequence* NoticeTicker::Slide(const engine::Object* owner, engine::UiText* outgoing,
                                      engine::UiText* incoming, const std::string& text,
                                      const std::string& winner, const NoticeHeights& heights) {
    auto* leaving = outgoing->GetNode()->GetComponent<engine::RectTransform>();
    auto* coming = incoming->GetNode()->GetComponent<engine::RectTransform>();
    // The text is set before the transforms are tested, so it changes even when no slide can be
    // made.
    incoming->ShowTextHolding(text, {winner});
    if (!leaving || !coming) return nullptr;
    // With parkLeavingLine the line already waits at the hidden height, put there by the slide in
    // which it left.
    if (!heights.parkLeavingLine) coming->SetAnchoredPosition({coming->AnchoredPosition().x, heights.hidden});
    engine::Sequence* move = engine::Tweens::MakeSequence(owner);
    move->Append(
        UiTweens::AnchoredPosition(leaving, {leaving->AnchoredPosition().x, heights.exit}, kMoveSeconds));
    // Joined to the exit move, so both lines travel during the same 1.5 seconds.
    move->Join(
        UiTweens::AnchoredPosition(coming, {coming->AnchoredPosition().x, heights.visible}, kMoveSeconds));
    // A tween of zero length, appended so that the jump happens after the exit move has ended.
    if (heights.parkLeavingLine)
        move->Append(UiTweens::AnchoredPosition(leaving, {leaving->AnchoredPosition().x, heights.hidden}, 0));
    return move;
}

engine::Task<> NoticeTicker::RunAsync(engine::Ref<engine::UiText> outgoing,
                                      engine::Ref<engine::UiText> incoming,
                                      std::vector<DrawRecordListItem> entries, NoticeHeights heights,
                                      std::function<void(engine::Sequence*)> onSlide,
                                      engine::CancelToken token) {
    // The entries were taken by value, so the loop walks its own copy across the waits.
    auto wallet = Managers::Find<CurrencyManager>();
    while (!token.IsCancelled()) {
        bool shownAny = false;
        for (const DrawRecordListItem& entry : entries) {
            // Tested again for each entry, since a line may be destroyed during the wait before
            // it.
            if (token.IsCancelled() || !outgoing || !incoming) co_return;
            const auto line = LineOf(entry, wallet.Get());
            if (!line) continue;
            shownAny = true;
            // The slide belongs to the lines' holder, which both of them move within.
            const engine::Node* holder = incoming->GetNode()->Parent();
            const engine::Object* owner =
                holder ? static_cast<const engine::Object*>(holder) : incoming.Get();
            engine::Sequence* slide =
                Slide(owner, outgoing.Get(), incoming.Get(), *line, entry.nick_name, heights);
            // The slide is null when a line has no RectTransform, so a handler has to allow for
            // that.
            if (onSlide) onSlide(slide);
            // The wait starts together with the slide, so the 7.5 seconds include the 1.5 of
            // movement and the line rests for about 6.
            if (!co_await engine::Quietly(engine::Delay(kHoldSeconds, token))) co_return;
            std::swap(outgoing, incoming);
        }
        if (!shownAny) co_return;
    }
}

}  // namespace cb
