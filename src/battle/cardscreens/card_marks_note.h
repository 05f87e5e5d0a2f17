// The line under an offer's cards that says, the first time each shows on this device, what the
// crown on the recommended card and the "Chain" tag mean. Nothing else on the sheet explains
// them, and the tag's panel opens only for a player who guesses that it is a button.
#pragma once
#include <vector>

#include "engine/object/ref.h"

namespace engine {
class UiText;
}  // namespace engine

namespace cb {

class CardChoiceUI;

namespace CardMarksNote {
constexpr const char* kCrownSeenKey = "CardCrownExplained";
constexpr const char* kChainSeenKey = "CardChainExplained";
constexpr const char* kCrownTextKey = "card_note_crown";
constexpr const char* kChainTextKey = "card_note_chain";
// A bonus sheet's cards fly to their slots as they turn: its line says what the tag means rather
// than asking for a tap on it.
constexpr const char* kChainOnBonusTextKey = "card_note_chain_bonus";

// Shows the explanation of a mark that a shown card carries and this device has not had
// explained (the crown first), and remembers it as explained; hides the line when there is none.
void Update(const engine::Ref<engine::UiText>& note, const std::vector<engine::Ref<CardChoiceUI>>& cards);
// The same for the cards just turned on a bonus sheet; a line already shown there stays.
void UpdateAfterTurn(const engine::Ref<engine::UiText>& note,
                     const std::vector<engine::Ref<CardChoiceUI>>& cards);
void Hide(const engine::Ref<engine::UiText>& note);
}  // namespace CardMarksNote

}  // namespace cb
