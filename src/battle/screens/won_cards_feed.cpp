/*
 * While enabled, listens for selected cards and shows their names in rows until a timer runs out.
 * The event handler passes the card to Add, which restarts the shared countdown and redraws;
 * Update then counts down, fades the group and clears the rows. The list holds bare pointers, so a
 * card must outlive its time in it. A _left of zero or less means that nothing is showing.
 */
#include "battle/screens/won_cards_feed.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"

namespace cb {

REGISTER_COMPONENT(WonCardsFeed);

namespace {
constexpr const char* kLineKey = "card_won_line";
}  // namespace

std::string WonCardsFeed::LineText(const CardDataSO& card) {
    return engine::Compose(LocalizationManager::GetLocalizedText(kLineKey),
                           LocalizationManager::GetLocalizedText(card.cardName));
}

void WonCardsFeed::Awake() {
    if (!group) group = GetNode()->GetComponent<engine::UiGroup>();
    Clear();
}

void WonCardsFeed::OnEnable() {
    // The flag pairs each subscription with one removal, so a repeated enable does not register
    // the handler twice.
    if (_subscribed) return;
    _subscribed = true;
    EventManager::Subscribe<CardSelectedEventData>(GameEventType::CardSelected, this,
                                                   &WonCardsFeed::HandleCardSelected);
}

void WonCardsFeed::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe<CardSelectedEventData>(GameEventType::CardSelected, this,
                                                     &WonCardsFeed::HandleCardSelected);
}

void WonCardsFeed::HandleCardSelected(const CardSelectedEventData& data) {
    if (data.SelectedCard) Add(*data.SelectedCard);
}

void WonCardsFeed::Add(const CardDataSO& card) {
    if (_left <= 0) _shown.clear();
    _shown.push_back(&card);
    // The newest lines stay when a win brings more cards than there are rows.
    const size_t room = std::min(icons.size(), names.size());
    // Erases from the front: with 3 rows and 4 cards the oldest goes. With no rows, room is 0 and
    // the list ends up empty.
    if (_shown.size() > room) _shown.erase(_shown.begin(), _shown.end() - static_cast<std::ptrdiff_t>(room));
    // A new card restarts the full 3.5 seconds for the whole list, earlier lines included.
    _left = kHoldSeconds + kFadeSeconds;
    Redraw();
}

// Game time: it stands still under a card screen, so the hold begins when the fight goes on.
void WonCardsFeed::Update() {
    if (_left <= 0) return;
    _left -= engine::Time::Delta();
    if (_left <= 0) {
        Clear();
        return;
    }
    // The quotient stays above 1 until the last half second, so the cap keeps the group opaque;
    // 0.25 seconds left gives an alpha of 0.5.
    if (group) group->alpha = std::min(1.f, _left / kFadeSeconds);
}

void WonCardsFeed::Redraw() {
    if (group) group->alpha = 1;
    GetNode()->SetActive(true);
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Node* row = names[i] ? names[i]->GetNode()->Parent() : nullptr;
        const bool used = i < _shown.size();
        if (row) row->SetActive(used);
        if (!used || !names[i]) continue;
        names[i]->SetText(LineText(*_shown[i]));
        if (i >= icons.size() || !icons[i]) continue;
        std::optional<Sprite> sprite =
            ResourceUtility::LoadSprite(CardLook::UnitIconPath(_shown[i]->targetUnit));
        // Without a unit sprite the icon is hidden, so an earlier card's picture does not stay
        // beside the new name.
        icons[i]->SetSprite(sprite ? sprite->path : std::string());
        icons[i]->GetNode()->SetActive(sprite.has_value());
    }
}

void WonCardsFeed::Clear() {
    // The group's alpha keeps its last faded value here; Redraw sets it back to 1.
    _shown.clear();
    _left = 0;
    for (const auto& name : names)
        if (name && name->GetNode()->Parent()) name->GetNode()->Parent()->SetActive(false);
}

}  // namespace cb
