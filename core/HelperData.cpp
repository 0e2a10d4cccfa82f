#include "core/HelperData.h"

#include "core/Constants.h"
#include "core/SaveFile.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

ServiceView<HelperData> HelperData::data;

HelperData::HelperData() {
    SetOrder(kCreationOrder);
    // Before any file exists the store holds the first-run values, but not the marker that
    // they were written, so the menu still writes and saves them on the first run.
    FromRecord(gameDataSerialize::FirstRunDefaults());
    boolFirstTime = false;
}

namespace {

// What a store whose last write failed leaves to the next one: the settings the game has in
// memory are what the next scene sees, whether or not they reached the disk.
struct UnsavedSettings {
    std::optional<gameDataSerialize> record;
};

// How many characters of a stored text a log line shows.
constexpr std::size_t kShownTextLength = 32;

// A stored text as a log line shows it: printable ASCII as it is, every other byte as \xNN,
// and no more than kShownTextLength characters of it.
std::string Shown(const std::optional<std::string>& text) {
    if (!text) {
        return std::string(kNullText);
    }
    std::string shown = "\"";
    for (std::size_t i = 0; i < text->size() && i < kShownTextLength; ++i) {
        const auto byte = static_cast<unsigned char>((*text)[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            constexpr std::string_view kHex = "0123456789abcdef";
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    shown += "\"";
    if (text->size() > kShownTextLength) {
        shown += " (" + std::to_string(text->size()) + " bytes)";
    }
    return shown;
}

// The lines the world's stores last said about the file: every reader loads right before it
// reads, so the same fault or the same value out of range would otherwise be a line several
// times a second. The load fault is forgotten once the file reads again; that a run cannot save
// for want of a data folder is said once.
struct ReportedLines {
    std::string noDataFolder;
    std::string loadFault;
    std::string intLevels;
    std::string strLanguage;
};

// Says line with log unless it was the last said about its subject; with nowhere to note it,
// says nothing.
void ReportOnce(std::string* said, std::string line,
                void (*log)(std::string_view) = engine::LogInfo) {
    if (said && *said != line) {
        log(line);
        *said = std::move(line);
    }
}

// The file may hold anything, but the game only ever stores a body number and a language key:
// a value outside them is read as that field's first-run value, with one line naming the
// field. The file keeps what it holds until the next save.
gameDataSerialize InRange(gameDataSerialize record, ReportedLines* reported) {
    const gameDataSerialize firstRun = gameDataSerialize::FirstRunDefaults();
    if (record.intLevels < 0 || record.intLevels > Constants::kBodyCount) {
        ReportOnce(reported ? &reported->intLevels : nullptr,
                   "The saved intLevels " + std::to_string(record.intLevels) +
                       " is no body (0 to " + std::to_string(Constants::kBodyCount) +
                       "); reading it as " + std::to_string(firstRun.intLevels));
        record.intLevels = firstRun.intLevels;
    }
    if (!record.strLanguage || Constants::FindLanguage(*record.strLanguage) == nullptr) {
        ReportOnce(reported ? &reported->strLanguage : nullptr,
                   "The saved strLanguage " + Shown(record.strLanguage) +
                       " is no language; reading it as " + firstRun.strLanguage.value_or(""));
        record.strLanguage = firstRun.strLanguage;
    }
    return record;
}

} // namespace

void HelperData::OnCreated() {
    if (!SceneService<HelperData>::Register(*this)) {
        return;
    }
    UnsavedSettings& left = GetWorld().GetServices().Keep<UnsavedSettings>();
    if (left.record) {
        FromRecord(*left.record);
        m_unsaved = true;
        left.record.reset();
    }
}

void HelperData::OnDestroyed() {
    if (m_unsaved && SceneService<HelperData>::Of(GetWorld()) == this) {
        GetWorld().GetServices().Keep<UnsavedSettings>().record = ToRecord();
    }
}

std::string HelperData::SavePath() const {
    return SavePathIn(GetWorld().DataFolder());
}

std::string HelperData::SavePathIn(const std::filesystem::path& dataFolder) {
    return dataFolder.string() + "/datafiles.dat";
}

HelperData* HelperData::Fresh(const engine::Component& asker) {
    HelperData* store = Require(asker);
    if (store != nullptr) {
        store->Load();
    }
    return store;
}

HelperData* HelperData::Fresh(std::string_view asker) {
    HelperData* store = Require(asker);
    if (store != nullptr) {
        store->Load();
    }
    return store;
}

std::optional<gameDataSerialize> HelperData::SavedRecord(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty()) {
        return std::nullopt;
    }
    // The store's own load, in the same run, says what was out of range.
    const LoadResult loaded = SaveFile::Load(SavePathIn(dataFolder));
    if (!loaded.record) {
        return std::nullopt;
    }
    return InRange(*loaded.record, nullptr);
}

void HelperData::Load() {
    if (m_unsaved) {
        return; // the file is older than the fields; the failed write was logged
    }
    if (GetWorld().DataFolder().empty()) {
        return; // said once at start: this run plays without saving
    }
    const LoadResult loaded = SaveFile::Load(SavePath());
    ReportedLines& reported = GetWorld().GetServices().Keep<ReportedLines>();
    if (loaded.status != LoadStatus::Unreadable) {
        reported.loadFault.clear();
    }
    switch (loaded.status) {
    case LoadStatus::Loaded:
        FromRecord(InRange(*loaded.record, &reported));
        break;
    case LoadStatus::Missing:
        break;
    case LoadStatus::Unreadable:
        ReportOnce(&reported.loadFault,
                   "Cannot read the settings, keeping the file and the current settings: " +
                       loaded.error,
                   engine::LogError);
        break;
    case LoadStatus::Damaged:
        MoveDamagedFileAside(loaded.error);
        break;
    }
}

// The damaged file goes where a parent can still find it, and the next save starts afresh.
void HelperData::MoveDamagedFileAside(const std::string& why) {
    if (const auto error = SaveFile::MoveAside(SavePath())) {
        engine::LogError("Cannot load the settings, keeping the current ones: " + why + "; " +
                         *error);
        return;
    }
    engine::LogError("Cannot load the settings, keeping the current ones: " + why +
                     "; moved the file aside to " + SaveFile::AsidePath(SavePath()).string());
}

void HelperData::RemoveLeftoverTemporaries(const std::filesystem::path& dataFolder) {
    for (const auto& file : SaveFile::RemoveLeftoverTemporaries(SavePathIn(dataFolder))) {
        engine::LogInfo("Removed a temporary save file left by an interrupted save: " +
                        file.string());
    }
}

void HelperData::Save() {
    m_unsaved = true;
    if (GetWorld().DataFolder().empty()) {
        ReportOnce(&GetWorld().GetServices().Keep<ReportedLines>().noDataFolder,
                   "Cannot save the settings: the app has no private data folder; "
                   "this run plays without saving",
                   engine::LogError);
        return;
    }
    if (const auto error = SaveFile::Save(SavePath(), ToRecord())) {
        engine::LogError("Cannot save the settings: " + *error);
        return;
    }
    m_unsaved = false;
}
