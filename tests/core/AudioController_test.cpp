/*
 * Checks how the sound bank loads its clips, answers play requests and obeys the saved sound
 * setting. The main fixture writes silent WAV files as content, then each test saves a setting,
 * loads a scene with bank, bus and store, and sends requests as "PlaySound" events. What sounded
 * is read back from trace lines, and what went wrong from the log. The setting has to be saved
 * before the scene loads, because the bank takes it up while it is created and started. A second,
 * plainer fixture runs the bank without audio system or store.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

#include "core/AudioController.h"
#include "core/HelperData.h"
#include "core/SaveFile.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"

#include <set>

namespace {

// Collects the paths of the "sound" trace lines, one per clip started, while it lives.
class SoundLog {
public:
    SoundLog()
        : m_id(engine::AddTraceListener([this](const std::string& line) {
              const auto at = line.find(" sound ");
              // The path is whatever follows the 7 characters of " sound ", so a line ending in "
              // sound Sounds/blop" adds "Sounds/blop".
              if (at != std::string::npos) {
                  heard.push_back(line.substr(at + 7));
              }
          })) {}
    // The listener holds a pointer to this object and the destructor removes it by id, so a copy
    // would remove the same listener a second time.
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    ~SoundLog() { engine::RemoveTraceListener(m_id); }

    // Declared before m_id so that it is already constructed when the listener that appends to it
    // is registered.
    std::vector<std::string> heard;

private:
    int m_id;
};

// A tenth of a second of silence as a 16-bit mono PCM WAV file.
void WriteSilentWav(const std::filesystem::path& file) {
    constexpr std::uint32_t kRate = 8000;
    // 800 samples of 2 bytes each, 1600 bytes.
    constexpr std::uint32_t kDataBytes = kRate / 10 * 2;
    std::vector<std::uint8_t> bytes;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    const auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto tag = [&](std::string_view t) { bytes.insert(bytes.end(), t.begin(), t.end()); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers and 1600 of
    // samples make 1636, in a file of 1644 bytes.
    u32(36 + kDataBytes);
    tag("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with 16-bit mono.
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(kDataBytes);
    bytes.resize(bytes.size() + kDataBytes, 0);
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, bytes);
}

class SoundBank : public SceneTest {
protected:
    // The files are written before the resource root is set, and their names are the clip paths
    // plus ".wav", so "Sounds/blop" is found below the root. Leaving one clip out gives the tests
    // a slot that cannot load.
    SoundBank() {
        // Every clip of the bank but guineapig1 exists as cooked content.
        const std::filesystem::path content = data.Path() / "content";
        for (std::string_view path : AudioController::kClipPaths) {
            if (path != "Sounds/guineapig1") {
                WriteSilentWav(content / (std::string(path) + ".wav"));
            }
        }
        world.Resources().SetRoot(content);
    }

    // Replaces the whole save file with first-run defaults in which just the sound switch is
    // chosen. A store reads it when it loads, so a running scene does not notice the change by
    // itself.
    void WriteSoundSetting(bool on) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.boolSounds = on;
        ASSERT_EQ(SaveFile::Save(data.Path() / "datafiles.dat", record), std::nullopt);
    }

    // The scene as the game carries it: bus, store, and the bank with its audio source.
    void LoadBankScene(const std::string& name = "Game") {
        Load(name, [this](engine::World& w) {
            engine::SceneObject& object = w.CreateObject("Sounds");
            AudioController& bank = object.AddComponent<AudioController>();
            bank.audioSource = &object.AddComponent<engine::AudioSource>();
            w.CreateObject("Bus").AddComponent<EventManager>();
            w.CreateObject("Store").AddComponent<HelperData>();
        });
        // The first frame runs the start steps, so the bank is fully started when this returns.
        world.Frame(kFrame);
    }

    // The one clip the content lacks is reported when the bank loads it; any other line counts.
    int OtherLogLines() const {
        return static_cast<int>(log.Lines().size()) -
               log.CountContaining("No audio clip Sounds/guineapig1 in ");
    }

    // The payload is keyed by position: 0 holds the clip number and 1 the volume.
    static void Request(int number, float volume) {
        EventManager::TriggerEvent("PlaySound", EventPayload::AnyMap{{0, number}, {1, volume}});
    }

    // Declared ahead of the sound log, so it is destroyed after the log has removed its listener.
    engine::AudioSystem audio{world, engine::AudioOutput::Silent};
    SoundLog sounds;
    std::vector<std::string>& heard = sounds.heard;
};

TEST_F(SoundBank, LoadsThe35ClipsInNumberOrder) {
    WriteSoundSetting(true);
    LoadBankScene();
    AudioController& bank = *AudioController::instance;
    ASSERT_EQ(bank.audioClips.size(), 35U);
    EXPECT_EQ(bank.audioClips[0]->Path(), "Sounds/blop");
    EXPECT_EQ(bank.audioClips[6]->Path(), "Sounds/PianoSounds/piano1");
    EXPECT_EQ(bank.audioClips[27]->Path(), "Sounds/oofast");
    EXPECT_EQ(bank.audioClips[34]->Path(), "Sounds/soundmosterpoke1");
    for (std::size_t i = 0; i < bank.audioClips.size(); ++i) {
        // The clip that failed to load keeps its place as null. Were it dropped, numbers 29 to 34
        // would each play the clip after their own.
        if (i == 28) {
            EXPECT_EQ(bank.audioClips[i], nullptr);
        } else {
            ASSERT_NE(bank.audioClips[i], nullptr) << i;
            EXPECT_EQ(bank.audioClips[i]->Path(), AudioController::kClipPaths[i]);
        }
    }
}

TEST_F(SoundBank, RequestsInOneFrameAllSoundTogether) {
    WriteSoundSetting(true);
    LoadBankScene();
    Request(32, 0.3F);
    Request(19, 0.8F);
    Request(32, 0.3F);
    // No frame runs between the requests, and the repeated clip 32 counts as a sound of its own,
    // hence three at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"Sounds/soundsparkle2", "Sounds/Awwh1",
                                               "Sounds/soundsparkle2"}));
    EXPECT_EQ(AudioController::instance->audioSource->SoundingCount(), 3);
    EXPECT_EQ(OtherLogLines(), 0);
}

TEST_F(SoundBank, ClipThatDidNotLoadIsLoggedOnceAndPlaysNothing) {
    WriteSoundSetting(true);
    LoadBankScene();
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.CountContaining("No audio clip Sounds/guineapig1 in "), 1);
    Request(28, 0.4F);
    Request(28, 0.4F);
    // A new scene brings a new bank that loads its clips again, yet the missing path must not be
    // reported a second time.
    LoadBankScene("Menu");
    Request(28, 0.4F);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log.Lines().size(), 1U) << "one line per path, not per request or scene";
}

TEST_F(SoundBank, NumberOutsideTheBankLogsTheRangeError) {
    WriteSoundSetting(true);
    LoadBankScene();
    const std::vector<std::pair<int, std::string>> cases{
        {35, "Sound Clips out of Range: requested file:35 Total Files: 35"},
        {-1, "Sound Clips out of Range: requested file:-1 Total Files: 35"},
        {1000, "Sound Clips out of Range: requested file:1000 Total Files: 35"},
    };
    for (const auto& [number, line] : cases) {
        // Drops the missing-clip line from loading, or the previous case's line, so that the one
        // line left belongs to this request. 35 is the first number refused, as the clips run from
        // 0 to 34.
        log.Clear();
        Request(number, 0.4F);
        ASSERT_EQ(log.Lines().size(), 1U) << number;
        EXPECT_EQ(log.Lines()[0].text, line);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(SoundBank, WithSoundsOffNothingSoundsAndNothingIsLogged) {
    WriteSoundSetting(false);
    LoadBankScene();
    // 35 and -1 would log a range error with sounds on, so the silent log shows that the setting
    // is checked before the range.
    for (int number : {0, 32, 34, 35, -1}) {
        Request(number, 0.4F);
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(OtherLogLines(), 0);
}

TEST_F(SoundBank, SettingIsReadAtCreationAndStartOnly) {
    WriteSoundSetting(true);
    LoadBankScene();
    WriteSoundSetting(false); // the settings panel saves without telling the bank
    // Even with the store reloaded from the changed file, the bank goes on with the value it took
    // earlier.
    HelperData::data->Load();
    Request(0, 0.4F);
    EXPECT_EQ(heard, std::vector<std::string>{"Sounds/blop"});

    // The next scene's bank reads the new value.
    heard.clear();
    LoadBankScene("Menu");
    Request(0, 0.4F);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SoundBank, StartReadsTheSettingAgain) {
    WriteSoundSetting(false);
    // LoadBankScene would run a frame at once, so the scene is registered here by hand to leave a
    // gap between creation and start in which the file can change.
    world.RegisterScene("Game", [this](engine::World& w) {
        engine::SceneObject& o = w.CreateObject("Sounds");
        o.AddComponent<AudioController>().audioSource = &o.AddComponent<engine::AudioSource>();
        w.CreateObject("Bus").AddComponent<EventManager>();
        w.CreateObject("Store").AddComponent<HelperData>();
    });
    world.LoadSceneNow("Game");
    EXPECT_FALSE(AudioController::instance->boolSoundStatus);
    WriteSoundSetting(true); // between the creation steps and the start steps
    world.Frame(kFrame);
    EXPECT_TRUE(AudioController::instance->boolSoundStatus);
}

TEST_F(SoundBank, SecondBankGoesAndEveryRequestSoundsOnce) {
    WriteSoundSetting(true);
    Load("Game", [this](engine::World& w) {
        w.CreateObject("Bus").AddComponent<EventManager>();
        w.CreateObject("Store").AddComponent<HelperData>();
        for (const char* name : {"First", "Second"}) {
            engine::SceneObject& o = w.CreateObject(name);
            o.AddComponent<AudioController>().audioSource = &o.AddComponent<engine::AudioSource>();
        }
    });
    EXPECT_EQ(&AudioController::instance->Object(), world.FindPath("First"));
    // One request goes out before the frame and one after it; each must sound once, although two
    // banks were created.
    Request(0, 0.4F);
    world.Frame(kFrame);
    EXPECT_EQ(world.FindPath("Second"), nullptr);
    Request(1, 0.4F);
    EXPECT_EQ(heard, (std::vector<std::string>{"Sounds/blop", "Sounds/gum_blow"}));
}

TEST_F(SoundBank, PropItemKeepsOneGuineaPigSoundForTheScene) {
    WriteSoundSetting(true);
    LoadBankScene();
    // A fixed seed makes the draws repeatable, and 60 props are plenty for each of the three
    // numbers to turn up.
    engine::SeedRandom(7);
    std::set<int> chosen;
    for (int i = 0; i < 60; ++i) {
        PropItemSound& prop = world.CreateObject("Prop").AddComponent<PropItemSound>();
        world.Frame(kFrame);
        heard.clear();
        // Played twice to show that the number is drawn once per prop and not again for each
        // sound.
        prop.PlaySound();
        prop.PlaySound();
        const std::string expected =
            std::string(AudioController::kClipPaths[static_cast<std::size_t>(prop.intSound)]) + "";
        EXPECT_EQ(heard, (std::vector<std::string>{expected, expected}));
        chosen.insert(prop.intSound);
    }
    // Number 28, the clip without a file, must not be drawn.
    EXPECT_EQ(chosen, (std::set<int>{29, 30, 31}));
}

class BankWithoutServices : public SceneTest {};

// No audio system and no store in the world: the bank still registers and answers requests
// (silently), and says once what is missing and how to add it.
TEST_F(BankWithoutServices, SaysWhatIsMissingOnceAndStaysQuiet) {
    Load("Game", [](engine::World& w) {
        engine::SceneObject& o = w.CreateObject("Sounds");
        o.AddComponent<AudioController>().audioSource = &o.AddComponent<engine::AudioSource>();
        w.CreateObject("Bus").AddComponent<EventManager>();
    });
    world.Frame(kFrame);
    ASSERT_TRUE(AudioController::instance);
    // Called directly instead of through the bus. The counts below come after it, so loading,
    // starting and playing together may report each missing service just once.
    AudioController::instance->PlaySounds(0, 0.4F);
    EXPECT_EQ(log.CountContaining("\"Sounds\" needs the audio system (engine::AudioSystem)"), 1);
    EXPECT_EQ(log.CountContaining("\"Sounds\" needs the settings store (HelperData), which this "
                                  "world does not have: add SceneServices::AddTo(world)"),
              1);
}

} // namespace
