// The showcase box of an event's grand prize: it tells what kind of thing an item is (a hero skin,
// a unit skin, a minion, a relic or any other item) and shows it the way that kind is shown. It
// shows one fixed target with an amount, or cycles through the caller's list with a shrink and a
// grow between targets. A tap opens the detail that suits the target.
#pragma once
#include <memory>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class MinionPreviewRenderer;
class RelicIcon;
class UIHeroSkinDisplay;

CB_ENUM(ETargetItemType, int32_t, Currency = 0, HeroSkin = 1, UnitSkin = 2, Minion = 3, Relic = 4)

class TargetDisplayComponent : public engine::Component {
public:
    engine::Ref<engine::Node> _heroSkinRoot;
    engine::Ref<UIHeroSkinDisplay> _heroSkinDisplay;
    engine::Ref<engine::Node> _unitSkinRoot;
    engine::Ref<engine::UiImage> _unitSkinImage;
    engine::Ref<engine::Node> _minionPreviewRoot;
    engine::Ref<MinionPreviewRenderer> _minionPreviewRenderer;
    engine::Ref<engine::Node> _relicIconRoot;
    engine::Ref<RelicIcon> _relicIcon;
    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Node> _currencyRoot;
    float _cycleInterval = 1.5f;
    float _tweenDuration = 0.2f;
    engine::Ref<engine::Button> _displayButton;
    FIELDS(_heroSkinRoot, _heroSkinDisplay, _unitSkinRoot, _unitSkinImage, _minionPreviewRoot,
           _minionPreviewRenderer, _relicIconRoot, _relicIcon, _itemDisplay, _currencyRoot, _cycleInterval,
           _tweenDuration, _displayButton)

    struct Detected {
        ETargetItemType type = ETargetItemType::Currency;
        int32_t minionId = -1;
    };
    static Detected DetectDisplayType(ECurrencyType type);

    // The list stays the caller's and is read afresh on every step.
    void StartCycle(const std::vector<ECurrencyType>* targets);
    void SetFixed(ECurrencyType type, int amount);
    void StopCycle();
    virtual void ShowItem(ECurrencyType type, int amount);
    virtual void OnDisplayClicked();

    ECurrencyType CurrentType() const { return _currentCurrencyType; }
    int CurrentAmount() const { return _currentAmount; }
    engine::Node* ActiveRoot() const { return _currentActiveRoot.Get(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { StopCycle(); }
    engine::Node* RootOf(ETargetItemType type) const;
    void FillRoot(const Detected& detected, ECurrencyType type, int amount);
    engine::Task<> CycleAsync(engine::CancelToken token);
    engine::Task<> SwapAsync(size_t index, engine::CancelToken token);

    const std::vector<ECurrencyType>* _cycleTargets = nullptr;
    engine::Fresh<std::shared_ptr<engine::CancelSource>> _cycleCts;
    size_t _currentCycleIndex = 0;
    engine::Ref<engine::Node> _currentActiveRoot;
    ECurrencyType _currentCurrencyType = ECurrencyType::None;
    ETargetItemType _currentDisplayType = ETargetItemType::Currency;
    int _currentAmount = 0;
};

}  // namespace cb
