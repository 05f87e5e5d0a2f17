// A C++ type's name as its source writes it ("cb::CardManager"), from the name that
// std::type_info::name() gives, for messages and debug views.
#pragma once
#include <string>

namespace engine {

std::string ReadableTypeName(const char* typeInfoName);
// The same without its namespaces and enclosing classes ("CardManager").
std::string ShortTypeName(const char* typeInfoName);

}  // namespace engine
