#include "modes/guild/ui/guild_quest_reward_panel.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildQuestRewardPanel);

void GuildQuestRewardPanel::Awake() {
    GuildUtils::BindButton(_backdropButton, [this] { Hide(); });
    Hide();
}

void GuildQuestRewardPanel::Show(const engine::RectTransform* anchor, ECurrencyType type1, int32_t amount1,
                                 ECurrencyType type2, int32_t amount2) {
    if (!anchor) return;
    SetupOrHide(_rewardSlot1.Get(), type1, amount1);
    SetupOrHide(_rewardSlot2.Get(), type2, amount2);
    GetNode()->SetActive(true);
    GetNode()->SetAsLastSibling();
    // The bubble stands under the anchor's centre, in the coordinates of the panel it sits in; the
    // canvas is the world, so no camera stands between them.
    engine::Node* bubble = _bubble ? _bubble->GetNode() : nullptr;
    engine::Node* parent = bubble ? bubble->Parent() : nullptr;
    if (!parent) return;
    const engine::Vec2 centre = anchor->WorldRect().Center();
    _bubble->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _bubble->SetAnchoredPosition(parent->InverseTransformPoint(centre) + engine::Vec2{0, -BubbleDrop});
}

void GuildQuestRewardPanel::Hide() { GetNode()->SetActive(false); }

}  // namespace cb
