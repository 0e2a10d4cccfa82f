/*
 * Produces labelled byte images of damaged save files for parameterised tests. The structured
 * cases begin with the valid default StreamDef, change one part through With and are serialised by
 * Build, so the rest of the stream stays well formed. Damage that StreamDef cannot express is made
 * by editing finished bytes or by writing the records directly with StreamBuilder.
 */
#pragma once
// A table of files that exist but hold no readable record: truncated, foreign, of the wrong
// class, with lengths beyond the file, members of the wrong type, or records the reader does
// not expect. Each must be refused and change nothing.

#include "GameStreams.h"

#include "core/SaveFile.h"

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

struct DamagedCase {
    std::string label;
    std::vector<std::uint8_t> bytes;
};

// Makes gtest show the label for a failing case; its default would be a dump of the object's raw
// bytes.
inline void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.label;
}

// Starts from a fresh default stream on each call, so a case holds the change it names and nothing
// from its neighbours.
inline StreamDef With(const std::function<void(StreamDef&)>& change) {
    StreamDef d;
    change(d);
    return d;
}

inline std::vector<DamagedCase> DamagedFiles() {
    // Swaps the member at index i and leaves count and order alone. The indices follow
    // SampleMembers: 0 boolFirstTime, 1 intLevels, 2 strLanguage, 3 boolHint, 4 floatSpeed, 8
    // boolNarration. Reordering that list would silently change what these cases damage.
    const auto replaced = [](std::size_t i, MemberDef m) {
        return Build(With([&](StreamDef& d) { d.members[i] = m; }));
    };
    // Keeps strLanguage correctly declared as a string, so only the bytes of its value are at
    // fault.
    const auto language = [&](std::function<void(StreamBuilder&)> value) {
        return replaced(2, {"strLanguage", nrbf_code::kString, 0, std::move(value)});
    };
    std::vector<std::uint8_t> stray = Build({});
    stray.push_back(0);
    std::vector<std::uint8_t> tooLong = Build({});
    // One byte over the limit, with a complete record at the front.
    tooLong.resize(kMaxSaveFileBytes + 1, 0);
    std::vector<std::uint8_t> version = Build({});
    // In the .NET binary format the header is a record byte, two four-byte ids, then the major
    // version. That puts the version's low byte at 1 + 4 + 4 = 9.
    version[9] = 2;
    const std::string pngStart = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const std::string text = "boolFirstTime=true\nintLevels=3\n";

    // Some cases are well-formed streams refused for their meaning. IntLevelsAsDouble writes two
    // zero integers to supply the eight bytes a double needs, and the NaN and infinity cases are
    // properly declared floats. ReferenceToNothing points at id 3, which belonged to the string it
    // replaces.
    return {
        {"Empty", {}},
        {"PictureFile", {pngStart.begin(), pngStart.end()}},
        {"TextFile", {text.begin(), text.end()}},
        {"Zeros", std::vector<std::uint8_t>(300, 0)},
        {"AllOnes", std::vector<std::uint8_t>(64, 0xFF)},
        {"FormatVersion2", version},
        {"WrongClassName", Build(With([](StreamDef& d) { d.className = "gameDataSerialise"; }))},
        {"ClassNameInOtherCase",
         Build(With([](StreamDef& d) { d.className = "GameDataSerialize"; }))},
        {"SystemClassRecord", Build(With([](StreamDef& d) {
             // This record kind carries no library id, and Build leaves it out accordingly, so the
             // kind itself is the only difference.
             d.classRecord = nrbf_code::kSystemClassWithMembersAndTypes;
         }))},
        {"ClassIsNotTheRoot", Build(With([](StreamDef& d) { d.classId = 4; }))},
        {"UndefinedLibrary", Build(With([](StreamDef& d) { d.classLibraryId = 9; }))},
        {"LanguageLengthBeyondTheFile", language([](StreamBuilder& b) {
             // Lengths are stored in groups of seven bits, lowest first: 0xC8 0x01 is 72 + 128 =
             // 200, far more than the bytes that follow.
             b.U8(6).I32(3).Bytes({0xC8, 0x01, 'g', 'e'});
         })},
        {"LanguageLengthOfTwoGigabytes", language([](StreamBuilder& b) {
             // Decodes to 2147483647, the largest 32-bit signed length.
             b.U8(6).I32(3).Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         })},
        {"LengthPrefixOfSixGroups", language([](StreamBuilder& b) {
             // A 32-bit length fits in five groups. The value here would be 0, so the sixth group
             // is the only fault.
             b.U8(6).I32(3).Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0});
         })},
        {"LanguageNotUtf8", language([](StreamBuilder& b) {
             // The length 2 is right, but 0xC3 needs a continuation byte from 0x80 to 0xBF and
             // 0x28 is not one.
             b.U8(6).I32(3).Bytes({2, 0xC3, 0x28});
         })},
        {"HugeMemberCount",
         [] {
             // Written by hand because Build takes the count from the member list. The stream ends
             // right after the count.
             StreamBuilder b;
             b.Header().Library(2, "lib").U8(5).I32(1).Str("gameDataSerialize").I32(1'000'000'000);
             return b.bytes;
         }()},
        {"NegativeMemberCount",
         [] {
             StreamBuilder b;
             b.Header().Library(2, "lib").U8(5).I32(1).Str("gameDataSerialize").I32(-1);
             return b.bytes;
         }()},
        {"IntLevelsAsSingle", replaced(1, SingleMember("intLevels", 5.0F))},
        {"FloatSpeedAsInt32", replaced(4, IntMember("floatSpeed", 0))},
        {"BoolHintAsInt32", replaced(3, IntMember("boolHint", 1))},
        {"LanguageAsPrimitive", replaced(2, IntMember("strLanguage", 3))},
        {"IntLevelsAsString", replaced(1, StringMember("intLevels", 3, "5"))},
        {"IntLevelsAsDouble", replaced(1, {"intLevels", nrbf_code::kPrimitive, nrbf_code::kDouble,
                                           [](StreamBuilder& b) { b.I32(0).I32(0); }})},
        {"BooleanByteTwo", replaced(0, {"boolFirstTime", nrbf_code::kPrimitive, nrbf_code::kBoolean,
                                        [](StreamBuilder& b) { b.U8(2); }})},
        {"NotANumberSpeed",
         replaced(4, SingleMember("floatSpeed", std::numeric_limits<float>::quiet_NaN()))},
        {"InfiniteSpeed",
         replaced(4, SingleMember("floatSpeed", std::numeric_limits<float>::infinity()))},
        {"MemberMissing", Build(With([](StreamDef& d) { d.members.pop_back(); }))},
        {"MemberRenamed", replaced(8, BoolMember("boolNarrator", false))},
        {"ExtraMember",
         Build(With([](StreamDef& d) { d.members.push_back(BoolMember("boolMusic", true)); }))},
        {"MemberTwice", replaced(8, BoolMember("boolSounds", false))},
        {"LanguageRecordOfAnotherKind",
         language([](StreamBuilder& b) { b.U8(8).U8(nrbf_code::kInt32).I32(3); })},
        {"ReferenceToNothing", replaced(2, ReferenceMember("strLanguage", 3))},
        {"ReferenceToTheClassItself", replaced(2, ReferenceMember("strLanguage", 1))},
        {"StringNobodyRefersTo", Build(With([](StreamDef& d) {
             // A complete string record with an unused id, placed between the values and
             // MessageEnd.
             d.afterClass = [](StreamBuilder& b) { b.U8(6).I32(8).Str("stray"); };
         }))},
        {"ObjectIdUsedTwice", replaced(2, StringMember("strLanguage", 1, "german"))},
        {"SecondClassObject", Build(With([](StreamDef& d) {
             d.afterClass = [](StreamBuilder& b) { b.U8(5).I32(4).Str("x").I32(0).I32(2); };
         }))},
        {"ArrayRecord", Build(With([](StreamDef& d) {
             // A complete array of one Int32, so the record kind is what must be refused.
             d.afterClass = [](StreamBuilder& b) {
                 b.U8(15).I32(4).I32(1).U8(nrbf_code::kInt32).I32(0);
             };
         }))},
        {"NoMessageEnd", Build(With([](StreamDef& d) { d.end = false; }))},
        {"BytesAfterMessageEnd", stray},
        {"LongerThanAnySaveFile", tooLong},
    };
}
