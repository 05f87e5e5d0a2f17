// Opens web pages and mail drafts with the desktop's handler. The address is handed to the program
// as one argument, with no shell in between, and only http, https and mailto addresses go out.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class AddressOpener {
public:
    static constexpr std::string_view kDefaultProgram = "xdg-open";

    // Starts the program and returns at once; false (and a warning) when the address is refused or
    // the program cannot be started.
    static bool Open(std::string_view address);

    // A mailto: address with the subject and body percent-encoded.
    static std::string MailDraft(std::string_view to, std::string_view subject, std::string_view body);

    static bool IsAllowedAddress(std::string_view address);

    // The driver and tests replace the program by one that records its argument.
    static void SetProgram(std::string program);
};

}  // namespace engine
