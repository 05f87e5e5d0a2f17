// Swaps an advert icon for its "adverts removed" form while the player's membership removes
// adverts, or, inside the Ark mode, while that mode's own pass does.
#pragma once
#include <optional>

#include "core/assets/sprite.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class UiImage;
}

namespace cb {

class AdStatusImageController : public engine::Component {
public:
    static constexpr std::string_view kAdRemovedSprite = "Sprites/Ad/icon_ad";
    static constexpr std::string_view kAdActiveSprite = "Sprites/Ad/icon_ad1";

    engine::Ref<engine::UiImage> _targetImage;
    bool _forceArkContext = false;
    FIELDS(_targetImage, _forceArkContext)

    void SetArkContext(bool arkContext);
    void UpdateAdSprite();
    bool IsInitialized() const { return _isInitialized; }

private:
    void Awake() override;
    void Start() override { InitializeAsync().Forget(); }
    void OnEnable() override;
    void OnDisable() override;
    engine::Task<> InitializeAsync();
    bool InArkContext() const;

    std::optional<Sprite> _adRemovedSprite;
    std::optional<Sprite> _adActiveSprite;
    bool _isInitialized = false;
    bool _subscribed = false;
};

}  // namespace cb
