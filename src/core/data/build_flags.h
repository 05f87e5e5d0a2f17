// Flags fixed in this build that code tests at run time instead of compiling branches away.
#pragma once

namespace cb {

struct PlatformUtil {
    static constexpr bool isDev = false;     // development or live server address
    static constexpr bool isEditor = false;  // no game rule depends on it
    static constexpr bool isAndroid = true;  // no game rule depends on it
};

struct GameUtil {
    static constexpr bool IsQuillmarsh = true;  // read by enemy and snake damage handling
};

}  // namespace cb
