#include "battle/units/screens/center_rules_notice_ui.h"

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(CenterRulesNoticeUI);

void CenterRulesNoticeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::UI;
    uiOptions.isDestroyOnHide = true;
}

// Game time: a card offer or the pause holds it with the battle.
engine::Task<> CenterRulesNoticeUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    // Behind the battle's own screens of its layer.
    GetNode()->SetAsFirstSibling();
    co_await engine::Delay(holdSeconds, DestroyToken());
    if (!IsOpenAndActive()) co_return;
    if (auto ui = UIManager::Find(); ui && ui->OpenScreen(typeid(*this)) == this) ui->Hide(this);
}

}  // namespace cb
