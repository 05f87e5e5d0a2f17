#include "ui/popups/boss_notification_ui.h"

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(BossNotificationUI);

namespace {
constexpr double kMsPerSecond = 1000;
}

void BossNotificationUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::UI;
    uiOptions.isDestroyOnHide = true;
}

engine::Task<> BossNotificationUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    // Behind the battle's own screens of its layer.
    GetNode()->SetAsFirstSibling();
    AudioUtils::RequestPlaySFX("BossNoti");
    co_await engine::DelayMs(static_cast<int>(autoHideTime * kMsPerSecond), DestroyToken());
    if (!IsOpenAndActive()) co_return;
    // Hidden as the screen it is, so that a notice of its own kind closes the same way.
    if (auto ui = UIManager::Find(); ui && ui->OpenScreen(typeid(*this)) == this) ui->Hide(this);
}

}  // namespace cb
