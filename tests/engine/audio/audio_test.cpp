// Audio: clips by resource path, sources with their own clip and one-shots, silent output
// driven by game time, and the SDL_mixer device on SDL's dummy driver.
// The clips are WAV files of known length written by each test.

#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WavFile.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;
using engine::World;

// One step of game time. Silent playback can only be seen to end at a step, so length checks allow
// one frame extra.
constexpr float kFrame = 1.0f / 60.0f;

using test_support::PutLittle;
using test_support::PutTag;
using test_support::Wav;

// An Ogg page holding one packet.
void OggPage(std::vector<unsigned char>& out, std::uint64_t granule,
             const std::vector<unsigned char>& packet) {
    // The fixed part of a page is 4+1+1+8+4+4+4+1 = 27 bytes, up to and including the segment
    // count. One size byte follows it, then the packet.
    PutTag(out, "OggS");
    out.push_back(0); // version
    out.push_back(0); // header type
    PutLittle(out, granule, 8);
    PutLittle(out, 1, 4); // stream serial
    PutLittle(out, 0, 4); // page number
    PutLittle(out, 0, 4); // checksum, not read
    out.push_back(1);     // one segment
    // The size has one byte, and 255 would mean that the packet goes on in another segment, so a
    // packet here must stay below 255 bytes.
    out.push_back(static_cast<unsigned char>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
}

// Makes the smallest stream that has a length: a page with the identification header, which holds
// the rate, and a last page whose granule is the number of samples. A rate of 44100 with granule
// 88200 gives 2 seconds.
std::vector<unsigned char> OggVorbisHeaders(int rate, std::uint64_t lastGranule) {
    std::vector<unsigned char> id{1};
    PutTag(id, "vorbis");
    PutLittle(id, 0, 4); // version
    id.push_back(2);     // channels
    PutLittle(id, static_cast<std::uint64_t>(rate), 4);
    PutLittle(id, 0, 12); // bitrates
    id.push_back(0xb8);
    id.push_back(1);
    std::vector<unsigned char> out;
    OggPage(out, 0, id);
    // The four payload bytes are no real audio; this page is there for its granule.
    OggPage(out, lastGranule, {0, 0, 0, 0});
    return out;
}

class ContentFolder {
public:
    // Creates the subfolders on the way, so "Sounds/blop.wav" can be written into an empty folder.
    // The stream closes on return, so the file is complete before anything loads it.
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) const {
        const std::filesystem::path file = m_folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& Root() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
};

// Collects the sound lines of the run trace.
class SoundTrace {
public:
    // The listener holds this object's address. That is why the class cannot be copied and why the
    // destructor must take the listener away.
    SoundTrace() {
        m_id = engine::AddTraceListener([this](const std::string& line) {
            if (auto at = line.find(" sound "); at != std::string::npos) {
                // Skips the 7 characters of " sound ", spaces included, and keeps the rest of the
                // line: the clip's path.
                m_paths.push_back(line.substr(at + 7));
            }
        });
    }
    ~SoundTrace() { engine::RemoveTraceListener(m_id); }
    SoundTrace(const SoundTrace&) = delete;
    SoundTrace& operator=(const SoundTrace&) = delete;
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    int m_id = 0;
    std::vector<std::string> m_paths;
};

class AudioTest : public ::testing::Test {
protected:
    ContentFolder content;
    World world;
    std::unique_ptr<AudioSystem> audio;
    SoundTrace trace;

    // The audio system is made here and not in a constructor because Output is virtual: during the
    // base constructor a derived fixture's choice would not be used yet. Derived fixtures do their
    // own preparation first and then call this.
    void SetUp() override {
        content.Write("Sounds/blop.wav", Wav(0.5));
        content.Write("Sounds/sparkle.wav", Wav(0.75, 22050, 2));
        content.Write("Sounds/long.wav", Wav(2.0));
        // Has the right first four letters but ends before any usable header, so the file is found
        // and yet gives no clip.
        content.Write("Sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        world.Resources().SetRoot(content.Root());
        audio = std::make_unique<AudioSystem>(world, Output());
    }
    // The system was made on the world, so it goes first, while the world and the trace listener
    // are still there.
    void TearDown() override { audio.reset(); }
    virtual AudioOutput Output() const { return AudioOutput::Silent; }

    AudioSource& Source(const std::string& name = "Speaker") {
        return world.CreateObject(name).AddComponent<AudioSource>();
    }
    // Runs headless frames until the source falls silent; returns the game time that took.
    double SecondsUntilSilent(const AudioSource& source, double limit = 10) {
        // Counts whole frames, so the answer is the clip's length rounded up to a frame. The limit
        // ends the loop when a source does not fall silent; the returned time is then too long for
        // the caller's check.
        const double start = world.Time().now;
        while (source.IsPlaying() && world.Time().now - start < limit) {
            world.Frame(kFrame);
        }
        return world.Time().now - start;
    }
};

// --- clip lengths -------------------------------------------------------------------------------

struct LengthCase {
    double seconds;
    int rate;
    int channels;
    int bits;
};

class WavLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WavLength, IsReadFromTheHeaders) {
    const LengthCase& c = GetParam();
    const auto bytes = Wav(c.seconds, c.rate, c.channels, c.bits);
    const auto seconds = engine::ProbeClipSeconds(bytes);
    ASSERT_TRUE(seconds.has_value());
    // The tolerance is one sample frame, since a WAV file holds a whole number of them: at 8000 Hz
    // that is 0.000125 s.
    EXPECT_NEAR(*seconds, c.seconds, 1.0 / c.rate);
}

INSTANTIATE_TEST_SUITE_P(Cases, WavLength,
                         ::testing::Values(LengthCase{0.5, 8000, 1, 16},
                                           LengthCase{1.25, 44100, 2, 16},
                                           LengthCase{0.1, 48000, 1, 8},
                                           LengthCase{3.0, 22050, 2, 32}),
                         [](const auto& info) {
                             // The first case becomes "Mono8000Hz16Bit". The seconds are left out
                             // of the name: 0.5 would bring in a dot, which GoogleTest does not
                             // accept there. Two cases that differ only in seconds would therefore
                             // clash.
                             const LengthCase& c = info.param;
                             return (c.channels == 1 ? "Mono" : "Stereo") + std::to_string(c.rate) +
                                    "Hz" + std::to_string(c.bits) + "Bit";
                         });

TEST(ClipLength, OggVorbisIsTheLastGranuleOverTheRate) {
    // 88200 / 44100 = 2 s, and 11025 / 22050 = 0.5 s covers a stream shorter than one second's
    // worth of samples.
    EXPECT_NEAR(engine::ProbeClipSeconds(OggVorbisHeaders(44100, 88200)).value(), 2.0, 1e-9);
    EXPECT_NEAR(engine::ProbeClipSeconds(OggVorbisHeaders(22050, 11025)).value(), 0.5, 1e-9);
}

TEST(ClipLength, OtherBytesHaveNone) {
    const std::vector<std::vector<unsigned char>> cases{
        {}, {'R', 'I', 'F', 'F'}, {'O', 'g', 'g', 'S', 0}, {'I', 'D', '3', 4, 0, 0, 0}};
    // Nothing at all, a bare RIFF tag, an Ogg tag with one byte after it, and the start of an ID3
    // tag: each must give no length rather than zero.
    for (const auto& bytes : cases) {
        EXPECT_FALSE(engine::ProbeClipSeconds(bytes).has_value()) << bytes.size() << " bytes";
    }
}

// A file cut short anywhere is read within its bytes (the sanitizer build checks that) and has
// no length while its first header is incomplete.
struct CutCase {
    const char* label;
    std::vector<unsigned char> whole;
    // Below this many bytes a length must not be reported. From here on a cut file may have one or
    // not.
    std::size_t firstHeaderBytes;
};

class ClipCutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(ClipCutShort, HasNoLengthUntilItsFirstHeaderIsWhole) {
    const CutCase& c = GetParam();
    // The whole file must have a length first, or the missing lengths below would prove nothing
    // about the cuts.
    ASSERT_TRUE(engine::ProbeClipSeconds(c.whole).has_value());
    for (std::size_t n = 0; n < c.whole.size(); ++n) {
        // Each cut gets its own buffer of just n bytes. A read past the end then leaves the
        // allocation, which the sanitizer notices; a view into the whole file would hide it.
        const std::vector<unsigned char> cut(c.whole.begin(), c.whole.begin() + n);
        const auto seconds = engine::ProbeClipSeconds(cut);
        if (n < c.firstHeaderBytes) {
            EXPECT_FALSE(seconds.has_value()) << "cut at " << n;
        } else if (seconds) {
            // Between the first header and the end either answer is right, but a length worked out
            // from partial data must not be negative.
            EXPECT_GE(*seconds, 0.0) << "cut at " << n;
        }
    }
}

// 27 is the fixed part of an Ogg page header. 44 is the plain WAV header: 12 bytes of RIFF, 24 of
// the format chunk and 8 to open the data chunk.
INSTANTIATE_TEST_SUITE_P(Cases, ClipCutShort,
                         ::testing::Values(CutCase{"OggVorbis", OggVorbisHeaders(44100, 88200), 27},
                                           CutCase{"Wav", Wav(0.01), 44}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- silent output: playing lasts the clip's length in game time -------------------------------

TEST_F(AudioTest, PlayingLastsTheClipsLengthInGameTime) {
    AudioSource& source = Source();
    // Both clips go through the same source, so the second round also shows that a source can be
    // used again after its clip ran out.
    for (const auto& [path, seconds] :
         std::vector<std::pair<std::string, double>>{{"Sounds/blop", 0.5}, {"Sounds/long", 2.0}}) {
        source.SetClip(path);
        ASSERT_NE(source.Clip(), nullptr) << path;
        EXPECT_NEAR(source.Clip()->Seconds(), seconds, 1e-3);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        const double took = SecondsUntilSilent(source);
        // Half a second is 30 frames, so the end is seen at 0.5 s or one frame later. The 1e-6
        // takes up the rounding of adding many frame times.
        EXPECT_GE(took, seconds - 1e-6) << path;
        EXPECT_LT(took, seconds + kFrame + 1e-6) << path;
    }
}

TEST_F(AudioTest, EveryStartedClipIsTraced) {
    AudioSource& bank = Source("Bank");
    AudioSource& voice = Source("Voice");
    bank.PlayOneShot(audio->Load("Sounds/blop"), 0.4f);
    voice.SetClip("Sounds/long");
    voice.Play();
    bank.PlayOneShot(audio->Load("Sounds/sparkle"), 0.3f);
    // One list for both sources, in the order of the starts: one-shots and a source's own clip are
    // traced alike.
    EXPECT_EQ(trace.Paths(),
              (std::vector<std::string>{"Sounds/blop", "Sounds/long", "Sounds/sparkle"}));
}

TEST_F(AudioTest, ClipsAreCachedByTheirLookupKey) {
    auto first = audio->Load("Sounds/blop");
    ASSERT_NE(first, nullptr);
    // Compares pointers: the second load must hand out the same clip object, not an equal one.
    EXPECT_EQ(audio->Load("Sounds/blop"), first);
    // Another case of the same path finds the same sound, and keeps the path it was asked by.
    auto other = audio->Load("SOUNDS/Blop");
    ASSERT_NE(other, nullptr);
    // The two spellings need separate clip objects, since each carries its own path; what they
    // share is the sound behind them.
    EXPECT_EQ(other->Path(), "SOUNDS/Blop");
    EXPECT_EQ(other->Seconds(), first->Seconds());
}

// --- sources: overlap, replace, stop ------------------------------------------------------------

class AudioBehaviour : public AudioTest, public ::testing::WithParamInterface<AudioOutput> {
protected:
    AudioOutput Output() const override { return GetParam(); }
    void SetUp() override {
        // SDL's dummy driver is a real mixer that sends its output nowhere.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable has to be set before this call, because the audio system opens its
        // device in there.
        AudioTest::SetUp();
        // Without this check a device that failed to open would leave the Device run testing
        // silent output a second time.
        ASSERT_EQ(audio->HasDevice(), GetParam() == AudioOutput::Device);
    }
};

// A word spoken in capitals after the same word in small letters: one decoded sound, and the
// trace says which of the two was played.
TEST_P(AudioBehaviour, AClipAskedForInAnotherCaseSharesItsSamplesAndIsTracedAsAsked) {
    auto small = audio->Load("Sounds/blop");
    auto capitals = audio->Load("SOUNDS/BLOP");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(capitals, nullptr);
    // The same chunk address means that the samples were not decoded or stored twice, although the
    // two clips have different paths.
    EXPECT_EQ(capitals->Chunk(), small->Chunk());
    AudioSource& voice = Source("Voice");
    voice.SetClip("Sounds/blop");
    voice.Play();
    voice.SetClip("SOUNDS/BLOP");
    voice.Play();
    EXPECT_EQ(trace.Paths(), (std::vector<std::string>{"Sounds/blop", "SOUNDS/BLOP"}));
}

TEST_P(AudioBehaviour, OneShotsOverlap) {
    AudioSource& bank = Source();
    bank.PlayOneShot(audio->Load("Sounds/long"), 0.4f);
    bank.PlayOneShot(audio->Load("Sounds/long"), 0.8f);
    bank.PlayOneShot(audio->Load("Sounds/sparkle"));
    // Counts voices, not clips: the long clip was started twice and counts twice.
    EXPECT_EQ(bank.SoundingCount(), 3);
    EXPECT_TRUE(bank.IsPlaying());
}

TEST_P(AudioBehaviour, PlayReplacesTheSourcesOwnClipButNotItsOneShots) {
    AudioSource& source = Source();
    source.PlayOneShot(audio->Load("Sounds/long"));
    source.SetClip("Sounds/long");
    source.Play();
    // One one-shot and one own clip make 2. The next Play swaps the own clip and leaves the count
    // at 2; 3 would mean that the old one still sounds.
    EXPECT_EQ(source.SoundingCount(), 2);
    source.SetClip("Sounds/sparkle");
    source.Play();
    EXPECT_EQ(source.SoundingCount(), 2) << "the first own clip was cut off";
    // Stop ends the one-shots too, which Play leaves alone.
    source.Stop();
    EXPECT_EQ(source.SoundingCount(), 0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioBehaviour, AMissingOrDamagedClipPlaysNothing) {
    engine::LogCapture log;
    AudioSource& source = Source();
    // A good clip is sounding first, so the loop also shows that changing to a clip that cannot be
    // had ends the old sound.
    source.SetClip("Sounds/long");
    source.Play();
    for (const char* path : {"Sounds/nothing-here", "Sounds/broken"}) {
        source.SetClip(path);
        EXPECT_EQ(source.Clip(), nullptr) << path;
        source.Play();
        // A scene that waits for the source to fall silent would hang if a missing clip counted as
        // playing.
        EXPECT_FALSE(source.IsPlaying()) << "wait until silent ends at once: " << path;
        source.PlayOneShot(audio->Load(path));
        EXPECT_EQ(source.SoundingCount(), 0) << path;
    }
    EXPECT_EQ(trace.Paths(), std::vector<std::string>{"Sounds/long"});
    // The damaged file is asked for twice, by SetClip and by Load, but is reported once.
    EXPECT_EQ(log.CountContaining("Sounds/broken"), 1);
}

TEST_P(AudioBehaviour, AFullMixerDropsTheNewEffectNeverTheNarration) {
    AudioSource& bank = Source("Bank");
    AudioSource& narration = Source("Narration");
    narration.SetClip("Sounds/long");
    narration.Play();
    // Three starts more than there are effect channels, so the last three find none free and are
    // dropped.
    for (int i = 0; i < engine::kEffectChannels + 3; ++i) {
        bank.PlayOneShot(audio->Load("Sounds/long"));
    }
    EXPECT_EQ(bank.SoundingCount(), engine::kEffectChannels);
    EXPECT_TRUE(narration.IsPlaying());
    // The effects still hold all their channels here. The restart works because the narration's
    // channel is not one of theirs.
    narration.Play();
    EXPECT_TRUE(narration.IsPlaying()) << "a replaced narration clip still finds its channel";
}

TEST_P(AudioBehaviour, ASourceFallsSilentWhenItsObjectIsDeactivated) {
    AudioSource& source = Source();
    source.SetClip("Sounds/long");
    source.Play();
    // Both kinds of voice are sounding, so switching the object off has to end the own clip and
    // the one-shot.
    source.PlayOneShot(audio->Load("Sounds/long"));
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source plays nothing";
}

// Out of sight: every voice holds where it is, narration and effects alike, and still counts as
// sounding, so a wait until silent waits on; a voice started meanwhile starts held.
TEST_P(AudioBehaviour, PausedVoicesHoldAndStillSoundThenGoOn) {
    AudioSource& narration = Source("Narration");
    AudioSource& bank = Source("Bank");
    narration.SetClip("Sounds/long");
    narration.Play();
    bank.PlayOneShot(audio->Load("Sounds/blop"));
    // Two switches are needed: the audio system holds its voices, and the world stops the game
    // time that silent output runs on.
    audio->Pause();
    world.SetPaused(true);
    // Started straight on the system, without a source, to get a voice whose state can be asked
    // for during the pause.
    const engine::Voice late = audio->Start(audio->Load("Sounds/sparkle"), 1);
    // Longer than the longest clip, 2 s, so every voice would be over by now if the pause did not
    // hold it.
    world.Advance(3);
    EXPECT_TRUE(narration.IsPlaying());
    EXPECT_TRUE(bank.IsPlaying());
    EXPECT_TRUE(audio->IsSounding(late));
    if (audio->HasDevice()) {
        // With -1 the mixer counts all held channels: the narration, the blop and the late
        // sparkle.
        EXPECT_EQ(Mix_Paused(-1), 3) << "every sounding channel is held";
    }
    world.SetPaused(false);
    audio->Resume();
    if (audio->HasDevice()) {
        EXPECT_EQ(Mix_Paused(-1), 0);
    } else {
        // The pause came before any frame had run, so the full 2 s must be left. This is checked
        // for silent output alone, as a device plays by its own clock and not by game time.
        EXPECT_NEAR(SecondsUntilSilent(narration), 2.0, kFrame + 1e-6)
            << "the narration goes on from where it stood";
    }
}

// Each behaviour test runs once per output, so the two must agree on everything except what
// HasDevice branches on.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioBehaviour,
                         ::testing::Values(AudioOutput::Silent, AudioOutput::Device),
                         [](const auto& info) {
                             return info.param == AudioOutput::Device ? "Device" : "Silent";
                         });

// A world whose content holds one half-second clip, Sounds/blop.
class AudioDevice : public ::testing::Test {
protected:
    // Makes no audio system: each test sets the SDL driver first and then builds its own, which as
    // a local is gone before the world.
    AudioDevice() {
        content.Write("Sounds/blop.wav", Wav(0.5));
        world.Resources().SetRoot(content.Root());
    }
    ContentFolder content;
    World world;
};

TEST_F(AudioDevice, ThatDoesNotOpenLeavesOneInformationLineAndASilentRun) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    AudioSystem audio(world, AudioOutput::Device);
    EXPECT_FALSE(audio.HasDevice());
    // Exactly one line, and at Info level: a machine without sound is no error.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);

    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip("Sounds/blop");
    source.Play();
    // The clip lasts 0.5 s: it still sounds at 0.4 s and is over at 0.6 s, so game time has taken
    // over from the missing device.
    world.Advance(0.4);
    EXPECT_TRUE(source.IsPlaying());
    world.Advance(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

// The windowed runner builds its first scene, loading clips, before it knows a window can open;
// the device opens after, and must play what was loaded before it.
TEST_F(AudioDevice, OpenedLaterPlaysTheClipsLoadedBeforeIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    AudioSystem audio(world, AudioOutput::DeviceWhenOpened);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of SDL's audio starts before it opens";
    // Loaded while there is no device whose format its samples could be turned into.
    const auto clip = audio.Load("Sounds/blop");
    ASSERT_NE(clip, nullptr);

    audio.OpenDevice();
    // The second call must change nothing: the device stays open and the log stays empty.
    audio.OpenDevice();
    ASSERT_TRUE(audio.HasDevice());
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.PlayOneShot(clip, 1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NE(clip->Chunk(), nullptr) << "the clip kept its file for the device";
    EXPECT_TRUE(log.Lines().empty());
}

// A windowed run opens its device after its first picture; what was started before it, and is
// still sounding in game time, begins on the device then, on its own channel, with its volume and
// held if the game is out of sight, and its voice goes on naming it.
struct PendingStart {
    const char* name;
    // Runs after the voices were started and before the device opens. It gets the two voices under
    // test, the narration first.
    void (*beforeOpen)(AudioSystem&, World&, const std::vector<engine::Voice>&);
    bool sounds; // once the device is open
    // Between 0 and 1, as given to Start or SetVolume. Rows that no longer sound put 0 here, and
    // it is not checked for them.
    float volume;
    // Whether the mixer's channel is paused right after opening, before the test calls Resume.
    bool held;
};

using test_support::PrintTo;

using Voices = std::vector<engine::Voice>;

// The clip lasts 0.5 s, so after 0.45 s it must still be started on the device, and after 0.55 s
// it must not. The other rows change the voices without letting time pass.
const PendingStart kPendingStarts[] = {
    {"JustStarted", [](AudioSystem&, World&, const Voices&) {}, true, 0.6f, false},
    {"NearlyOver", [](AudioSystem&, World& w, const Voices&) { w.Advance(0.45); }, true, 0.6f,
     false},
    {"Ended", [](AudioSystem&, World& w, const Voices&) { w.Advance(0.55); }, false, 0, false},
    {"Stopped",
     [](AudioSystem& a, World&, const Voices& voices) {
         for (const engine::Voice& v : voices) {
             a.Stop(v);
         }
     },
     false, 0, false},
    {"VolumeChanged",
     [](AudioSystem& a, World&, const Voices& voices) {
         for (const engine::Voice& v : voices) {
             a.SetVolume(v, 0.25f);
         }
     },
     true, 0.25f, false},
    {"Paused", [](AudioSystem& a, World&, const Voices&) { a.Pause(); }, true, 0.6f, true},
    {"PausedThenResumed",
     [](AudioSystem& a, World&, const Voices&) {
         // A pause that ended before the device opened must leave no trace on it.
         a.Pause();
         a.Resume();
     },
     true, 0.6f, false},
};

class AudioDeviceOpenedLater : public AudioDevice,
                               public ::testing::WithParamInterface<PendingStart> {};

TEST_P(AudioDeviceOpenedLater, StartsWhatStillSoundsOnTheSameVoice) {
    const PendingStart& c = GetParam();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio(world, AudioOutput::DeviceWhenOpened);
    const auto clip = audio.Load("Sounds/blop");
    ASSERT_NE(clip, nullptr);
    // Keeps a channel for the narration, so that the effects started below cannot take it.
    const int narration = audio.ReserveChannel();
    // A narration on its reserved channel and an effect on the first free one, a channel apart
    // from the one a fresh start would take.
    const engine::Voice own = audio.Start(clip, 0.6f, narration);
    // Takes the first free effect channel, which pushes the next effect one further. Once this
    // voice is stopped its channel is free again, so opening the device by simply starting the
    // effect anew would put it here, and its voice would name the wrong channel.
    const engine::Voice gone = audio.Start(clip, 1);
    const engine::Voice effect = audio.Start(clip, 0.6f);
    audio.Stop(gone);
    c.beforeOpen(audio, world, {own, effect});
    // SDL_mixer marks a held channel with the clock's time and reads 0 as not held: as in a
    // game, where SDL's video started long before, the clock must be past its first tick.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    // Waits for the clock to leave 0; otherwise a channel held in the first millisecond would read
    // as not held and the "Paused" row would fail.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    // Asks again until the answer is true and lets other threads run in between. The check after
    // the loop makes sure that a device did open.
    while (!audio.OpenDeviceWhenLoaded()) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_EQ(Mix_Playing(gone.channel), 0) << "a voice stopped before is not started";
    for (const engine::Voice& voice : {own, effect}) {
        // The system's own answer and the mixer's must agree, or a voice would count as sounding
        // while nothing is heard, or the other way round.
        EXPECT_EQ(audio.IsSounding(voice), c.sounds) << "channel " << voice.channel;
        EXPECT_EQ(Mix_Playing(voice.channel) != 0, c.sounds) << "channel " << voice.channel;
        if (c.sounds) {
            // A volume of -1 asks without changing anything. The mixer's scale ends at 128, so 0.6
            // gives 76.8, rounded to 77, and 0.25 gives 32.
            EXPECT_EQ(Mix_Volume(voice.channel, -1), std::lround(c.volume * MIX_MAX_VOLUME));
            EXPECT_EQ(Mix_Paused(voice.channel) != 0, c.held) << "channel " << voice.channel;
        }
    }
    // Lets go of the "Paused" row; for rows that are not held it must change nothing.
    audio.Resume();
    for (const engine::Voice& voice : {own, effect}) {
        if (!c.sounds) {
            continue;
        }
        // The voice names the mixer's sound from now on.
        EXPECT_EQ(Mix_Paused(voice.channel), 0);
        audio.SetVolume(voice, 0.5f);
        // Half of 128 is 64. The change has to reach the mixer's channel through the voice handed
        // out before the device was open.
        EXPECT_EQ(Mix_Volume(voice.channel, -1), MIX_MAX_VOLUME / 2);
        audio.Stop(voice);
        EXPECT_FALSE(audio.IsSounding(voice));
        EXPECT_EQ(Mix_Playing(voice.channel), 0);
    }
    // With -1 the mixer counts all playing channels. Both voices are stopped or over, so any other
    // number means an extra start.
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing else was started";
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioDeviceOpenedLater, ::testing::ValuesIn(kPendingStarts),
                         test_support::CaseName{});

// Without a device after all, what was started before goes on in game time.
TEST_F(AudioDevice, ThatCannotOpenLaterLeavesTheStartsBeforeItSoundingInGameTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    AudioSystem audio(world, AudioOutput::DeviceWhenOpened);
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip("Sounds/blop");
    source.Play();
    // These 0.2 s pass before the device is tried, and they count towards the clip's 0.5 s.
    world.Advance(0.2);
    audio.OpenDevice();
    EXPECT_FALSE(audio.HasDevice());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    // Now 0.4 s in all: still sounding, so the failed opening neither ended the clip nor started
    // it over. The last step reaches 0.6 s, past its end.
    world.Advance(0.2);
    EXPECT_TRUE(source.IsPlaying());
    world.Advance(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioWithoutSystem, SourcesPlayNothing) {
    World world;
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    // No system was made for this world, so each of these calls must do nothing and must not fail.
    source.SetClip("Sounds/blop");
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioWithoutSystem, ASourceSaysOnceThatTheWorldHasNoAudioSystem) {
    engine::LogCapture log;
    World world;
    AudioSource& source = world.CreateObject("Narrator").AddComponent<AudioSource>();
    source.SetClip("Sounds/blop");
    source.Play();
    // The clip is made by hand, since there is no system here to load one.
    source.PlayOneShot(std::make_shared<const engine::AudioClip>("Sounds/blop", 0.5, nullptr), 1);
    EXPECT_FALSE(source.IsPlaying());
    // Several calls in a row run into the missing system, but the source reports it a single time.
    EXPECT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.CountContaining("AudioSource on \"Narrator\" needs the audio system "
                                  "(engine::AudioSystem), which this world does not have: make "
                                  "one"),
              1);
}

} // namespace

// --- decoding: in the background after the first frame, or on the spot when played first --------

class AudioDecoding : public AudioTest {
protected:
    AudioOutput Output() const override { return AudioOutput::Device; }
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto unknownFormat = Wav(0.5);
        // Byte 20 is where the format tag starts: 12 bytes of RIFF header and 8 that open the
        // format chunk come before it. The rest stays as it was, so the length can still be read.
        unknownFormat[20] =
            0x55; // an MPEG layer 3 format tag: the headers read, the samples do not
        // Written before the base SetUp, which makes the audio system.
        content.Write("Sounds/mpeg.wav", unknownFormat);
        AudioTest::SetUp();
        ASSERT_TRUE(audio->HasDevice());
    }
};

TEST_F(AudioDecoding, LoadingReadsTheLengthAndLeavesTheSamplesForLater) {
    const auto clip = audio->Load("Sounds/sparkle");
    ASSERT_NE(clip, nullptr);
    // Loading stops after the headers, so a scene with many clips does not wait for their samples.
    EXPECT_FALSE(clip->Decoded());
    EXPECT_NEAR(clip->Seconds(), 0.75, 1e-3);
}

TEST_F(AudioDecoding, AClipPlayedBeforeTheBackgroundDecodeIsDecodedThenAndSounds) {
    const auto blop = audio->Load("Sounds/blop");
    const auto sparkle = audio->Load("Sounds/sparkle");
    AudioSource& bank = Source();
    bank.PlayOneShot(sparkle, 0.3f);
    // The background decode was not started in this test, so playing the clip must have decoded
    // it.
    EXPECT_TRUE(sparkle->Decoded());
    EXPECT_NE(sparkle->Chunk(), nullptr);
    EXPECT_TRUE(bank.IsPlaying());
    EXPECT_FALSE(blop->Decoded()) << "only the clip asked for is decoded on the spot";
    EXPECT_EQ(trace.Paths(), std::vector<std::string>{"Sounds/sparkle"});
}

TEST_F(AudioDecoding, TheBackgroundDecodesEveryClipLoadedAndOneAskedForMeanwhileStillSounds) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const char* path : {"Sounds/blop", "Sounds/sparkle", "Sounds/long"}) {
        clips.push_back(audio->Load(path));
    }
    audio->DecodeInBackground();
    AudioSource& bank = Source();
    // Plays the last clip loaded while the background work may still be under way. It must sound
    // whichever of the two gets to it first.
    bank.PlayOneShot(clips.back(), 0.4f);
    EXPECT_TRUE(bank.IsPlaying());
    world.Advance(0.5);
    // Has to come before the checks below: until the background work is finished, a clip may
    // rightly still be undecoded.
    audio->FinishBackgroundDecoding();
    EXPECT_FALSE(audio->DecodingInBackground());
    for (const auto& clip : clips) {
        EXPECT_TRUE(clip->Decoded()) << clip->Path();
        EXPECT_NE(clip->Chunk(), nullptr) << clip->Path();
    }
}

// The mixer's samples, whatever rate and channels the file had: the clip's length at the
// device's rate, channels and sample size; one channel, so a mono clip is not kept twice.
TEST_F(AudioDecoding, DecodedSamplesLastTheClipAtTheDevicesFormat) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // A result of 0 would mean that no device is open, and the three values would be left at 0.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(channels, 1);
    // Bytes for one moment in time over all channels: one channel of 16 bits gives 1 * 16 / 8 = 2.
    const double frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    for (const char* path : {"Sounds/blop", "Sounds/sparkle", "Sounds/long"}) {
        const auto clip = audio->Load(path);
        ASSERT_NE(clip, nullptr) << path;
        // Nothing has played this clip or started the background decode, so asking for the chunk
        // is itself what decodes it.
        const Mix_Chunk* chunk = clip->Chunk();
        ASSERT_NE(chunk, nullptr) << path;
        // Bytes over frame size over rate gives seconds. At a device rate of 44100 Hz with 2-byte
        // frames, 0.75 s would be 66150 bytes. The 0.01 s leaves room for the conversion between
        // rates.
        EXPECT_NEAR(chunk->alen / frameBytes / rate, clip->Seconds(), 0.01) << path;
        // Reads the buffer as 16-bit samples, so this part relies on the device having opened with
        // a 16-bit format.
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(Sint16);
        EXPECT_TRUE(std::any_of(samples, samples + count, [](Sint16 v) { return v != 0; }))
            << path << ": the square wave is there, not silence";
    }
}

TEST_F(AudioDecoding, AClipWhoseFileIsGoneByTheTimeItDecodesPlaysNothingAndIsLoggedOnce) {
    engine::LogCapture log;
    const auto clip = audio->Load("Sounds/long");
    ASSERT_NE(clip, nullptr);
    // The load took the length from the file and left the samples there, so removing it now makes
    // the later decode fail.
    std::filesystem::remove(content.Root() / "Sounds/long.wav");
    AudioSource& bank = Source();
    bank.PlayOneShot(clip);
    // The second start meets a clip that has already failed. It must not try, or log, again.
    bank.PlayOneShot(clip);
    // Decoded means that the attempt is over, not that it worked. The null chunk is what tells of
    // the failure.
    EXPECT_TRUE(clip->Decoded());
    EXPECT_EQ(clip->Chunk(), nullptr);
    EXPECT_EQ(log.CountContaining("Cannot decode the audio clip Sounds/long"), 1);
}

TEST_F(AudioDecoding, ASoundWhoseSamplesCannotBeDecodedPlaysNothingAndIsLoggedOnce) {
    engine::LogCapture log;
    const auto clip = audio->Load("Sounds/mpeg");
    // Unlike "Sounds/broken", this file gives a clip when loaded; the fault does not show until
    // its samples are wanted.
    ASSERT_NE(clip, nullptr) << "its headers are sound";
    AudioSource& bank = Source();
    bank.PlayOneShot(clip);
    bank.PlayOneShot(clip);
    EXPECT_EQ(clip->Chunk(), nullptr);
    // Both starts fail on the same clip, and one line is enough for it.
    EXPECT_EQ(log.CountContaining("Cannot decode the audio clip Sounds/mpeg"), 1);
}
