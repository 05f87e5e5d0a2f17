/*
 * Turns the compiler's encoded type names into readable ones through the C++ ABI's demangler, and
 * can cut the result down to its last part.
 */
#include "engine/object/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string ReadableTypeName(const char* typeInfoName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeInfoName, nullptr, nullptr, &status);
    // A name that cannot be demangled is returned as it came.
    std::string name = status == 0 && demangled ? demangled : typeInfoName;
    std::free(demangled);
    return name;
}

std::string ShortTypeName(const char* typeInfoName) {
    std::string name = ReadableTypeName(typeInfoName);
    // The last "::" outside a template's arguments, which keep their namespaces.
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    // "engine::Ref<cb::Card>" gives start 8 and so "Ref<cb::Card>"; a name without "::" stays
    // whole.
    return name.substr(start);
}

}  // namespace engine
