/*
 * Checks how sound headers are read, from WAV and Ogg bytes built in memory up to files found
 * through Resources. The in-memory cases change one detail of a well-formed file and expect either
 * a clip with the right length or a logged reason. The loading test redirects the global resources
 * path to a temporary folder and puts it back at its end, since the last test reads the real game
 * sounds through the same path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_test_clips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFileInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

using namespace engine;
using engine::testing::PutTag;
using engine::testing::PutU32;
using engine::testing::WavBytes;

TEST(AudioClipTest, ReadsLengthAndFormatFromTheWavHeader) {
  AudioClipPtr clip = AudioClip::FromMemory("beep", WavBytes(0.75, 2, 44100));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  // Samples are counted per channel: 0.75 * 44100 = 33075, not the 66150 values that both channels
  // hold together.
  EXPECT_EQ(clip->samples(), 33075);
  EXPECT_NEAR(clip->length(), 0.75, 1e-6);
}

TEST(AudioClipTest, SkipsOtherChunksAndTheirPadding) {
  std::vector<std::uint8_t> wav = WavBytes(0.5);
  // An odd-sized LIST chunk before "fmt " is followed by one pad byte.
  std::vector<std::uint8_t> list;
  PutTag(list, "LIST");
  // The declared size leaves out the pad byte, so a reader that moved on by 3 instead of 4 would
  // miss the start of "fmt ".
  PutU32(list, 3);
  list.insert(list.end(), {'a', 'b', 'c', 0});
  // Offset 12 is just past "RIFF", the size and "WAVE", where the first chunk begins.
  wav.insert(wav.begin() + 12, list.begin(), list.end());
  AudioClipPtr clip = AudioClip::FromMemory("padded", wav);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.5, 1e-6);
}

TEST(AudioClipTest, TruncatedDataPlaysWhatIsThere) {
  std::vector<std::uint8_t> wav = WavBytes(1.0);
  // One second of mono sound at 22050 Hz takes 44100 bytes. Only the bytes are cut, not the size
  // in the header, so the length has to come from the 11025 samples left.
  wav.resize(wav.size() - 22050);  // half of the 16-bit samples are missing
  AudioClipPtr clip = AudioClip::FromMemory("cut", wav);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.5, 1e-6);
}

TEST(AudioClipTest, DamagedFilesAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> noFormat = WavBytes(0.1);
  noFormat[12] = 'x';  // "fmt " renamed: an unknown chunk, then data without a format
  std::vector<std::uint8_t> noData = WavBytes(0.1);
  // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the cut falls just
  // before the data chunk.
  noData.resize(36);
  // Each row fails at a different stage, from an unknown signature through the RIFF type and the
  // format to the missing data, and the reason has to name that stage.
  std::vector<Case> cases = {
      {"empty", {}, "neither WAV nor Ogg"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither WAV nor Ogg"},
      {"riff-only", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a WAVE file"},
      {"no-format", noFormat, "data before the format chunk"},
      {"adpcm", WavBytes(0.1, 1, 22050, -1, 2), "unsupported encoding 2"},
      {"no-channels", WavBytes(0.1, 0), "invalid format"},
      {"no-data", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    engine::testing::LogCapture cap;
    EXPECT_FALSE(AudioClip::FromMemory(c.name, c.bytes)) << c.name;
    EXPECT_TRUE(cap.Contains(LogLevel::Error, std::string("\"") + c.name + "\" is not a readable sound: " + c.reason))
        << c.name;
  }
}

TEST(AudioClipTest, HugeDeclaredSizeDoesNotReadPastTheFile) {
  // The data chunk claims 0x7fffffff bytes, but only 0.2 * 22050 = 4410 samples of two bytes
  // follow, so the length is limited by what is there.
  AudioClipPtr clip = AudioClip::FromMemory("liar", WavBytes(0.2, 1, 22050, 0x7fffffff));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.2, 1e-4);
}

namespace {

// An Ogg page: header, one segment, body.
void OggPage(std::vector<std::uint8_t>& b, std::uint64_t granule, const std::vector<std::uint8_t>& body) {
  PutTag(b, "OggS");
  b.push_back(0);
  b.push_back(0);
  // The position is a 64-bit little-endian number, written as its low half and then its high half.
  PutU32(b, static_cast<std::uint32_t>(granule));
  PutU32(b, static_cast<std::uint32_t>(granule >> 32));
  PutU32(b, 1);  // serial
  PutU32(b, 0);  // sequence
  PutU32(b, 0);  // checksum (not checked)
  b.push_back(1);
  // With a single segment this byte is the whole body length. Bodies must stay below 255 bytes,
  // because 255 would mean that the packet continues in another segment.
  b.push_back(static_cast<std::uint8_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
}

}  // namespace

TEST(AudioClipTest, OggLengthComesFromTheLastPagePosition) {
  // A Vorbis identification header: packet type 1, the "vorbis" tag, a four-byte version and one
  // channel. The sample rate follows, and zeros fill it up to its full 30 bytes.
  std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
  PutU32(id, 22050);
  id.resize(30, 0);
  std::vector<std::uint8_t> ogg;
  OggPage(ogg, 0, id);
  OggPage(ogg, 11025, {0, 0, 0});
  // The length has to come from the page before this one: 11025 / 22050 = 0.5 seconds. Taking the
  // last page blindly would give an absurd length.
  OggPage(ogg, ~0ull, {0});  // a page on which no packet ends carries -1
  std::string error;
  auto info = ReadSoundFileInfo(ogg, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->frequency, 22050);
  EXPECT_NEAR(info->seconds(), 0.5, 1e-9);

  id[0] = 3;  // a comment header where the identification belongs
  std::vector<std::uint8_t> bad;
  OggPage(bad, 0, id);
  EXPECT_FALSE(ReadSoundFileInfo(bad, error));
  EXPECT_EQ(error, "not an Ogg Vorbis stream");
}

TEST(AudioClipTest, LoadFindsTheExtensionAndLogsWhatIsMissing) {
  engine::testing::TempFolder root;
  std::filesystem::create_directories(root.Path() / "Sounds");
  {
    auto bytes = WavBytes(0.3);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(root.Path() / "Sounds" / "ping.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string previous = Application::resourcesPath();
  Application::SetResourcesPath(root.Path().string());

  // The path has no extension; the loader finds the .wav file, and the clip is named after the
  // last part of the path.
  AudioClipPtr ping = Resources::Load<const AudioClip>("Sounds/ping");
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->name(), "ping");
  EXPECT_NEAR(ping->length(), 0.3, 1e-4);

  engine::testing::LogCapture cap;
  EXPECT_FALSE(Resources::Load<const AudioClip>("Sounds/pong"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources: no sound 'Sounds/pong'"));
  EXPECT_FALSE(Resources::Load<const AudioClip>("../Sounds/ping"));
  // This file does exist, so the refusal is about the absolute path and not about a missing sound.
  EXPECT_FALSE(Resources::Load<const AudioClip>((root.Path() / "Sounds" / "ping").string()));
  // Each of the three refused loads logs exactly one error.
  EXPECT_EQ(cap.Count(LogLevel::Error), 3);

  Application::SetResourcesPath(previous);
}

// The clips the game names in its scenes, plus the shared effects.
TEST(AudioClipTest, EveryGameSoundIsASmallMonoClip) {
  // A sound added to the game belongs in this list as well; its file must be mono at 22050 Hz.
  const char* names[] = {"explosion",    "tnt_bomb",        "glass_break_1",      "glass_break_2",
                         "glass_break_3", "gear_shift",      "engine_loop",        "nitro_boost",
                         "coin",          "button_click",    "victory_jingle",     "fail_sting",
                         "plane_fly",     "plane_explosion", "leaderboard_roll",   "leaderboard_finish",
                         "music_loop"};
  for (const char* name : names) {
    AudioClipPtr clip = Resources::Load<const AudioClip>(std::string("Sounds/") + name);
    // Stops at the first sound that does not load, since the checks below read from the clip.
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_EQ(clip->frequency(), 22050) << name;
    // Both bounds are exclusive; at 22050 Hz they correspond to 882 and 220500 samples.
    EXPECT_GT(clip->length(), 0.04f) << name;
    EXPECT_LT(clip->length(), 10.0f) << name;
  }
}
