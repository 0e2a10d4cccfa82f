// Japanese names and characters are spoken by Open JTalk with the pitch accent of the readings
// table: tools/cook/check_accents.py speaks each one as the cook does and measures the pitch the
// voice draws mora by mora. Here every reading of the table must come back "ok", and no two
// bodies may sound alike (Mercury and the Comet once did).

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Reading {
    std::string verdict;
    std::string pitches;
    std::string phones;
};

struct Check {
    int status = -1;
    std::map<std::string, Reading> readings; // by the text as shown
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) {
        cells.push_back(cell);
    }
    return cells;
}

// The commands take only paths the build configured; nothing of the tables reaches a shell.
const Check& RunCheck() {
    static const Check check = [] {
        Check made;
        const std::string command = std::string("'") + LO_COOK_PYTHON + "' '" + LO_SOURCE_DIR +
                                    "/tools/cook/check_accents.py' --content '" +
                                    LO_CONTENT_SOURCE_DIR + "' --cache '" + LO_COOK_CACHE + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return made;
        }
        std::string out;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            out += buffer.data();
        }
        const int status = pclose(pipe);
        made.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto cells = SplitTabs(line);
            if (cells.size() == 5) {
                made.readings[cells[1]] = {cells[0], cells[3], cells[4]};
            }
        }
        return made;
    }();
    return check;
}

// One column of every row of a content table ('#' comments, then a header line).
std::vector<std::string> Column(const std::string& table, const std::string& column) {
    std::ifstream in(std::filesystem::path(LO_CONTENT_SOURCE_DIR) / "tables" / table);
    std::vector<std::string> values;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto cells = SplitTabs(line);
        if (header.empty()) {
            header = cells;
            continue;
        }
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            if (header[i] == column) {
                values.push_back(cells[i]);
            }
        }
    }
    return values;
}

} // namespace

TEST(JapaneseAccent, EveryReadingRisesAndFallsWhereItsAccentSays) {
    const auto& check = RunCheck();
    const auto texts = Column("readings.tsv", "text");
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) {
        const auto found = check.readings.find(text);
        ASSERT_NE(found, check.readings.end()) << text << " was not measured";
        EXPECT_EQ(found->second.verdict, "ok")
            << text << ": pitch of each mora " << found->second.pitches;
    }
    EXPECT_EQ(check.status, 0);
}

TEST(JapaneseAccent, NoTwoBodiesSoundAlike) {
    const auto& check = RunCheck();
    std::set<std::string> heard;
    for (const auto& name : Column("names.tsv", "japanese")) {
        const auto found = check.readings.find(name);
        ASSERT_NE(found, check.readings.end()) << name << " was not measured";
        EXPECT_TRUE(heard.insert(found->second.phones).second)
            << name << " sounds like another body: " << found->second.phones;
    }
}
