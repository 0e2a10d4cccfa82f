/*
 * Moves the settings record between three forms: the struct, the class object of the save file and
 * the text of a single member. The conversions reach the fields through the member pointers of
 * kGameDataMembers, and std::visit picks the code for the field's type. Input from outside is
 * checked before it counts, and a refusal comes back as a message rather than an exception.
 */
#include "core/gameDataSerialize.h"

#include "engine/scene/std_compat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

gameDataSerialize gameDataSerialize::FirstRunDefaults() {
    gameDataSerialize r;
    r.boolFirstTime = true;
    r.intLevels = 0;
    r.strLanguage = "english";
    r.boolHint = true;
    r.floatSpeed = 0.0F;
    // The field holds one more than the number of showings, so 1 means not shown yet.
    r.intCategory = 1;
    r.boolCapsOn = true;
    r.boolSounds = true;
    r.boolNarration = true;
    return r;
}

engine::nrbf::ClassObject gameDataSerialize::ToClassObject() const {
    engine::nrbf::ClassObject object;
    object.className = kGameDataClassName;
    object.libraryName = kGameDataLibraryName;
    for (const GameDataMember& m : kGameDataMembers) {
        std::visit(
            [&](auto field) {
                // The push order is the table order. A null language is still pushed, as an empty
                // optional, so the object has its nine members, as FromClassObject demands.
                object.members.push_back({std::string(m.name), engine::nrbf::Value{this->*field}});
            },
            m.field);
    }
    return object;
}

GameDataResult FromClassObject(const engine::nrbf::ClassObject& object) {
    if (object.className != kGameDataClassName) {
        return {std::nullopt, "object is of class " + object.className + ", not " +
                                  std::string(kGameDataClassName)};
    }
    // Together with the lookups below this rules out extra and repeated members: the table's names
    // differ, so nine members with each name found leave no room for another. If boolHint came
    // twice in place of intLevels, the count would pass and the lookup of intLevels would fail.
    if (object.members.size() != kGameDataMembers.size()) {
        return {std::nullopt, "record has " + std::to_string(object.members.size()) +
                                  " members instead of " + std::to_string(kGameDataMembers.size())};
    }
    // Filled locally and returned only at the end, so a refusal halfway never hands out a partly
    // read record.
    gameDataSerialize record;
    for (const GameDataMember& m : kGameDataMembers) {
        const engine::nrbf::Member* found = object.Find(m.name);
        if (found == nullptr) {
            return {std::nullopt, "record lacks member " + std::string(m.name)};
        }
        const bool typed = std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(record.*field)>;
                // The stored type must match exactly, as get_if converts nothing: an int32 under
                // floatSpeed is refused, even if its value would fit.
                const T* value = std::get_if<T>(&found->value);
                if (value != nullptr) {
                    record.*field = *value;
                }
                return value != nullptr;
            },
            m.field);
        if (!typed) {
            return {std::nullopt, "member " + std::string(m.name) + " has the wrong type"};
        }
    }
    // A NaN would also make the record unequal to itself under the defaulted operator==.
    if (!std::isfinite(record.floatSpeed)) {
        return {std::nullopt, "floatSpeed is not a finite number"};
    }
    return {record, {}};
}

namespace {

// Parses the whole of text as a T with from_chars; anything left over makes it no number.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 but leaves end
    // short of the text's end. Empty text and values out of range, such as 3000000000 for an
    // int32, set ec.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <class T> std::string NumberText(T value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

} // namespace

std::string FormatMember(const gameDataSerialize& record, const GameDataMember& member) {
    return std::visit(
        [&](auto field) -> std::string {
            const auto& value = record.*field;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                return value ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                return value ? *value : std::string(kNullText);
            } else {
                return NumberText(value);
            }
        },
        member.field);
}

std::optional<std::string> ParseMember(gameDataSerialize& record, std::string_view name,
                                       std::string_view text) {
    const auto member = std::find_if(kGameDataMembers.begin(), kGameDataMembers.end(),
                                     [&](const GameDataMember& m) { return m.name == name; });
    if (member == kGameDataMembers.end()) {
        return "unknown member \"" + std::string(name) + "\"";
    }
    const auto bad = [&](std::string_view expected) {
        return "bad value \"" + std::string(text) + "\" for " + std::string(name) + " (expected " +
               std::string(expected) + ")";
    };
    // Each branch assigns only after its check has passed, which keeps the record unchanged on a
    // refusal.
    return std::visit(
        [&](auto field) -> std::optional<std::string> {
            using T = std::remove_reference_t<decltype(record.*field)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (text != "true" && text != "false") {
                    return bad("true or false");
                }
                record.*field = text == "true";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                const auto value = ParseNumber<std::int32_t>(text);
                if (!value) {
                    return bad("a whole number from -2147483648 to 2147483647");
                }
                record.*field = *value;
            } else if constexpr (std::is_same_v<T, float>) {
                const auto value = ParseNumber<float>(text);
                // from_chars accepts "inf" and "nan" as floats, so the finite test is needed here
                // too; FromClassObject would refuse a record holding one.
                if (!value || !std::isfinite(*value)) {
                    return bad("a decimal number such as 0 or 0.8");
                }
                record.*field = *value;
            } else {
                // Only the exact text <null> clears the language; empty text stores an empty
                // string.
                record.*field = text == kNullText ? std::nullopt
                                                  : std::optional<std::string>(std::string(text));
            }
            // No message means success here, the reverse of ParseNumber, where nullopt means
            // failure.
            return std::nullopt;
        },
        member->field);
}
