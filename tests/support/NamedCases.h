#pragma once
// Table-driven tests print each case by its name in gtest's output. A test file brings this in
// with `using test_support::PrintTo;` in the namespace of its case types, where gtest looks.

#include <ostream>

namespace test_support {

/// Prints a case that has a name as that name.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace test_support
