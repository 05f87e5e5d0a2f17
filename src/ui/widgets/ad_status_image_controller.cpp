/*
 * Picks one of two icons from the membership and Ark state and sets it on the target image. Start
 * loads both sprites a frame later, and until that has run through, updates do nothing. After that
 * the icon is refreshed by the two membership events, by each enabling and by SetArkContext; a
 * change in the Ark state alone raises no refresh here.
 */
#include "ui/widgets/ad_status_image_controller.h"

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/features/ark_mode.h"
#include "core/features/membership_benefits.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(AdStatusImageController, "_targetImage");

void AdStatusImageController::Awake() {
    if (!_targetImage)
        _targetImage = engine::Ref<engine::UiImage>(GetNode()->GetComponent<engine::UiImage>());
}

engine::Task<> AdStatusImageController::InitializeAsync() {
    co_await engine::NextFrame();
    // Without these managers the component stays uninitialized, and since only Start runs this,
    // later updates keep returning early.
    if (!Managers::FindAs<MembershipBenefits>() || !Managers::Find<ResourceManager>()) co_return;
    _adRemovedSprite = ResourceUtility::LoadSprite(kAdRemovedSprite);
    _adActiveSprite = ResourceUtility::LoadSprite(kAdActiveSprite);
    if (!_adRemovedSprite) engine::Log::Warn("advert icon missing: {}", kAdRemovedSprite);
    if (!_adActiveSprite) engine::Log::Warn("advert icon missing: {}", kAdActiveSprite);
    _isInitialized = true;
    UpdateAdSprite();
}

void AdStatusImageController::OnEnable() {
    if (!_subscribed) {
        EventManager::Subscribe(GameEventType::MembershipActivated, this,
                                &AdStatusImageController::UpdateAdSprite);
        EventManager::Subscribe(GameEventType::MembershipExpired, this,
                                &AdStatusImageController::UpdateAdSprite);
        _subscribed = true;
    }
    // Events raised while disabled were missed, so the icon is brought up to date here; before
    // loading ends, InitializeAsync does the first update.
    if (_isInitialized) UpdateAdSprite();
}

void AdStatusImageController::OnDisable() {
    if (!_subscribed) return;
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &AdStatusImageController::UpdateAdSprite);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &AdStatusImageController::UpdateAdSprite);
    _subscribed = false;
}

void AdStatusImageController::SetArkContext(bool arkContext) {
    _forceArkContext = arkContext;
    if (_isInitialized) UpdateAdSprite();
}

bool AdStatusImageController::InArkContext() const {
    if (_forceArkContext) return true;
    auto* ark = Managers::FindAs<ArkMode>();
    return ark && ark->IsArkBattleSelected();
}

void AdStatusImageController::UpdateAdSprite() {
    auto membership = Managers::FindAs<MembershipBenefits>();
    if (!_isInitialized || !_targetImage || !membership) return;
    bool removed = membership->HasAdRemoval();
    // Membership counts everywhere, the Ark pass only in the Ark context: with no membership
    // removal but an active Ark pass, the icon shows removed in an Ark battle and active outside
    // it.
    if (!removed && InArkContext()) {
        // Looked up again and checked, because _forceArkContext lets InArkContext return true with
        // no ArkMode present.
        auto* ark = Managers::FindAs<ArkMode>();
        removed = ark && ark->IsArkAdRemovalActive();
    }
    const std::optional<Sprite>& sprite = removed ? _adRemovedSprite : _adActiveSprite;
    if (sprite) _targetImage->SetSprite(sprite->path);
}

}  // namespace cb
