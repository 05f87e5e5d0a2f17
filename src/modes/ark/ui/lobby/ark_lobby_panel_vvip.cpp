// The Ark lobby's VVIP package: the button shows while the player's adverts are not removed (by a
// membership or the Ark's own removal), and the offer opens by itself once a server day.
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "modes/ark/ui/shop/ark_vvip_package_popup_ui.h"
#include "shop/membership/membership_manager.h"

namespace cb {

namespace {

bool AdvertsRemoved(MembershipManager& membership) {
    return membership.HasAdRemoval() || membership.IsArkAdRemovalActive();
}

}  // namespace

void ArkLobbyPanel::UpdateVvipIcon() {
    auto membership = Managers::Find<MembershipManager>();
    const bool shown = !membership || !AdvertsRemoved(*membership);
    if (_arkVvipPackageIcon) _arkVvipPackageIcon->SetActive(shown);
    if (_arkVvipPackageButton) _arkVvipPackageButton->GetNode()->SetActive(shown);
}

void ArkLobbyPanel::OnMembershipStatusChanged() { UpdateVvipIcon(); }

void ArkLobbyPanel::CheckAndShowArkVvipPackagePopup() {
    auto membership = Managers::Find<MembershipManager>();
    auto clock = Managers::Find<ServerTimeManager>();
    if (!membership || AdvertsRemoved(*membership) || !clock || !clock->IsServerTimeSynced()) return;
    const std::string today = clock->NowUnscaled().Format("yyyy-MM-dd").value_or("");
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (today.empty() || !store || store->GetString(kVvipPopupDateKey) == today) return;
    store->SetString(kVvipPopupDateKey, today);
    store->Flush();
    ArkVvipPackagePopupHelper::Open();
}

}  // namespace cb
