#pragma once
// Table-driven tests print each case by its name in gtest's output. A test file brings this in
// with `using test_support::PrintTo;` in the namespace of its case types, where gtest looks.
// Each INSTANTIATE_TEST_SUITE_P names its cases too (CaseName, BodyCaseName or a generator of
// its own): gtest's name of a case is its CTest name, the same in every build.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace test_support {

/// Prints a case that has a name as that name.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

/// Names each case of a table by the row's own name.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

/// Names each case of a body number (1 to 12) after the body, in English.
inline std::string BodyCaseName(const ::testing::TestParamInfo<int>& info) {
    static constexpr std::array<std::string_view, 12> kNames{
        "Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
        "Saturn", "Uranus",  "Neptune", "Pluto", "Moon", "Comet"};
    const int index = info.param - 1;
    if (index < 0 || index >= static_cast<int>(kNames.size())) {
        return "NotABody" + std::to_string(info.index);
    }
    return std::string(kNames[static_cast<std::size_t>(index)]);
}

} // namespace test_support
