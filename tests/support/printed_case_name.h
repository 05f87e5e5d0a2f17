// The name of a parameterised case, made from how the case prints (its `PrintTo`): each run of
// characters that a test's name may not hold becomes one underscore. A case without a `PrintTo`
// prints as its bytes, pointers among them, so ctest would name it anew on each run and a failure
// would not say which case it was.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace cb::testing {

struct PrintedCaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        for (char c : ::testing::PrintToString(info.param)) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name;
    }
};

}  // namespace cb::testing
