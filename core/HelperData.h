#pragma once
// The settings store: the few values that outlive a scene and a run of the app. There is no
// change notification: a writer changes a field and calls Save at once, and a reader calls
// Load right before it reads.

#include "core/SceneService.h"
#include "core/gameDataSerialize.h"

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <filesystem>
#include <optional>
#include <string>

/// The settings store component; one live store is registered in data. Its fields are the
/// record's own members, declared once in gameDataSerialize.
class HelperData : public engine::Component, public gameDataSerialize {
public:
    /// The store's creation order, set by its constructor: others read data in their own
    /// creation step (the sound bank does), so the store registers before them.
    static constexpr int kCreationOrder = kServiceOrder::Settings;

    static constexpr std::string_view kServiceName = "the settings store (HelperData)";
    static constexpr std::string_view kServiceHint =
        "add SceneServices::AddTo(world) at the start of the scene's builder";

    HelperData();

    /// The registered store of the current world, or none; a store whose object was destroyed
    /// reads as none.
    static ServiceView<HelperData> data;
    /// The store of asker's world; none, and one error line saying how to add it, when missing.
    static HelperData* Require(const engine::Component& asker) {
        return SceneService<HelperData>::Require(asker);
    }
    /// The store of the world running now, for code with no component at hand; asker names
    /// the caller in the error line when there is none.
    static HelperData* Require(std::string_view asker) {
        return SceneService<HelperData>::Require(asker);
    }

    /// The store of asker's world, reloaded from the save file (Load) so that its fields are
    /// the file's; none, and Require's error line, when the world has no store.
    static HelperData* Fresh(const engine::Component& asker);
    /// The same for code with no component at hand; asker names the caller.
    static HelperData* Fresh(std::string_view asker);
    /// The chosen body (intLevels) fresh from the save file; 0, the overview, without a store.
    static int ChosenBody(const engine::Component& asker) {
        const HelperData* store = Fresh(asker);
        return store != nullptr ? store->intLevels : 0;
    }
    /// The record in the save file of a data folder, for scene builders that run before any
    /// store registers; none when there is no data folder or no readable record. A body number
    /// or language the game never stores comes back as its first-run value, as Load reads it.
    static std::optional<gameDataSerialize> SavedRecord(const std::filesystem::path& dataFolder);

    /// Replaces every field with the save file's values; a body number or language the game
    /// never stores is read as its first-run value, with one info line naming the field (once a
    /// run). A missing file, or no data folder at all, changes nothing. A
    /// file that cannot be read changes nothing either, stays where it is (Save leaves it
    /// alone) and logs one error line, once while the same fault lasts; a damaged one is moved
    /// aside to "datafiles.dat.bad" (replacing an older one), changes nothing and logs one error
    /// line.
    void Load();
    /// Writes every field to the save file; a failed write logs one error line and leaves the
    /// old file as it was. After a failed write the fields are newer than the file: Load keeps
    /// them, and the next scene's store starts from them, until a write succeeds. Without a
    /// data folder nothing is written, and one error line says so the first time in a run.
    void Save();
    /// True while the fields hold changes the last write could not put in the file.
    bool HasUnsavedChanges() const { return m_unsaved; }
    /// The save file: the world's private data folder followed by "/datafiles.dat".
    std::string SavePath() const;
    /// The save file in a given data folder.
    static std::string SavePathIn(const std::filesystem::path& dataFolder);
    /// Removes the temporary files of saves that were killed half-way, one info line each.
    /// For the start of a run, before any store saves.
    static void RemoveLeftoverTemporaries(const std::filesystem::path& dataFolder);

    /// The fields as the record the file holds.
    [[nodiscard]] gameDataSerialize ToRecord() const { return *this; }
    /// Copies each member of record into the field of the same name.
    void FromRecord(const gameDataSerialize& record) {
        static_cast<gameDataSerialize&>(*this) = record;
    }

    /// Registers this store, or destroys its own object when another live store is registered.
    /// A registered store takes over the unsaved fields of the world's previous store.
    void OnCreated() override;

    /// Hands unsaved fields on to the next scene's store, through the world.
    void OnDestroyed() override;

private:
    void MoveDamagedFileAside(const std::string& why);

    bool m_unsaved = false;
};
