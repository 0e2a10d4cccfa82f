#pragma once
// The content tables: names and descriptions of the twelve bodies in six languages, the audio
// suffix of each language, the explorer's zoom per body, and the cleaning step that turns a
// shown letter or name into a resource name.
//
// Body numbers: 0 is the Solar System overview; 1 to 12 are the Sun, Mercury, Venus, Earth,
// Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, the Moon and the Comet. Tables are indexed by
// body number - 1. Language keys ("english", "italian", "spanish", "german", "french",
// "japanese") are compared exactly.

#include "core/Bodies.h"
#include "core/SceneService.h"

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class ResourceStore;
}

/// The content tables (class-level) and the component that stays alive across scene loads.
class Constants : public engine::Component {
public:
    /// Number of bodies in every per-body table.
    static constexpr int kBodyCount = Bodies::kCount;
    /// One text per body, by table index.
    using Table = std::array<std::string_view, kBodyCount>;

    // Generated from content/tables/languages.tsv, names.tsv and descriptions.tsv at build time.
    static const Table arrayObjNameEnglish;         ///< body names in English
    static const Table arrayObjNameItalian;         ///< body names in Italian
    static const Table arrayObjNameSpanish;         ///< body names in Spanish
    static const Table arrayObjNameGerman;          ///< body names in German
    static const Table arrayObjNameFrench;          ///< body names in French
    static const Table arrayObjNameJapanese;        ///< body names in Japanese
    static const Table arrayObjDescriptionEnglish;  ///< descriptions in English
    static const Table arrayObjDescriptionItalian;  ///< descriptions in Italian
    static const Table arrayObjDescriptionSpanish;  ///< descriptions in Spanish
    static const Table arrayObjDescriptionGerman;   ///< descriptions in German
    static const Table arrayObjDescriptionFrench;   ///< descriptions in French
    static const Table arrayObjDescriptionJapanese; ///< descriptions in Japanese

    /// Number of languages.
    static constexpr int kLanguageCount = 6;
    /// One language: everything that names or lists it, from content/tables/languages.tsv.
    struct Language {
        std::string_view key;         ///< stored in strLanguage; names its flag picture
        int button;                   ///< the number its language button passes, 1 to 6
        std::string_view audioSuffix; ///< ends the names of its letter and word clips
        std::string_view label;       ///< its own name, shown under its flag
        std::string_view backHint;    ///< shown while another back press would leave
        const Table* names;           ///< its body names
        const Table* descriptions;    ///< its body descriptions
    };
    /// The languages in the order their keys are compared.
    static const std::array<Language, kLanguageCount> arrayLanguages;
    /// The language of a key; none for a key outside the six (nothing is logged).
    static const Language* FindLanguage(std::string_view strLanguage);
    /// The language of a button number 1 to 6; none for any other number.
    static const Language* LanguageOfButton(int button);

    /// Zoom factor a body grows to in the explorer, by table index.
    static constexpr std::array<float, kBodyCount> arrayPlanetZoom{
        2.0F, 5.0F, 3.0F, 2.8F, 2.9F, 1.8F, 1.7F, 3.0F, 3.4F, 5.5F, 5.2F, 2.68F};

    /// Where a body's face sits on its picture: the offset of the face's centre from the
    /// picture's middle as fractions of the picture's side (y up), and the face's size as a
    /// fraction of a face that fills a round body of the usual size.
    struct FacePlace {
        float x;
        float y;
        float size;
    };
    /// The face of each body, by table index: on the disc, the Comet's icy head (not its tail)
    /// and Saturn's ball (not its ring), sized to the disc drawn on each picture.
    static constexpr std::array<FacePlace, kBodyCount> arrayFacePlace{{
        {0, 0, 0.80F},            // Sun: the disc inside its glow
        {0, 0, 1.00F},            // Mercury
        {0, 0, 1.00F},            // Venus
        {0, 0, 1.00F},            // Earth
        {0, 0, 1.00F},            // Mars
        {0, 0, 1.00F},            // Jupiter
        {0, 0, 0.70F},            // Saturn: the ball within the ring
        {0, 0, 0.92F},            // Uranus
        {0, 0, 0.98F},            // Neptune
        {0, 0, 0.94F},            // Pluto
        {0, 0, 0.97F},            // Moon
        {-0.145F, 0.152F, 0.40F}, // Comet: the head at the top left
    }};

    static constexpr std::string_view kServiceName = "the content tables (Constants)";
    static constexpr std::string_view kServiceHint =
        "add SceneServices::AddTo(world) at the start of the scene's builder";

    /// The registered component of the current world, or none; it lives until the app ends.
    static ServiceView<Constants> instance;

    /// The 12 names of that language; an unknown key logs "Incorrect intelligence level." and
    /// gives the English names.
    static const Table& ObjName(std::string_view strLanguage);
    /// The 12 descriptions of that language; an unknown key logs as ObjName and gives English.
    static const Table& ObjDescription(std::string_view strLanguage);
    /// The suffix of that language's letter and word clips ("" for English, "it", "es", "de",
    /// "fr", "jp"); an unknown key logs as ObjName and gives "".
    static std::string_view LanguageAudioSet(std::string_view strLanguage);
    /// The text fit for a resource name: "é" becomes "efr", then "ú" "uses", then "ó" "oses",
    /// each everywhere; capitals and every other letter stay as they are.
    static std::string SafeFilePath(std::string_view enter);
    /// The zoom factor of a table index; 5 for an index outside 0 to 11.
    static float PlanetZoom(int intLocationID);
    /// The face place of a table index; the middle of a round body for an index outside 0 to 11.
    static FacePlace PlanetFace(int intLocationID);
    /// The table index of a body number from 2 to 12 (number - 1); 0, the Sun, for any other.
    static int FixPlanetOrder(int NewOrder);

    /// Makes store find resources by SafeFilePath of their case-folded path, so a letter shown
    /// in capitals finds the clip cooked under its small-letter name. The game installs it in
    /// one place: the tables' own creation step, the first of every world.
    static void InstallResourceNameHook(engine::ResourceStore& store);

    /// The creation order, set by the constructor, so the name hook is in place before other
    /// components load resources in their own creation step.
    static constexpr int kCreationOrder = kServiceOrder::Tables;

    Constants() { SetOrder(kCreationOrder); }

    /// Registers this component and keeps its object across scene loads, or destroys its own
    /// object when another live one is registered; installs the resource name hook.
    void OnCreated() override;
};
