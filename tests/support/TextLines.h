#pragma once
// Reading printed text in tests: its lines, and its words as one line however it was wrapped.

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

/// The text's lines, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The text with every run of spaces and line breaks as one space: what a reader reads.
inline std::string Flowed(const std::string& text) {
    std::istringstream words(text);
    std::string flowed;
    for (std::string word; words >> word;) {
        flowed += (flowed.empty() ? "" : " ") + word;
    }
    return flowed;
}

} // namespace test_support
