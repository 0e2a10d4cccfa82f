#pragma once
// The names of the bus's events, written once. They are the game's own texts and are sent as
// they stand, misspellings included ("PuzzlePiceInPlace", "SetUpAnaGram"): a listener finds its
// event by this exact text, so a "corrected" name would silence it.

#include <string_view>

/// Every event name the game sends or listens to, with its payload.
struct Events {
    /// {0: sound number, 1: volume}: the sound bank plays one clip once.
    static constexpr std::string_view kPlaySound = "PlaySound";
    /// {0: the piece's name}: a puzzle piece snapped onto its slot.
    static constexpr std::string_view kPuzzlePiceInPlace = "PuzzlePiceInPlace";
    /// {0: the prop's name}: a prop was dropped on the body.
    static constexpr std::string_view kPropInPlace = "PropInPlace";
    /// {0: body number}: the anagram lays out the body's name.
    static constexpr std::string_view kSetUpAnaGram = "SetUpAnaGram";
    /// {0: slot index}: a letter tile locked into its slot.
    static constexpr std::string_view kLetterSaved = "LetterSaved";
    /// No payload: every letter of the anagram is placed and spoken.
    static constexpr std::string_view kAnagramCompleted = "AnagramCompleted";
    /// {0: kind, 1 a placed prop, 2 the solved anagram}: the body's face reacts.
    static constexpr std::string_view kFaceAnimTrigger = "FaceAnimTrigger";
};
