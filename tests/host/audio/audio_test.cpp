// The audio module: which files it accepts, what it logs and plays, and how a bad file fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <variant>

#include "host/audio/audio.h"
#include "host/audio/mixer_audio_backend.h"
#include "host/audio/mixer_library.h"
#include "host/audio/null_audio_backend.h"
#include "host/audio/ogg_vorbis_file.h"
#include "host/audio/wav_file.h"
#include "host/log.h"
#include "host/regular_file.h"
#include "test_support.h"

namespace {

// The music of the process's SDL_mixer device plays.
bool mixerMusicPlays() {
  std::string error;
  const host::MixerLibrary* mix = host::mixerLibrary(error);
  EXPECT_NE(mix, nullptr) << error;
  return mix && mix->playingMusic();
}

void put16(std::string& out, unsigned v) { out += {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)}; }
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

struct WavSpec {
  unsigned format = 1, channels = 1, rate = 22050, bits = 16;
  std::string samples = std::string(8, '\0');
  std::int64_t dataSizeDelta = 0;  // what the data chunk's header claims beyond its real size
};

std::string wavBytes(const WavSpec& s) {
  std::string fmt, out = "RIFF";
  put16(fmt, s.format);
  put16(fmt, s.channels);
  put32(fmt, s.rate);
  put32(fmt, s.rate * s.channels * s.bits / 8);
  put16(fmt, s.channels * s.bits / 8);
  put16(fmt, s.bits);
  put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + s.samples.size()));
  out += "WAVEfmt ";
  put32(out, static_cast<std::uint32_t>(fmt.size()));
  out += fmt + "data";
  put32(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(s.samples.size()) + s.dataSizeDelta));
  return out + s.samples;
}

std::variant<host::WavFile, std::string> parse(const std::string& bytes) {
  return host::parseWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(WavFile, AcceptsPcmAndNamesWhatIsWrongWithTheRest) {
  std::string samples;
  put16(samples, 0x8001);  // -32767
  put16(samples, 1000);
  const std::string good = wavBytes({.samples = samples});
  const auto parsed = parse(good);
  ASSERT_TRUE(std::holds_alternative<host::WavFile>(parsed)) << std::get<std::string>(parsed);
  const auto& wav = std::get<host::WavFile>(parsed);
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.frames(), 2u);
  EXPECT_EQ(wav.sample16(0), -32767);
  EXPECT_EQ(wav.sample16(1), 1000);

  std::string withList = good;  // a chunk of another kind, odd-sized with its pad byte, before the data
  withList.insert(36, std::string("LIST\3\0\0\0abc\0", 12));
  EXPECT_TRUE(std::holds_alternative<host::WavFile>(parse(withList)));

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not a RIFF WAVE file"},
      {"RIFF\0\0\0\0AVI LIST", "not a RIFF WAVE file"},
      {good.substr(0, 30), "truncated fmt chunk"},
      {good.substr(0, 36), "no data chunk"},
      {wavBytes({.dataSizeDelta = 2}), "truncated data chunk"},
      {wavBytes({.samples = "abc"}), "data chunk of no whole sample frames"},
      {wavBytes({.samples = ""}), "data chunk of no whole sample frames"},
      {wavBytes({.format = 3, .bits = 32}), "not uncompressed PCM (format 3)"},
      {wavBytes({.bits = 24}), "unsupported sample size 24 bits"},
      {wavBytes({.channels = 6}), "unsupported channel count 6"},
      {wavBytes({.rate = 96000}), "unsupported sample rate 96000 Hz"},
  };
  for (const auto& [bytes, reason] : cases) {
    const auto result = parse(bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << reason;
    EXPECT_EQ(std::get<std::string>(result), reason);
  }
}

// A quarter second of a 440 Hz tone, mono at 22050 Hz, as oggenc writes it.
constexpr const char* kOggFixtureFile = SUSHI_SOURCE_DIR "/tests/host/audio/fixtures/tone.ogg";
std::string oggFixture() { return host::readRegularFile(kOggFixtureFile, host::kMaxSoundFileBytes); }

TEST(OggVorbisFile, AcceptsTheEncodersOutputAndNamesWhatIsWrongWithTheRest) {
  const std::string good = oggFixture();
  ASSERT_GT(good.size(), 100u);
  const auto parsed = host::parseOggVorbis({reinterpret_cast<const std::uint8_t*>(good.data()), good.size()});
  ASSERT_TRUE(std::holds_alternative<host::OggVorbisFile>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<host::OggVorbisFile>(parsed).channels, 1);
  EXPECT_EQ(std::get<host::OggVorbisFile>(parsed).sampleRate, 22050);

  // The identification packet starts at 28 (one lacing value); its channel count at 39, rate at 40.
  const auto changed = [&](std::size_t at, std::string bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not an Ogg file"},
      {wavBytes({}), "not an Ogg file"},
      {changed(5, std::string(1, '\0')), "the first Ogg page does not begin a stream"},
      {good.substr(0, 27), "truncated Ogg page"},
      {changed(28, "OpusHead"), "not Ogg Vorbis"},
      {good.substr(0, 40), "truncated Vorbis identification header"},
      {changed(39, std::string(1, '\6')), "unsupported channel count 6"},
      {changed(40, std::string("\0\x77\1\0", 4)), "unsupported sample rate 96000 Hz"},
  };
  for (const auto& [bytes, reason] : cases) {
    const auto result = host::parseOggVorbis({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << reason;
    EXPECT_EQ(std::get<std::string>(result), reason);
  }
}

struct AudioTest : ::testing::Test {
  test::HeadlessEngine run;
  host::LogCapture log;
  AudioTest() { host::Log::setEnabled(true); }
  ~AudioTest() override { host::Log::setEnabled(false); }
  host::Audio& install(bool muted = false) {
    auto backend = std::make_unique<host::NullAudioBackend>();
    null = backend.get();
    return static_cast<host::Audio&>(
        run.engine.addModule(std::make_unique<host::Audio>(std::move(backend), run.assets.path(), muted)));
  }
  host::NullAudioBackend* null = nullptr;
};

TEST_F(AudioTest, EachStartLogsAndPlaysAndMusicDoesNotRestartItself) {
  run.assets.write("Sound/Pop.wav", wavBytes({}));
  run.assets.write("Sound/Loop.wav", wavBytes({}));
  host::Audio& audio = install();
  audio.play("Sound/Pop");
  audio.play("Sound/Pop");
  audio.playMusic("Sound/Loop");
  audio.playMusic("Sound/Loop");
  EXPECT_EQ(null->plays("Sound/Pop"), 2);
  EXPECT_EQ(null->music(), "Sound/Loop");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"PlaySound(Sound/Pop)", "PlaySound(Sound/Pop)", "PlaySound(Sound/Loop)"}));
  audio.stopMusic();
  EXPECT_EQ(null->music(), "");
  audio.playMusic("Sound/Loop");
  EXPECT_EQ(null->music(), "Sound/Loop");
}

// Held music goes on from where it was when asked for again; another music, or a stop, ends it.
TEST_F(AudioTest, PausedMusicResumesWhenAskedForAgainAndOnlyThen) {
  run.assets.write("Sound/Loop.wav", wavBytes({}));
  run.assets.write("Sound/Other.wav", wavBytes({}));
  host::Audio& audio = install();
  audio.pauseMusic();  // nothing plays: nothing to hold
  EXPECT_FALSE(null->musicPaused());
  audio.playMusic("Sound/Loop");
  audio.pauseMusic();
  EXPECT_TRUE(null->musicPaused());
  audio.playMusic("Sound/Loop");
  EXPECT_FALSE(null->musicPaused());
  EXPECT_EQ(null->musicStarts("Sound/Loop"), 1);
  audio.pauseMusic();
  audio.playMusic("Sound/Other");
  EXPECT_EQ(null->music(), "Sound/Other");
  EXPECT_FALSE(null->musicPaused());
  audio.pauseMusic();
  audio.stopMusic();
  audio.playMusic("Sound/Other");  // after a stop: from the top
  EXPECT_EQ(null->musicStarts("Sound/Other"), 2);
  EXPECT_FALSE(null->musicPaused());
}

TEST_F(AudioTest, MissingOrBrokenFileIsOneErrorLineAndThatSoundStaysSilent) {
  run.assets.write("Sound/Pop.wav", wavBytes({}));
  run.assets.write("Sound/Broken.wav", wavBytes({.dataSizeDelta = 100}));
  host::Audio& audio = install();
  for (int i = 0; i < 2; ++i) {
    audio.play("Sound/Missing");
    audio.play("Sound/Broken");
    audio.playMusic("Sound/NoMusic");
    audio.play("Sound/Pop");
  }
  const std::string root = run.assets.path().string();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "sound \"Sound/Missing\": cannot play " + root + "/Sound/Missing.wav (no such file); the game goes on without it",
                "sound \"Sound/Broken\": cannot play " + root + "/Sound/Broken.wav (truncated data chunk); the game goes on "
                "without it",
                "sound \"Sound/NoMusic\": cannot play " + root + "/Sound/NoMusic.wav (no such file); the game goes on without it",
                "PlaySound(Sound/Pop)", "PlaySound(Sound/Pop)"}));
  EXPECT_EQ(null->plays("Sound/Broken"), 0);
  EXPECT_EQ(null->music(), "");
}

// The browser build packs Ogg Vorbis where the desktop has WAV: the same name finds either, the
// Ogg first, and a broken Ogg is reported under its own file name.
TEST_F(AudioTest, NameFindsTheOggOrTheWavFile) {
  run.assets.write("Sound/Both.wav", wavBytes({.dataSizeDelta = 100}));  // would fail, were it read
  run.assets.write("Sound/Both.ogg", oggFixture());
  run.assets.write("Sound/Wav.wav", wavBytes({}));
  run.assets.write("Sound/Broken.ogg", oggFixture().substr(0, 40));
  host::Audio& audio = install();
  audio.play("Sound/Both");
  audio.playMusic("Sound/Wav");
  audio.play("Sound/Broken");
  EXPECT_EQ(null->plays("Sound/Both"), 1);
  EXPECT_EQ(null->music(), "Sound/Wav");
  const std::string root = run.assets.path().string();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "PlaySound(Sound/Both)", "PlaySound(Sound/Wav)",
                             "sound \"Sound/Broken\": cannot play " + root + "/Sound/Broken.ogg (truncated Vorbis "
                             "identification header); the game goes on without it"}));
}

TEST_F(AudioTest, MutedRunPlaysAndLogsNothing) {
  run.assets.write("Sound/Pop.wav", wavBytes({}));
  host::Audio& audio = install(true);
  audio.play("Sound/Pop");
  audio.playMusic("Sound/Pop");
  EXPECT_EQ(null->plays("Sound/Pop"), 0);
  EXPECT_EQ(null->music(), "");
  EXPECT_TRUE(log.lines().empty());
}

// A run with a device opens it after its first frame is presented: nothing of it is on the path to
// that frame, the music asked for before starts then, and effects asked for before are dropped.
TEST_F(AudioTest, DeviceOpensAfterTheFirstPresentedFrameAndStartsTheMusicAskedForBefore) {
  run.assets.write("Sound/Pop.wav", wavBytes({}));
  run.assets.write("Sound/Loop.wav", wavBytes({.samples = std::string(4410, '\1')}));
  auto& audio = static_cast<host::Audio&>(
      run.engine.addModule(std::make_unique<host::Audio>(host::RunMode::Offscreen, run.assets.path())));
  audio.play("Sound/Pop");
  audio.playMusic("Sound/Loop");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"PlaySound(Sound/Loop)"})) << "the effect is dropped";
  EXPECT_FALSE(mixerMusicPlays()) << "no device taken before a frame";
  run.engine.runFrame();
  EXPECT_FALSE(mixerMusicPlays()) << "the first frame waits for no device";
  run.engine.runFrame();
  EXPECT_TRUE(mixerMusicPlays()) << "the second frame starts the music";
  audio.playMusic("Sound/Loop");
  audio.play("Sound/Pop");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"PlaySound(Sound/Loop)", "PlaySound(Sound/Pop)"}));
  audio.stopMusic();
}

// A windowed run tries the system's device on a thread started after the first presented frame,
// and takes it (or the dummy driver, on a machine without sound) once that thread is done: the
// music asked for at the start plays from then on.
TEST_F(AudioTest, WindowedRunTakesTheSystemDeviceAfterTheFirstFrameAndStartsTheWaitingMusic) {
  run.assets.write("Sound/Loop.wav", wavBytes({.samples = std::string(4410, '\1')}));
  auto& audio = static_cast<host::Audio&>(
      run.engine.addModule(std::make_unique<host::Audio>(host::RunMode::Windowed, run.assets.path())));
  audio.playMusic("Sound/Loop");
  run.engine.runFrame();
  EXPECT_FALSE(mixerMusicPlays()) << "the first frame waits for no device";
  for (int frame = 0; frame < 300 && !mixerMusicPlays(); ++frame) {
    run.engine.runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(mixerMusicPlays()) << "no device was taken in 3 s of frames";
  audio.stopMusic();
}

// The committed sounds through SDL_mixer on its dummy driver: every file decodes, none is refused.
TEST_F(AudioTest, MixerDecodesEveryCommittedSound) {
  std::string error;
  auto backend = host::MixerAudioBackend::open(true, error);
  ASSERT_NE(backend, nullptr) << error;
  host::Audio audio(std::move(backend), host::defaultAssetRoot(), false);
  for (const char* effect : {"Place", "Money", "Explosion", "LevelUp", "Clear", "Countdown", "Button"})
    audio.play(std::string("Sound/") + effect);
  audio.playMusic("Sound/Music");
  audio.stopMusic();
  audio.playMusic("Sound/Music");  // again while the first fades out
  for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("PlaySound(", 0), 0u) << line;
  EXPECT_EQ(log.lines().size(), 9u);
}

// What the browser build plays: an Ogg Vorbis file as an effect and as the streamed music.
TEST_F(AudioTest, MixerDecodesOggVorbisAsEffectAndMusic) {
  std::string error;
  auto backend = host::MixerAudioBackend::open(true, error);
  ASSERT_NE(backend, nullptr) << error;
  const std::string ogg = oggFixture();
  for (host::ClipKind kind : {host::ClipKind::Effect, host::ClipKind::Music}) {
    std::string reason;
    EXPECT_TRUE(backend->load("Sound/Tone", kOggFixtureFile, kind, host::SoundFormat::OggVorbis,
                              std::vector<std::uint8_t>(ogg.begin(), ogg.end()), reason))
        << reason;
  }
}

// The music streams from its file, not from the checked bytes: a file gone since it was read is
// refused with the reason, and effects, decoded from the bytes at once, do not need the file.
TEST_F(AudioTest, MixerStreamsTheMusicFromItsFile) {
  std::string error;
  auto backend = host::MixerAudioBackend::open(true, error);
  ASSERT_NE(backend, nullptr) << error;
  const std::string ogg = oggFixture();
  const std::filesystem::path gone = run.assets.path() / "Sound/Gone.ogg";
  std::string reason;
  EXPECT_TRUE(backend->load("Sound/Gone", gone, host::ClipKind::Effect, host::SoundFormat::OggVorbis,
                            std::vector<std::uint8_t>(ogg.begin(), ogg.end()), reason))
      << reason;
  EXPECT_FALSE(backend->load("Sound/Gone", gone, host::ClipKind::Music, host::SoundFormat::OggVorbis,
                             std::vector<std::uint8_t>(ogg.begin(), ogg.end()), reason));
  EXPECT_NE(reason.find("Gone.ogg"), std::string::npos) << reason;
}

}  // namespace
