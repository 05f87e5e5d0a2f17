// The hero's stat list, opened from the hero screen: the base damage and every bonus the hero
// upgrades give, one row per stat table row, and the hero's cards that the rank has unlocked.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class CardManager;
class CardUnlockStatItem;
class DamageCalculationManager;
class HeroUpgradeManager;
class StatInfoItem;

class HeroStatInfoPanel : public UIBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _statContentParent, _statItemTemplate, _cardContentParent, _cardItemTemplate;
    FIELDS(_backgroundButton, _closeButton, _statContentParent, _statItemTemplate, _cardContentParent,
           _cardItemTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // The text of one stat by its table index.
    std::string ValueOf(int32_t index) const;
    size_t StatRowCount() const { return _statItems.size(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Close();
    void RefreshStats();
    void RefreshCards();
    void ClearRows();

    std::vector<engine::Ref<StatInfoItem>> _statItems;
    std::vector<engine::Ref<CardUnlockStatItem>> _cardItems;
    engine::Ref<HeroUpgradeManager> _heroUpgradeManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    engine::Ref<CardManager> _cardManager;
};

}  // namespace cb
