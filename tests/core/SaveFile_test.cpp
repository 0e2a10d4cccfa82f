/*
 * Tests SaveFile on real files in a temporary folder: round trips, the exact bytes written, the
 * stream variants it accepts, the damage it refuses, and what is left on disk when a save fails.
 * Save and MoveAside return nothing on success and an error otherwise, while Load returns a status
 * with a record or an error text. The byte tests find a name in the stream and count fixed offsets
 * from it, so they depend on the member order and the type table staying as they are. Many tests
 * end by listing the folder, which shows up stray temporaries.
 */
#include "DamagedFiles.h"
#include "GameStreams.h"
#include "SampleRecords.h"
#include "UnreadableFiles.h"
#include "tests/support/TempFolder.h"

#include "core/SaveFile.h"
#include "engine/nrbf/nrbf_reader.h"
#include "engine/nrbf/nrbf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, which must stay declared above it because members are initialised in
    // declaration order.
    std::filesystem::path file = folder.Path() / "datafiles.dat";
};

// --- Round trips -------------------------------------------------------------------------------

class SaveRoundTrip : public SaveFileTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SaveRoundTrip, LoadGivesBackEveryField) {
    const gameDataSerialize& saved = GetParam().record;
    ASSERT_EQ(SaveFile::Save(file, saved), std::nullopt);
    const LoadResult loaded = SaveFile::Load(file);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
    EXPECT_EQ(*loaded.record, saved);
    // The temporary used for saving must be gone once the save has succeeded.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"datafiles.dat"});
}

INSTANTIATE_TEST_SUITE_P(Records, SaveRoundTrip, ::testing::ValuesIn(SampleRecords()),
                         [](const auto& info) { return info.param.label; });

TEST_F(SaveFileTest, SaveReplacesTheWholeOldRecord) {
    gameDataSerialize longer = gameDataSerialize::FirstRunDefaults();
    // The first file is far longer than the second, so an overwrite in place without truncation
    // would leave a tail behind.
    longer.strLanguage = std::string(500, 'x');
    ASSERT_EQ(SaveFile::Save(file, longer), std::nullopt);
    const gameDataSerialize shorter = SampleRecord();
    ASSERT_EQ(SaveFile::Save(file, shorter), std::nullopt);
    EXPECT_EQ(SaveFile::Load(file).record, shorter);
}

TEST_F(SaveFileTest, MissingFileIsNotAnError) {
    const LoadResult loaded = SaveFile::Load(file);
    // Having no file is a status of its own, with neither a record nor an error text, so a first
    // run can be told from a failure.
    EXPECT_EQ(loaded.status, LoadStatus::Missing);
    EXPECT_EQ(loaded.record, std::nullopt);
    EXPECT_EQ(loaded.error, "");
}

// --- The bytes on disk -------------------------------------------------------------------------

std::size_t Find(const std::vector<std::uint8_t>& bytes, std::string_view text, std::size_t from) {
    // from must not be past the end of bytes. The result counts from the start of bytes, not from
    // there.
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                text.begin(), text.end());
    return it == bytes.end() ? std::string_view::npos
                             : static_cast<std::size_t>(it - bytes.begin());
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t at,
                                std::size_t n) {
    // Only the end is clamped, so at must lie within bytes: with 100 bytes, at 95 and n 10, it
    // gives the last 5.
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + n, bytes.size()))};
}

TEST_F(SaveFileTest, StreamLaysOutTheRecordInItsOwnMemberOrder) {
    ASSERT_EQ(SaveFile::Save(file, SampleRecord()), std::nullopt);
    const std::vector<std::uint8_t> bytes = ReadBytes(file);

    // SerializationHeader: root 1, header -1, version 1.0; then the BinaryLibrary record, id 2.
    EXPECT_EQ(Slice(bytes, 0, 22),
              (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                         0, 0, 0, 0, 0, 0,    12,   2,    0,    0, 0}));
    // Not the store's field order (which has intCategory second and boolCapsOn last).
    constexpr std::array<std::string_view, 9> kRecordOrder{
        "boolFirstTime", "intLevels",  "strLanguage", "boolHint",     "floatSpeed",
        "intCategory",   "boolCapsOn", "boolSounds",  "boolNarration"};
    // \x11 is 17, the length prefix of the class name, so the match starts at the prefix and not
    // at the text.
    const std::size_t classAt = Find(bytes, "\x11gameDataSerialize", 0);
    ASSERT_NE(classAt, std::string_view::npos);
    // Just before the name stand the record type, 5, and the class's object id, 1, as four bytes
    // with the low byte first.
    EXPECT_EQ(Slice(bytes, classAt - 5, 5), (std::vector<std::uint8_t>{5, 1, 0, 0, 0}));
    // Skips the prefix byte and the 17 letters; the member count, 9, follows.
    std::size_t at = classAt + 18;
    EXPECT_EQ(Slice(bytes, at, 4), (std::vector<std::uint8_t>{9, 0, 0, 0}));
    at += 4;
    for (std::string_view name : kRecordOrder) {
        // at stands on the name's length byte, and the name must begin right behind it, so a gap
        // or a changed order fails at the first wrong name.
        ASSERT_EQ(bytes.at(at), name.size()) << name;
        ASSERT_EQ(Find(bytes, name, at), at + 1) << name;
        at += 1 + name.size();
    }
    // Binary types (String only for strLanguage), then the primitive types, then library 2.
    EXPECT_EQ(Slice(bytes, at, 21), (std::vector<std::uint8_t>{0, 0,  1, 0, 0, 0, 0, 0, 0, 1, 8,
                                                               1, 11, 8, 1, 1, 1, 2, 0, 0, 0}));
    // Nine binary types, eight primitive types (the string has none) and a four-byte library id
    // make 21.
    at += 21;
    // The values: true, 5, BinaryObjectString id 3 "german", false, 0.8f, 3, false, true, false.
    const std::vector<std::uint8_t> values{1,    5,    0,   0,   0,   6,   3,   0, 0,    0,
                                           6,    'g',  'e', 'r', 'm', 'a', 'n', 0, 0xCD, 0xCC,
                                           0x4C, 0x3F, 3,   0,   0,   0,   0,   1, 0,    11};
    // Asks for one byte more than expected, so anything after the closing 11, the end-of-message
    // record, would make the slices differ.
    EXPECT_EQ(Slice(bytes, at, values.size() + 1), values);
}

TEST_F(SaveFileTest, NullLanguageIsWrittenAsObjectNull) {
    gameDataSerialize record = SampleRecord();
    record.strLanguage.reset();
    ASSERT_EQ(SaveFile::Save(file, record), std::nullopt);
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // Skips the 13 letters of the last member name and the 21 bytes of type table and library id,
    // which leads to the first value.
    const std::size_t hint = Find(bytes, "boolNarration", 0) + 13 + 21;
    // The null language is the single byte 10, with no id or length; the 0 behind it is already
    // boolHint.
    EXPECT_EQ(Slice(bytes, hint, 7), (std::vector<std::uint8_t>{1, 5, 0, 0, 0, 10, 0}));
}

// A text's byte count goes in 7-bit groups, low group first, each but the last with its top bit
// set; the lengths either side of one and two groups are where a writer slips.
struct PrefixCase {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

// GoogleTest finds this overload by argument type; without one it would print the raw bytes of the
// struct.
void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.length << " bytes";
}

class LanguageLengthPrefix : public SaveFileTest,
                             public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(LanguageLengthPrefix, IsWrittenInSevenBitGroupsAndReadBack) {
    gameDataSerialize record = SampleRecord();
    record.strLanguage = std::string(GetParam().length, 'q');
    ASSERT_EQ(SaveFile::Save(file, record), std::nullopt);
    const std::vector<std::uint8_t> bytes = ReadBytes(file);

    // The values open with boolFirstTime and intLevels; then the BinaryObjectString, id 3.
    const std::size_t text = Find(bytes, "boolNarration", 0) + 13 + 21 + 5;
    // Record type 6 and object id 3 come before the length. The last 5 in the offset above skips
    // one byte of boolFirstTime and four of intLevels.
    std::vector<std::uint8_t> expected{6, 3, 0, 0, 0};
    expected.insert(expected.end(), GetParam().prefix.begin(), GetParam().prefix.end());
    EXPECT_EQ(Slice(bytes, text, expected.size()), expected);
    // After the text come boolHint (1), floatSpeed (4), intCategory (4), three flags (3) and the
    // end record (1), 13 bytes in all.
    EXPECT_EQ(bytes.size(), text + expected.size() + GetParam().length + 13);

    const LoadResult loaded = SaveFile::Load(file);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
    EXPECT_EQ(*loaded.record, record);
}

// 129 is 1 + 1 * 128, so its low group 1 gets the top bit, 0x81, and 0x01 follows. 16385 is 1 + 0
// * 128 + 1 * 16384, which gives 0x81, 0x80, 0x01.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LanguageLengthPrefix,
    ::testing::Values(PrefixCase{0, {0x00}}, PrefixCase{1, {0x01}}, PrefixCase{127, {0x7F}},
                      PrefixCase{128, {0x80, 0x01}}, PrefixCase{129, {0x81, 0x01}},
                      PrefixCase{16383, {0xFF, 0x7F}}, PrefixCase{16384, {0x80, 0x80, 0x01}},
                      PrefixCase{16385, {0x81, 0x80, 0x01}}),
    [](const auto& info) { return "Bytes" + std::to_string(info.param.length); });

// --- Streams the .NET formatter may write ------------------------------------------------------

struct AcceptedCase {
    std::string label;
    StreamDef def;
    // Most variants change only the way the same record is laid out, so only the null language
    // case sets its own.
    gameDataSerialize expected = SampleRecord();
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.label;
}

std::vector<AcceptedCase> AcceptedStreams() {
    std::vector<AcceptedCase> cases;
    cases.push_back({"AsTheFormatterWritesIt", {}});
    {
        StreamDef d;
        // The ids are changed in pairs, since the header's root must still name the class record
        // and the class must still name its library.
        d.rootId = d.classId = 7;
        d.libraryId = d.classLibraryId = 40;
        d.members[2] = StringMember("strLanguage", 99, "german");
        cases.push_back({"OtherObjectAndLibraryIds", d});
    }
    {
        StreamDef d;
        // 300 characters need a length prefix of two groups.
        d.libraryName = std::string(300, 'L');
        cases.push_back({"LongLibraryName", d});
    }
    {
        StreamDef d;
        // Values move together with their names, so the reader has to assign them by name and not
        // by position.
        std::reverse(d.members.begin(), d.members.end());
        cases.push_back({"MembersInAnotherOrder", d});
    }
    {
        StreamDef d;
        // The class refers to object 3 before that string has appeared in the stream, so the
        // reference can be resolved only after reading on.
        d.members[2] = ReferenceMember("strLanguage", 3);
        d.afterClass = [](StreamBuilder& b) {
            b.U8(nrbf_code::kBinaryObjectString).I32(3).Str("german");
        };
        cases.push_back({"LanguageAsReferenceToALaterString", d});
    }
    {
        StreamDef d;
        d.members[2] = NullMember("strLanguage");
        gameDataSerialize r = SampleRecord();
        r.strLanguage.reset();
        cases.push_back({"NullLanguage", d, r});
    }
    {
        StreamDef d;
        // A library that nothing refers to has to be passed over.
        d.afterClass = [](StreamBuilder& b) { b.Library(5, "an unused library"); };
        cases.push_back({"AnotherLibraryRecord", d});
    }
    return cases;
}

class AcceptedStream : public SaveFileTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedStream, ReadsTheRecord) {
    WriteBytes(file, Build(GetParam().def));
    const LoadResult loaded = SaveFile::Load(file);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
    EXPECT_EQ(*loaded.record, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Variants, AcceptedStream, ::testing::ValuesIn(AcceptedStreams()),
                         [](const auto& info) { return info.param.label; });

// --- Damaged files -----------------------------------------------------------------------------

class DamagedFile : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsRefusedAndLeftAsItWas) {
    WriteBytes(file, GetParam().bytes);
    const LoadResult loaded = SaveFile::Load(file);
    EXPECT_EQ(loaded.status, LoadStatus::Damaged);
    EXPECT_EQ(loaded.record, std::nullopt);
    EXPECT_NE(loaded.error, "");
    // Load only reports the damage; moving the file away is the separate MoveAside call.
    EXPECT_EQ(ReadBytes(file), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.label; });

TEST(DamagedStream, EveryTruncationIsRefused) {
    // Two layouts are cut: one with the language inside the class record and one with it in a
    // later record, which adds places where a cut leaves a reference without its string.
    for (const StreamDef& def : {StreamDef{}, With([](StreamDef& d) {
                                     d.members[2] = ReferenceMember("strLanguage", 3);
                                     d.afterClass = [](StreamBuilder& b) {
                                         b.U8(6).I32(3).Str("german");
                                     };
                                 })}) {
        const std::vector<std::uint8_t> whole = Build(def);
        // The whole stream must read first, or the refusals below would prove nothing about the
        // cuts.
        ASSERT_TRUE(engine::nrbf::Read(whole));
        // Runs from no bytes at all to everything but the last byte.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            EXPECT_FALSE(engine::nrbf::Read(std::span(whole).first(n))) << "cut at " << n;
        }
    }
}

// --- Failed and interrupted saves --------------------------------------------------------------

// Caps the size of any file this process writes, as a full disk would, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // so the write fails instead of killing us
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the old limit a second time, possibly while another scope still relies
    // on its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(SaveFileTest, WriteCutShortLeavesTheOldFileLoadable) {
    const gameDataSerialize old = SampleRecord();
    ASSERT_EQ(SaveFile::Save(file, old), std::nullopt);
    const std::vector<std::uint8_t> oldBytes = ReadBytes(file);
    gameDataSerialize next = gameDataSerialize::FirstRunDefaults();
    next.intLevels = 9;
    {
        // The stream is longer than 40 bytes, so the write breaks off partway. The inner scope
        // lifts the limit before the files are checked and saved again.
        FileSizeLimit limit(40);
        EXPECT_NE(SaveFile::Save(file, next), std::nullopt);
    }
    EXPECT_EQ(ReadBytes(file), oldBytes);
    EXPECT_EQ(SaveFile::Load(file).record, old);
    // The half-written temporary must be removed by the failed save itself.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"datafiles.dat"});

    // The same record saves normally once there is room, so the failure leaves nothing that blocks
    // later saves.
    ASSERT_EQ(SaveFile::Save(file, next), std::nullopt);
    EXPECT_EQ(SaveFile::Load(file).record, next);
}

TEST_F(SaveFileTest, TemporaryFileLeftByACrashIsIgnored) {
    const gameDataSerialize old = SampleRecord();
    ASSERT_EQ(SaveFile::Save(file, old), std::nullopt);
    const std::vector<std::uint8_t> bytes = Build({});
    // The first 50 bytes of a good stream, as a process that stopped in mid-write would leave them
    // under a temporary name.
    WriteBytes(folder.Path() / "datafiles.dat.tmp-A1b2C3",
               std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 50));
    EXPECT_EQ(SaveFile::Load(file).record, old);
    // A leftover from an earlier run must not get in the way of a new save.
    EXPECT_EQ(SaveFile::Save(file, gameDataSerialize::FirstRunDefaults()), std::nullopt);
    EXPECT_EQ(SaveFile::Load(file).record, gameDataSerialize::FirstRunDefaults());
}

TEST_F(SaveFileTest, SaveWhereNoFileCanBeMadeFailsAndLeavesNothing) {
    // The parent folder does not exist, and the listing below shows that the save did not create
    // it.
    EXPECT_NE(SaveFile::Save(folder.Path() / "missing" / "datafiles.dat", SampleRecord()),
              std::nullopt);
    std::filesystem::create_directory(file); // a folder where the save file should be
    EXPECT_NE(SaveFile::Save(file, SampleRecord()), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"datafiles.dat"});
    // Unreadable and not Damaged: the store moves damaged files aside, and this path has to be
    // left alone.
    EXPECT_EQ(SaveFile::Load(file).status, LoadStatus::Unreadable);
}

// --- Files that cannot be opened are kept ------------------------------------------------------

class UnreadableFile : public SaveFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsReportedAndNeverReplaced) {
    REFUSE_AS_AN_ORDINARY_USER(GetParam());
    GetParam().make(file);
    const std::string before = Describe(file);
    const LoadResult loaded = SaveFile::Load(file);
    EXPECT_EQ(loaded.status, LoadStatus::Unreadable);
    EXPECT_EQ(loaded.record, std::nullopt);
    EXPECT_NE(loaded.error.find(file.string()), std::string::npos) << loaded.error;
    // Renaming over a file needs rights on the folder, not on the file, so a save has to check for
    // itself that it is not replacing something it could not read.
    EXPECT_NE(SaveFile::Save(file, gameDataSerialize::FirstRunDefaults()), std::nullopt);
    EXPECT_EQ(Describe(file), before);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"datafiles.dat"});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile, ::testing::ValuesIn(UnreadableFiles()),
                         [](const auto& info) { return info.param.label; });

// --- Damaged files moved aside, leftovers removed ----------------------------------------------

TEST_F(SaveFileTest, MovingAsideKeepsOnlyTheLatestDamagedFile) {
    const std::vector<std::uint8_t> first{'f', 'i', 'r', 's', 't'};
    const std::vector<std::uint8_t> second{'s', 'e', 'c', 'o', 'n', 'd'};
    WriteBytes(file, first);
    ASSERT_EQ(SaveFile::MoveAside(file), std::nullopt);
    WriteBytes(file, second);
    // The second move has to replace the earlier ".bad" file instead of failing on it.
    ASSERT_EQ(SaveFile::MoveAside(file), std::nullopt);
    EXPECT_EQ(SaveFile::AsidePath(file), folder.Path() / "datafiles.dat.bad");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"datafiles.dat.bad"});
    EXPECT_EQ(ReadBytes(SaveFile::AsidePath(file)), second);
    EXPECT_NE(SaveFile::MoveAside(file), std::nullopt) << "nothing left to move";
}

TEST_F(SaveFileTest, OnlyTheSavesOwnLeftoverTemporariesAreRemoved) {
    ASSERT_EQ(SaveFile::Save(file, SampleRecord()), std::nullopt);
    // A leftover is the save's file name, then ".tmp-" and exactly six letters or digits.
    const std::vector<std::string> leftovers{"datafiles.dat.tmp-A1b2C3", "datafiles.dat.tmp-zzzzzz",
                                             "datafiles.dat.tmp-000000"};
    // Near misses that must stay: five, seven or no characters after the dash, a character that is
    // neither letter nor digit, and another file name in front.
    const std::vector<std::string> others{
        "datafiles.dat.bad",         "datafiles.dat.tmp-A1b2C",
        "datafiles.dat.tmp-A1b2C34", "datafiles.dat.tmp-A1b-C3",
        "other.dat.tmp-A1b2C3",      "datafiles.dat.tmp-",
        "xdatafiles.dat.tmp-A1b2C3", "notes.txt",
    };
    for (const std::string& name : leftovers) {
        folder.Write(name, "half a save");
    }
    for (const std::string& name : others) {
        folder.Write(name, "not ours");
    }
    // "Folder" and "Linked" are six letters each, so these names match the pattern and only their
    // kind keeps them from being removed.
    std::filesystem::create_directory(folder.Path() / "datafiles.dat.tmp-Folder");
    // The link leads to a regular file, so a check that followed links would wrongly take it for a
    // leftover.
    std::filesystem::create_symlink("notes.txt", folder.Path() / "datafiles.dat.tmp-Linked");

    std::vector<std::filesystem::path> removed = SaveFile::RemoveLeftoverTemporaries(file);
    // Directory listings come in no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(removed.begin(), removed.end());
    std::vector<std::filesystem::path> expected;
    for (const std::string& name : leftovers) {
        expected.push_back(folder.Path() / name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    std::vector<std::string> kept = others;
    kept.insert(kept.end(),
                {"datafiles.dat", "datafiles.dat.tmp-Folder", "datafiles.dat.tmp-Linked"});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folder.Entries(), kept);
    EXPECT_EQ(SaveFile::Load(file).record, SampleRecord());
}

} // namespace
