#pragma once
// Hand-built save streams: the record as the .NET formatter lays it out, with every part open to
// change, for the variants a reader must accept and the damage it must refuse.

#include "StreamBuilder.h"

#include "core/gameDataSerialize.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// One member as the class record declares it, and how its value is written.
struct MemberDef {
    std::string name;
    std::uint8_t binaryType = nrbf_code::kPrimitive;
    std::uint8_t primitive = nrbf_code::kBoolean; // ignored unless binaryType is Primitive
    std::function<void(StreamBuilder&)> value;
};

inline MemberDef BoolMember(std::string name, bool v) {
    return {std::move(name), nrbf_code::kPrimitive, nrbf_code::kBoolean,
            [v](StreamBuilder& b) { b.U8(v ? 1 : 0); }};
}
inline MemberDef IntMember(std::string name, std::int32_t v) {
    return {std::move(name), nrbf_code::kPrimitive, nrbf_code::kInt32,
            [v](StreamBuilder& b) { b.I32(v); }};
}
inline MemberDef SingleMember(std::string name, float v) {
    return {std::move(name), nrbf_code::kPrimitive, nrbf_code::kSingle,
            [v](StreamBuilder& b) { b.F32(v); }};
}
inline MemberDef StringMember(std::string name, std::int32_t id, std::string v) {
    return {std::move(name), nrbf_code::kString, 0,
            [id, v](StreamBuilder& b) { b.U8(nrbf_code::kBinaryObjectString).I32(id).Str(v); }};
}
inline MemberDef NullMember(std::string name) {
    return {std::move(name), nrbf_code::kString, 0,
            [](StreamBuilder& b) { b.U8(nrbf_code::kObjectNull); }};
}
inline MemberDef ReferenceMember(std::string name, std::int32_t id) {
    return {std::move(name), nrbf_code::kString, 0,
            [id](StreamBuilder& b) { b.U8(nrbf_code::kMemberReference).I32(id); }};
}

/// The record every default StreamDef holds.
inline gameDataSerialize SampleRecord() {
    gameDataSerialize r;
    r.boolFirstTime = true;
    r.intLevels = 5;
    r.strLanguage = "german";
    r.boolHint = false;
    r.floatSpeed = 0.8F;
    r.intCategory = 3;
    r.boolCapsOn = false;
    r.boolSounds = true;
    r.boolNarration = false;
    return r;
}

/// SampleRecord's members in the record's order, as the formatter declares them.
inline std::vector<MemberDef> SampleMembers() {
    return {BoolMember("boolFirstTime", true),        IntMember("intLevels", 5),
            StringMember("strLanguage", 3, "german"), BoolMember("boolHint", false),
            SingleMember("floatSpeed", 0.8F),         IntMember("intCategory", 3),
            BoolMember("boolCapsOn", false),          BoolMember("boolSounds", true),
            BoolMember("boolNarration", false)};
}

/// A whole stream: header, library, the class record with its values, extras, MessageEnd.
struct StreamDef {
    std::int32_t rootId = 1;
    std::int32_t classId = 1;
    std::int32_t libraryId = 2;
    std::int32_t classLibraryId = 2;
    std::string libraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::string className = "gameDataSerialize";
    std::uint8_t classRecord = nrbf_code::kClassWithMembersAndTypes;
    std::vector<MemberDef> members = SampleMembers();
    std::function<void(StreamBuilder&)> afterClass; // records between the values and MessageEnd
    bool end = true;
};

inline std::vector<std::uint8_t> Build(const StreamDef& def) {
    StreamBuilder b;
    b.Header(def.rootId).Library(def.libraryId, def.libraryName);
    b.U8(def.classRecord).I32(def.classId).Str(def.className);
    b.I32(static_cast<std::int32_t>(def.members.size()));
    for (const MemberDef& m : def.members) {
        b.Str(m.name);
    }
    for (const MemberDef& m : def.members) {
        b.U8(m.binaryType);
    }
    for (const MemberDef& m : def.members) {
        if (m.binaryType == nrbf_code::kPrimitive) {
            b.U8(m.primitive);
        }
    }
    if (def.classRecord == nrbf_code::kClassWithMembersAndTypes) {
        b.I32(def.classLibraryId);
    }
    for (const MemberDef& m : def.members) {
        m.value(b);
    }
    if (def.afterClass) {
        def.afterClass(b);
    }
    if (def.end) {
        b.End();
    }
    return std::move(b.bytes);
}
