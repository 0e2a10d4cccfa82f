/*
 * Looks up texts by language and numbers by body, and rewrites shown text into resource names. The
 * getters that take a language key go through LanguageOf, which falls back to English, while
 * FindLanguage and LanguageOfButton report a miss as null. The lookups are static and need no live
 * component; the component's creation step is what ties SafeFilePath to the resource store.
 */
#include "core/Constants.h"

#include "engine/scene/log.h"
#include "engine/scene/resource_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace {

constexpr std::string_view kUnknownLanguage = "Incorrect intelligence level.";

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Applied in this order, each to the whole text.
constexpr std::array<Replacement, 3> kResourceNameReplacements{{
    {"é", "efr"},
    {"ú", "uses"},
    {"ó", "oses"},
}};

// The language of key; English, after logging, for a key outside the six.
const Constants::Language& LanguageOf(std::string_view key) {
    if (const Constants::Language* language = Constants::FindLanguage(key)) {
        return *language;
    }
    engine::LogInfo(kUnknownLanguage);
    // Dereferenced without a test, so the language table must keep its "english" row.
    return *Constants::FindLanguage("english");
}

} // namespace

ServiceView<Constants> Constants::instance;

const Constants::Language* Constants::FindLanguage(std::string_view strLanguage) {
    const auto found = std::find_if(arrayLanguages.begin(), arrayLanguages.end(),
                                    [&](const Language& l) { return l.key == strLanguage; });
    return found == arrayLanguages.end() ? nullptr : &*found;
}

const Constants::Language* Constants::LanguageOfButton(int button) {
    const auto found = std::find_if(arrayLanguages.begin(), arrayLanguages.end(),
                                    [&](const Language& l) { return l.button == button; });
    return found == arrayLanguages.end() ? nullptr : &*found;
}

const Constants::Table& Constants::ObjName(std::string_view strLanguage) {
    return *LanguageOf(strLanguage).names;
}

const Constants::Table& Constants::ObjDescription(std::string_view strLanguage) {
    return *LanguageOf(strLanguage).descriptions;
}

std::string_view Constants::LanguageAudioSet(std::string_view strLanguage) {
    return LanguageOf(strLanguage).audioSuffix;
}

std::string Constants::SafeFilePath(std::string_view enter) {
    std::string text(enter);
    for (const Replacement& r : kResourceNameReplacements) {
        // The search resumes behind the inserted text, so a rule never rescans its own output: in
        // "café" the match at 3 gives "cafefr" and the next search starts at 6.
        for (std::size_t at = text.find(r.from); at != std::string::npos;
             at = text.find(r.from, at + r.to.size())) {
            text.replace(at, r.from.size(), r.to);
        }
    }
    return text;
}

float Constants::PlanetZoom(int intLocationID) {
    constexpr float kOutside = 5.0F;
    // Expects a table index, not a body number: the Comet, body 12, has index 11 and zoom 2.68,
    // while a raw 12 would fall through to 5.
    if (intLocationID < 0 || intLocationID >= kBodyCount) {
        return kOutside;
    }
    return arrayPlanetZoom[static_cast<std::size_t>(intLocationID)];
}

Constants::FacePlace Constants::PlanetFace(int intLocationID) {
    if (intLocationID < 0 || intLocationID >= kBodyCount) {
        return {0, 0, 1};
    }
    return arrayFacePlace[static_cast<std::size_t>(intLocationID)];
}

int Constants::FixPlanetOrder(int NewOrder) {
    // Body 7 gives 6; 1, 0 and 13 all give 0, so callers cannot tell the Sun from a bad number.
    return Bodies::IsBody(NewOrder) ? static_cast<int>(Bodies::Index(NewOrder)) : 0;
}

void Constants::InstallResourceNameHook(engine::ResourceStore& store) {
    // The store passes the path already case-folded, so the replacement list needs small letters
    // only.
    store.SetNameHook([](std::string_view folded) { return SafeFilePath(folded); });
}

void Constants::OnCreated() {
    // A refused duplicate must stop here, or it would keep alive an object that is being
    // destroyed.
    if (!SceneService<Constants>::Register(*this)) {
        return;
    }
    Object().KeepAlive();
    InstallResourceNameHook(GetWorld().Resources());
}
