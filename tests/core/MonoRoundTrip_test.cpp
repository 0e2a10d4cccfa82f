// Our writer against the .NET binary formatter (Mono's), and the formatter's files against our
// reader, with every field compared both ways.

#include "Run.h"
#include "SampleRecords.h"
#include "tests/support/TempFolder.h"

#include "core/SaveFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A full library name for the formatter to stamp in place of "-", its own assembly's name. Our
// reader has to accept the record under either.
constexpr std::string_view kUnityLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class MonoFormatter : public ::testing::TestWithParam<SampleCase> {
protected:
    void SetUp() override {
        // A missing Mono fails the test instead of skipping it, so the comparison cannot drop out
        // unnoticed. A fatal failure in SetUp also keeps the test body from running.
        if (std::string_view(LO_MONO).empty()) {
            FAIL() << "mono or mcs not found at configure time: install mono-runtime and mono-mcs";
        }
    }

    RunResult Mono(std::vector<std::string> args) {
        // Puts the runtime and the program in front, so {"read", a, b} runs as runtime, program,
        // read, a, b.
        args.insert(args.begin(), {LO_MONO, LO_MONO_PROGRAM});
        return RunCommand(args, folder.Path() / "stderr.txt");
    }

    // The formatter writes the record given as name=value lines; returns the stream it wrote.
    std::filesystem::path MonoWrite(const gameDataSerialize& record, std::string_view library) {
        std::ofstream values(folder.Path() / "in.txt", std::ios::binary);
        for (const GameDataMember& m : kGameDataMembers) {
            values << m.name << '=' << FormatMember(record, m) << '\n';
        }
        // Closing flushes the values to disk before the other process opens the file.
        values.close();
        const std::filesystem::path out = folder.Path() / "mono.dat";
        const RunResult r = Mono(
            {"write", out.string(), std::string(library), (folder.Path() / "in.txt").string()});
        // ASSERT_EQ returns without a value and so cannot be used in a function that returns a
        // path; a failure is recorded and the caller carries on.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return out;
    }

    TempFolder folder;
};

TEST_P(MonoFormatter, ReadsWhatWeWrite) {
    const gameDataSerialize& record = GetParam().record;
    const std::filesystem::path ours = folder.Path() / "datafiles.dat";
    ASSERT_EQ(SaveFile::Save(ours, record), std::nullopt);
    const std::filesystem::path text = folder.Path() / "out.txt";
    const RunResult r = Mono({"read", ours.string(), text.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::ifstream in(text, std::ios::binary);
    gameDataSerialize read;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first '=', so a value may itself contain one.
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        names.push_back(line.substr(0, eq));
        // Fills one member of read by name, so a line whose name or value does not parse stops the
        // test here.
        ASSERT_EQ(ParseMember(read, names.back(), std::string_view(line).substr(eq + 1)),
                  std::nullopt);
    }
    std::vector<std::string> recordOrder;
    for (const GameDataMember& m : kGameDataMembers) {
        recordOrder.emplace_back(m.name);
    }
    // Members are parsed by name, so the record comparison alone would not notice a wrong order in
    // the stream.
    EXPECT_EQ(names, recordOrder);
    EXPECT_EQ(read, record);
}

TEST_P(MonoFormatter, WritesWhatWeRead) {
    for (std::string_view library : {std::string_view("-"), kUnityLibrary}) {
        const LoadResult loaded = SaveFile::Load(MonoWrite(GetParam().record, library));
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << library << ": " << loaded.error;
        EXPECT_EQ(*loaded.record, GetParam().record) << library;
    }
}

TEST_P(MonoFormatter, WritesTheSameBytesAsWe) {
    // The test program's assembly is "LittleOrbit", the library name our writer stamps.
    const std::filesystem::path ours = folder.Path() / "datafiles.dat";
    ASSERT_EQ(SaveFile::Save(ours, GetParam().record), std::nullopt);
    EXPECT_EQ(ReadBytes(MonoWrite(GetParam().record, "-")), ReadBytes(ours));
}

INSTANTIATE_TEST_SUITE_P(Records, MonoFormatter, ::testing::ValuesIn(SampleRecords()),
                         [](const auto& info) { return info.param.label; });

} // namespace
