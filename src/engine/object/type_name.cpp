#include "engine/object/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string ReadableTypeName(const char* typeInfoName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeInfoName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeInfoName;
    std::free(demangled);
    return name;
}

}  // namespace engine
