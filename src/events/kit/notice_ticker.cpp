#include "events/kit/notice_ticker.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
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
    const CurrencyDataSO* data = currency ? wallet->GetCurrencyData(*currency) : nullptr;
    if (!data) return std::nullopt;
    return LocalizationManager::GetLocalizedTextFormat(
        "goldendozedove_announce", entry.nick_name,
        LocalizationManager::GetLocalizedText(data->currencyName));
}

engine::Sequence* NoticeTicker::Slide(const engine::Object* owner, engine::UiText* outgoing,
                                      engine::UiText* incoming, const std::string& text,
                                      const NoticeHeights& heights) {
    auto* leaving = outgoing->GetNode()->GetComponent<engine::RectTransform>();
    auto* coming = incoming->GetNode()->GetComponent<engine::RectTransform>();
    incoming->ShowLiteralText(text);
    if (!leaving || !coming) return nullptr;
    if (!heights.parkLeavingLine) coming->SetAnchoredPosition({coming->AnchoredPosition().x, heights.hidden});
    engine::Sequence* move = engine::Tweens::MakeSequence(owner);
    move->Append(
        UiTweens::AnchoredPosition(leaving, {leaving->AnchoredPosition().x, heights.exit}, kMoveSeconds));
    move->Join(
        UiTweens::AnchoredPosition(coming, {coming->AnchoredPosition().x, heights.visible}, kMoveSeconds));
    if (heights.parkLeavingLine)
        move->Append(UiTweens::AnchoredPosition(leaving, {leaving->AnchoredPosition().x, heights.hidden}, 0));
    return move;
}

}  // namespace cb
