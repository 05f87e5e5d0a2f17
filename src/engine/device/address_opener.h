// Opens web pages and mail drafts with the desktop's handler. The address is handed to the program
// as one argument, with no shell in between, and only http, https and mailto addresses go out.
#pragma once
#include <string>
#include <string_view>

#include "engine/tasks/task.h"

namespace engine {

class AddressOpener {
public:
    static constexpr std::string_view kDefaultProgram = "xdg-open";

    // Starts the program and returns at once; false (and a warning) when the address is refused or
    // the program cannot be started.
    static bool Open(std::string_view address);

    // Opens as Open does, and waits for the handler's answer: false when Open refuses, or when the
    // handler ends with an error within kAnswerSeconds (nothing on the machine opens such an
    // address); true when it ends well or is still at work by then.
    static Task<bool> OpenAsync(std::string address);
    static constexpr double kAnswerSeconds = 3;

    // A mailto: address with the subject and body percent-encoded.
    static std::string MailDraft(std::string_view to, std::string_view subject, std::string_view body);

    static bool IsAllowedAddress(std::string_view address);

    // The driver and tests replace the program by one that records its argument.
    static void SetProgram(std::string program);
};

}  // namespace engine
