// The HUD's short list of the cards just won. The card screens show a won card face up only for
// the moment before it flies to its slot, and an all-cards win or an advert pick turns cards over
// as the screen closes; this list names each of them under the HUD once the fight goes on again.
// It holds for a while of game time, which stands still while a card screen is open, so it is
// read in the fight that follows, then fades.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
struct CardSelectedEventData;

class WonCardsFeed : public engine::Component {
public:
    static constexpr float kHoldSeconds = 3;
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::UiGroup> group;
    // One row per line, the icon and the name under the same row node.
    std::vector<engine::Ref<engine::UiImage>> icons;
    std::vector<engine::Ref<engine::UiText>> names;
    FIELDS(group, icons, names)

    // Adds a won card to the list; a list that has faded starts anew.
    void Add(const CardDataSO& card);
    // The cards the list names now, oldest first; empty once it has faded.
    const std::vector<const CardDataSO*>& Shown() const { return _shown; }
    // The line that names a card: "New: {0}" with the card's name.
    static std::string LineText(const CardDataSO& card);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void HandleCardSelected(const CardSelectedEventData& data);
    void Redraw();
    void Clear();

    std::vector<const CardDataSO*> _shown;
    float _left = 0;
    bool _subscribed = false;
};

}  // namespace cb
