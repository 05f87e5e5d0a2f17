// Moving this device to the account that a platform login belongs to: asked once, then the old
// account's queued records are uploaded, the new login is asked for, and only when the server
// grants it is it kept, from which moment nothing more is uploaded (the cached records are the
// old account's). The game then tells the player and quits; the next start plays the new account.
// A refused switch leaves the device on its old login. Static and detached: it runs on after the
// account screen has closed.
#pragma once
#include <string>

#include "engine/tasks/task.h"

namespace cb {

class AccountSwitch {
public:
    static constexpr float kToastSeconds = 0.1f;
    static constexpr std::string_view kConfirmFallback =
        "계정을 전환하면 게임이 재시작됩니다.\n계속하시겠습니까?";
    static constexpr std::string_view kRestartFallback = "계정 전환이 완료되었습니다.\n게임을 재시작합니다.";
    static constexpr std::string_view kConfirmTextFallback = "확인";
    static constexpr std::string_view kCancelTextFallback = "취소";

    static engine::Task<> SwitchAccountAsync(std::string platformType, std::string platformData);
    // The question before a switch: true when confirmed.
    static engine::Task<bool> ShowAccountSwitchConfirmPopupAsync();
    // Tells the player that the switch is done and quits once they confirm.
    static engine::Task<> ShowRestartRequiredPopupAsync();
    static engine::Task<> SwitchToLinkedAccountAsync();
};

}  // namespace cb
