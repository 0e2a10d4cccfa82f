#pragma once
// The record the save file holds: a plain data class whose nine members, in this order, are what
// the file carries. The settings store HelperData is this record with a component around it, so
// the nine settings are declared here alone.

#include "engine/nrbf/nrbf_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// The settings record as stored in the save file.
struct gameDataSerialize {
    bool boolFirstTime = false;             ///< the first-run defaults have been written
    std::int32_t intLevels = 0;             ///< chosen body: 0 the overview, 1 to 12 a body
    std::optional<std::string> strLanguage; ///< language key; none when the text is null
    bool boolHint = false;                  ///< letter hints on
    float floatSpeed = 0.0F;                ///< extra pause between spoken letters, seconds
    std::int32_t intCategory = 0;           ///< times the first-information panel showed, plus one
    bool boolCapsOn = false;                ///< names spelled in capitals
    bool boolSounds = false;                ///< sound effects on
    bool boolNarration = false;             ///< the anagram speaks its letters and word

    /// The values the main menu writes on the very first run.
    static gameDataSerialize FirstRunDefaults();

    /// This record as the object the save file stores.
    [[nodiscard]] engine::nrbf::ClassObject ToClassObject() const;

    friend bool operator==(const gameDataSerialize&, const gameDataSerialize&) = default;
};

/// The class name the save file's object must carry.
inline constexpr std::string_view kGameDataClassName = "gameDataSerialize";

/// The library name written into new save files; any name is accepted when reading.
inline constexpr std::string_view kGameDataLibraryName =
    "LittleOrbit, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// A pointer to one member of the record, of any of its four types.
using GameDataField =
    std::variant<bool gameDataSerialize::*, std::int32_t gameDataSerialize::*,
                 float gameDataSerialize::*, std::optional<std::string> gameDataSerialize::*>;

/// One member of the record: its name in the file and the field that holds it.
struct GameDataMember {
    std::string_view name; ///< member name, exactly as stored
    GameDataField field;   ///< the field of gameDataSerialize it maps to
};

/// The nine members in the record's order; the file, the reader and the save tool all follow it.
inline constexpr std::array<GameDataMember, 9> kGameDataMembers{{
    {"boolFirstTime", &gameDataSerialize::boolFirstTime},
    {"intLevels", &gameDataSerialize::intLevels},
    {"strLanguage", &gameDataSerialize::strLanguage},
    {"boolHint", &gameDataSerialize::boolHint},
    {"floatSpeed", &gameDataSerialize::floatSpeed},
    {"intCategory", &gameDataSerialize::intCategory},
    {"boolCapsOn", &gameDataSerialize::boolCapsOn},
    {"boolSounds", &gameDataSerialize::boolSounds},
    {"boolNarration", &gameDataSerialize::boolNarration},
}};

/// The text that stands for a null strLanguage.
inline constexpr std::string_view kNullText = "<null>";

/// The outcome of reading a record from a decoded object: the record or why it was refused.
struct GameDataResult {
    std::optional<gameDataSerialize> record; ///< set when the object is a valid record
    std::string error;                       ///< empty on success
};

/// The record held by object: class "gameDataSerialize" from any library, exactly the nine
/// members found by name, each of its own type, floatSpeed finite.
[[nodiscard]] GameDataResult FromClassObject(const engine::nrbf::ClassObject& object);

/// The text form of one member's value, as the save tool prints it: true/false, decimal
/// numbers in their shortest exact form, the language as stored or <null>.
[[nodiscard]] std::string FormatMember(const gameDataSerialize& record,
                                       const GameDataMember& member);

/// Sets the member called name from its text form; returns why when the name is unknown or the
/// text is not a value of the member's type (record is then unchanged).
[[nodiscard]] std::optional<std::string> ParseMember(gameDataSerialize& record,
                                                     std::string_view name, std::string_view text);
