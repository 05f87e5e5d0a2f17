#include "battle/cardscreens/card_marks_note.h"

#include "battle/cardscreens/card_choice_ui.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"

namespace cb {

namespace {

// A face-down card keeps the mark of the card it showed last under its back: only a mark in sight counts.
bool Shows(const engine::Ref<engine::Node>& mark) { return mark && mark->ActiveInHierarchy(); }

// Whether any shown card carries the mark that `which` picks out of it.
template <typename Pick>
bool AnyShows(const std::vector<engine::Ref<CardChoiceUI>>& cards, Pick which) {
    for (const engine::Ref<CardChoiceUI>& card : cards)
        if (card && Shows(which(*card))) return true;
    return false;
}

// A mark not yet explained on this device is explained now: true when its line is to be shown.
bool ExplainOnce(engine::KeyValueStore* settings, const char* key) {
    if (!settings || settings->GetInt(key, 0) == 1) return false;
    settings->SetInt(key, 1);
    return true;
}

// The key of the line for the first mark among the shown cards that this device has not had
// explained (the crown first), remembered now as explained; none when there is no such mark.
const char* MarkToExplain(const std::vector<engine::Ref<CardChoiceUI>>& cards, const char* chainTextKey) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // One mark at a time: the line has room for one sentence; the other waits for its next showing.
    const char* textKey = nullptr;
    if (AnyShows(cards, [](CardChoiceUI& card) { return card._recommendedIndicator; }) &&
        ExplainOnce(settings, CardMarksNote::kCrownSeenKey))
        textKey = CardMarksNote::kCrownTextKey;
    else if (AnyShows(cards, [](CardChoiceUI& card) { return card._chainCardLabel; }) &&
             ExplainOnce(settings, CardMarksNote::kChainSeenKey))
        textKey = chainTextKey;
    if (textKey) settings->Flush();
    return textKey;
}

void Show(const engine::Ref<engine::UiText>& note, const char* textKey) {
    note->SetText(LocalizationManager::GetLocalizedText(textKey));
    note->GetNode()->SetActive(true);
}

}  // namespace

void CardMarksNote::Hide(const engine::Ref<engine::UiText>& note) {
    if (note) note->GetNode()->SetActive(false);
}

void CardMarksNote::Update(const engine::Ref<engine::UiText>& note,
                           const std::vector<engine::Ref<CardChoiceUI>>& cards) {
    if (!note) return;
    if (const char* textKey = MarkToExplain(cards, kChainTextKey))
        Show(note, textKey);
    else
        Hide(note);
}

void CardMarksNote::UpdateAfterTurn(const engine::Ref<engine::UiText>& note,
                                    const std::vector<engine::Ref<CardChoiceUI>>& cards) {
    if (!note) return;
    if (const char* textKey = MarkToExplain(cards, kChainOnBonusTextKey)) Show(note, textKey);
}

}  // namespace cb
