// The preferences file: reading by the position of each "=", the accepted
// ranges, the tuning walk, the 400-byte window, writing, and where the file
// lives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "TempDirFixture.h"
#include "model/PlektrixDoc.h"
#include "model/Preferences.h"

namespace fs = std::filesystem;

namespace {

// Every setting the file can carry, with the defaults of a new document.
struct Settings {
  // Flags are kept as int, 0 or 1, like the document's fields. An untouched Settings is the
  // expected result for a file that changes nothing.
  int numStrings = 6, positionWidth = 25, staveSpacing = 80, stringSpacing = 10;
  std::string rootNote = "E";
  int customTuning = 0;
  // Seven names are held even though the default number of strings is six; a shorter tuning in a
  // file replaces just the first entries.
  Tuning tuning{"E", "B", "G", "D", "A", "E", "A"};
  int powerChords = 2, volume = 100, pan = 64, reverb = 50, chorus = 0, instrument = 0, tempo = 100, device = 0,
      ringNotes = 0, loopPlay = 0, noteDuration = 4;

  // Copies the values out, so the result can be compared after the document is gone. The tuning
  // comes from the song, the rest from the document itself.
  static Settings Of(const CPlektrixDoc& d) {
    Settings s;
    s.numStrings = d.m_numStrings;
    s.positionWidth = d.m_positionWidth;
    s.staveSpacing = d.m_staveSpacing;
    s.stringSpacing = d.m_stringSpacing;
    s.rootNote = d.m_rootNote;
    s.customTuning = d.m_customTuning;
    s.tuning = d.m_song.GetTuning();
    s.powerChords = d.m_powerChordSize;
    s.volume = d.m_midiVolume;
    s.pan = d.m_midiPan;
    s.reverb = d.m_midiReverb;
    s.chorus = d.m_midiChorus;
    s.instrument = d.m_midiInstrument;
    s.tempo = d.m_midiTempo;
    s.device = d.m_midiDevice;
    s.ringNotes = d.m_midiRingNotes;
    s.loopPlay = d.m_midiLoopPlay;
    s.noteDuration = d.m_noteDuration;
    return s;
  }
  // The reverse of Of(). It assigns the fields directly with no range check, so the caller must
  // choose values that reading accepts if they are to survive a round trip.
  void ApplyTo(CPlektrixDoc& d) const {
    d.m_numStrings = numStrings;
    d.m_positionWidth = positionWidth;
    d.m_staveSpacing = staveSpacing;
    d.m_stringSpacing = stringSpacing;
    d.m_rootNote = rootNote;
    d.m_customTuning = customTuning;
    d.m_song.SetTuning(tuning);
    d.m_powerChordSize = powerChords;
    d.m_midiVolume = volume;
    d.m_midiPan = pan;
    d.m_midiReverb = reverb;
    d.m_midiChorus = chorus;
    d.m_midiInstrument = instrument;
    d.m_midiTempo = tempo;
    d.m_midiDevice = device;
    d.m_midiRingNotes = ringNotes;
    d.m_midiLoopPlay = loopPlay;
    d.m_noteDuration = noteDuration;
  }
  // The tuple holds references to the members and must not outlive this object. A setting left out
  // here is ignored by operator==, so a new field has to be added here as well as in Of(),
  // ApplyTo() and PrintTo().
  auto Tie() const {
    return std::tie(numStrings, positionWidth, staveSpacing, stringSpacing, rootNote, customTuning, tuning,
                    powerChords, volume, pan, reverb, chorus, instrument, tempo, device, ringNotes, loopPlay,
                    noteDuration);
  }
  bool operator==(const Settings& o) const { return Tie() == o.Tie(); }
};

// GoogleTest finds this by argument-dependent lookup and calls it when a comparison fails, so it
// must stay in the namespace of Settings. Without it a failure would show raw bytes.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "strings=" << s.numStrings << " width=" << s.positionWidth << " stave=" << s.staveSpacing
      << " stringSp=" << s.stringSpacing << " root=" << s.rootNote << " custom=" << s.customTuning << " tuning=";
  for (const auto& n : s.tuning) *os << n << ",";
  *os << " power=" << s.powerChords << " vol=" << s.volume << " pan=" << s.pan << " rev=" << s.reverb
      << " cho=" << s.chorus << " inst=" << s.instrument << " tempo=" << s.tempo << " dev=" << s.device
      << " ring=" << s.ringNotes << " loop=" << s.loopPlay << " dur=" << s.noteDuration;
}

// The file as written with the default settings, one entry per line.
const std::vector<std::string> kDefaultLines = {
    "[Plektrix]",    "NoOfStrings=6", "PositionWidth=25", "StaveSpacing=80",  "StringSpacing=10",
    "RootNote=E",    "CustomTuning=false", "Strings=ebgdaea", "PowerChords=2", "MidiVol=100",
    "MidiPan=64",    "MidiReverb=50", "MidiChorus=0",     "MidiInst=0",       "MidiTempo=100",
    "MidiDev=0",     "MidiRingNotes=false", "MidiLoopPlay=false", "NoteDuration=4"};

// The last line gets its line end too, matching the file as it is written.
std::string Join(const std::vector<std::string>& lines, const char* eol = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + eol;
  return out;
}

// The default file with some lines (1-based) replaced; "" drops the line.
std::string Ini(std::vector<std::pair<int, std::string>> changes) {
  // Works on a copy, and drops empty lines after all replacements are made, so line numbers refer
  // to the full default file even when an earlier line is removed. Numbers must lie from 1 to 19,
  // as the index is not checked.
  std::vector<std::string> lines = kDefaultLines;
  for (auto& [line, text] : changes) lines[line - 1] = text;
  std::vector<std::string> kept;
  for (auto& l : lines)
    if (!l.empty()) kept.push_back(l);
  return Join(kept);
}

// A file whose byte at index `at` is where `line` begins, padded with a line
// that holds no "=" after the header.
std::string WithLineAt(const std::string& line, std::size_t at) {
  // The header stays first because a file with a foreign header is ignored. The padding can stand
  // before the settings without shifting them, since a line without "=" does not count as a
  // setting.
  std::string head = "[Plektrix]\r\n";
  const std::string rest = Join({kDefaultLines.begin() + 1, kDefaultLines.end() - 3});  // NoOfStrings..MidiDev
  // Header, settings and the filler's line end take 12 + 224 + 2 = 238 bytes. For at = 382 the
  // filler is 144 characters, and `line` then starts at index 238 + 144 = 382.
  const std::size_t used = head.size() + rest.size() + 2;  // filler line's CR LF
  // The subtraction below is unsigned, so a smaller `at` would wrap round to a huge filler length.
  EXPECT_GT(at, used);
  return head + std::string(at - used, '#') + "\r\n" + rest + line;
}

// Makes missing parent directories first. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before a document reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A provider set by a test may refer to that test's local variables, so TearDown() replaces it
// before another test can construct a document.
class PreferencesTest : public TempDirTest {
 protected:
  void TearDown() override {
    SetMidiOutputCountProvider(nullptr);
    TempDirTest::TearDown();
  }
  fs::path UserFile() const { return ConfigHome() / "plektrix" / "plektrix.ini"; }
  // Constructing a document is what reads the preferences, so files, environment and provider must
  // be in place before this call.
  Settings ReadNewDocument() {
    CPlektrixDoc d;
    return Settings::Of(d);
  }
};

// One file text and its effect. `expect` lists just the differences from the defaults, so a
// setting it leaves out is checked as unchanged.
struct ReadCase {
  const char* name;
  std::string text;
  std::function<void(Settings&)> expect;  // changes from the defaults
  int midiOutputs = 0;
};

// Values are matched by the order of the "=" signs, not by key. In the swapped case 90 arrives as
// the position width, above its limit of 70, and 30 as the stave spacing, below 80, so both are
// refused. In the window cases "MidiRingNotes=true" has 18 bytes: starting at 382 it fills indexes
// 382 to 399 and is read whole, while starting at 383 it is cut to "tru" and does not count.
TEST_F(PreferencesTest, ReadingFileTexts) {
  const ReadCase cases[] = {
      {"defaults as written", Join(kDefaultLines), [](Settings&) {}},
      {"custom tuning dagdad", Ini({{7, "CustomTuning=true"}, {8, "Strings=dagdad"}}),
       [](Settings& s) {
         s.customTuning = 1;
         // Six names are given, so the seventh entry keeps its default A.
         s.tuning = {"D", "A", "G", "D", "A", "D", "A"};
       }},
      {"sharps", Ini({{7, "CustomTuning=TRUE"}, {8, "Strings=c#f#b"}}),
       [](Settings& s) {
         s.customTuning = 1;
         // "c#", "f#" and "b" fill the first three entries; the other four keep their defaults.
         s.tuning = {"C#", "F#", "B", "D", "A", "E", "A"};
       }},
      {"no flats: bb is two B strings", Ini({{7, "CustomTuning=True"}, {8, "Strings=bb"}}),
       [](Settings& s) {
         s.customTuning = 1;
         s.tuning = {"B", "B", "G", "D", "A", "E", "A"};
       }},
      {"at most seven names, unknown characters skipped", Ini({{7, "CustomTuning=true"}, {8, "Strings=e#h1gdaebg"}}),
       [](Settings& s) {
         s.customTuning = 1;
         // The "#" after e, the "h" and the "1" are skipped, which leaves exactly seven names from
         // ten characters.
         s.tuning = {"E", "G", "D", "A", "E", "B", "G"};
       }},
      {"tuning ignored when CustomTuning is false", Ini({{8, "Strings=dagdad"}}), [](Settings&) {}},
      {"tuning ignored when CustomTuning is invalid", Ini({{7, "CustomTuning=yes"}, {8, "Strings=dagdad"}}),
       [](Settings&) {}},
      {"CustomTuning missing: later values shift by one setting",
       Ini({{2, "NoOfStrings=5"}, {7, ""}, {8, "Strings=dagdad"}}),
       [](Settings& s) {
         // With one "=" missing, "dagdad" is taken as the CustomTuning flag and is not true, and
         // PowerChords' 2 falls on the tuning, which is then ignored. MidiVol's 100 falls on the
         // power chord size and is refused, so that stays 2.
         s.numStrings = 5;
         s.volume = 64;       // MidiPan's value
         s.pan = 50;          // MidiReverb's
         s.reverb = 0;        // MidiChorus's
         s.instrument = 100;  // MidiTempo's; MidiDev's 0 is refused as a tempo
       }},
      {"swapped PositionWidth and StaveSpacing",
       Ini({{2, "NoOfStrings=5"}, {3, "StaveSpacing=90"}, {4, "PositionWidth=30"}}),
       [](Settings& s) { s.numStrings = 5; }},
      {"MidiDev 2 with two devices", Ini({{16, "MidiDev=2"}}), [](Settings& s) { s.device = 2; }, 2},
      {"MidiDev 3 with two devices", Ini({{16, "MidiDev=3"}}), [](Settings&) {}, 2},
      {"MidiDev 1 with no device", Ini({{16, "MidiDev=1"}}), [](Settings&) {}, 0},
      {"TRUEX on both flag lines", Ini({{17, "MidiRingNotes=TRUEX"}, {18, "MidiLoopPlay=TRUEX"}}),
       [](Settings& s) { s.loopPlay = 1; }},
      {"trailing blank fails an exact comparison",
       Ini({{7, "CustomTuning=true "}, {8, "Strings=dagdad"}, {17, "MidiRingNotes=true "},
            {18, "MidiLoopPlay=true "}}),
       [](Settings& s) { s.loopPlay = 1; }},
      {"lower-case header and LF line ends",
       Join({"[plektrix]", "noofstrings=4", "a=21", "b=81", "c=9", "d=g", "e=true", "f=dgdgbd"}, "\n"),
       [](Settings& s) {
         // The keys after the first are placeholders, which shows that just the position counts.
         // The header and the flag are compared without regard to case, and settings after the
         // last line keep their defaults.
         s.numStrings = 4;
         s.positionWidth = 21;
         s.staveSpacing = 81;
         s.stringSpacing = 9;
         s.rootNote = "G";
         s.customTuning = 1;
         s.tuning = {"D", "G", "D", "G", "B", "D", "A"};
       }},
      {"foreign header ignores the whole file", "[Settings]\r\n" + Ini({{2, "NoOfStrings=5"}}), [](Settings&) {}},
      {"upper limits accepted, numbers read as atoi does",
       Ini({{2, "NoOfStrings=7"}, {3, "PositionWidth=  +70 wide"}, {4, "StaveSpacing=100"}, {5, "StringSpacing=20"},
            {6, "RootNote=a"}, {9, "PowerChords=3x"}, {10, "MidiVol=127"}, {11, "MidiPan=0"}, {12, "MidiReverb=127"},
            {13, "MidiChorus=127"}, {14, "MidiInst=127"}, {15, "MidiTempo=400"}, {17, "MidiRingNotes=true"},
            {19, "NoteDuration=16"}}),
       [](Settings& s) {
         // These are the highest values accepted; the next case tries several just past them, such
         // as 71, 21 and 128. "  +70 wide" gives 70 because atoi skips leading blanks, takes the
         // sign and stops at the first character that is no digit.
         s.numStrings = 7;
         s.positionWidth = 70;
         s.staveSpacing = 100;
         s.stringSpacing = 20;
         s.rootNote = "A";
         s.powerChords = 3;
         s.volume = 127;
         s.pan = 0;
         s.reverb = 127;
         s.chorus = 127;
         s.instrument = 127;
         s.tempo = 400;
         s.ringNotes = 1;
         s.noteDuration = 16;
       }},
      {"values out of range keep their defaults",
       Ini({{2, "NoOfStrings=3"}, {3, "PositionWidth=71"}, {4, "StaveSpacing=79"}, {5, "StringSpacing=21"},
            {6, "RootNote=H"}, {9, "PowerChords=4"}, {10, "MidiVol=128"}, {11, "MidiPan=-1"}, {12, "MidiReverb=-3"},
            {15, "MidiTempo=99999999999999999999"}, {16, "MidiDev=-1"}, {19, "NoteDuration=3"}}),
       [](Settings&) {}},
      {"root note with a trailing blank", Ini({{6, "RootNote=G "}}), [](Settings&) {}},
      // The window: only the first 400 bytes of the file are read.
      {"value ends at byte 400", WithLineAt("MidiRingNotes=true\r\nMidiLoopPlay=true\r\n", 400 - 18),
       [](Settings& s) { s.ringNotes = 1; }},
      {"= is byte 400, its value beyond", WithLineAt("MidiRingNotes=true\r\n", 399 - 13), [](Settings&) {}},
      {"value cut by the window", WithLineAt("MidiRingNotes=true\r\n", 400 - 17), [](Settings&) {}},
      {"CR at byte 400 belongs to the LF after it", WithLineAt("MidiRingNotes=true\r\n", 400 - 19),
       [](Settings& s) { s.ringNotes = 1; }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Dir() / "plektrix.ini", c.text);
    // Captured by value, so the installed provider holds no reference to the loop's case.
    const int outputs = c.midiOutputs;
    // Must come before ReadNewDocument(), because a port number is checked against this count
    // while the file is read.
    SetMidiOutputCountProvider([outputs] { return outputs; });
    Settings expected;
    c.expect(expected);
    EXPECT_EQ(ReadNewDocument(), expected);
  }
}

TEST_F(PreferencesTest, MidiDevicesAreCountedOnlyForAPortNumber) {
  // Counting opens the system's MIDI sequencer: a start with MidiDev=0 must
  // not pay for it.
  int calls = 0;
  // The comma expression counts the call and then reports one device, whatever the count has
  // reached.
  SetMidiOutputCountProvider([&calls] { return ++calls, 1; });
  CPlektrixDoc d;
  std::string error;
  ASSERT_TRUE(WritePreferences(d, error)) << error;
  EXPECT_EQ(ReadNewDocument().device, 0);
  EXPECT_EQ(calls, 0);
  std::string text = ReadFile(UserFile());
  // The 9 is the length of "MidiDev=0". With port 1 the reading has to check the number, and it
  // must ask for the device count exactly once.
  text.replace(text.find("MidiDev=0"), 9, "MidiDev=1");
  WriteFile(UserFile(), text);
  EXPECT_EQ(ReadNewDocument().device, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(PreferencesTest, DefaultsAreWrittenAsTheKnownText) {
  CPlektrixDoc d;
  std::string error;
  ASSERT_TRUE(WritePreferences(d, error)) << error;
  // Compared byte for byte, so the order of the lines, the spelling of the keys and the CR LF line
  // ends are all fixed.
  EXPECT_EQ(ReadFile(UserFile()), Join(kDefaultLines));
  // Saving preferences must not make the song count as changed.
  EXPECT_FALSE(d.IsModified());
}

// Each value differs from its default, so a setting that is not written, or not read back, shows
// up as a mismatch.
TEST_F(PreferencesTest, WrittenSettingsReadBack) {
  // Three outputs make device 3 acceptable; with fewer, reading would fall back to 0.
  SetMidiOutputCountProvider([] { return 3; });
  Settings s;
  s.numStrings = 7;
  s.positionWidth = 31;
  s.staveSpacing = 95;
  s.stringSpacing = 12;
  s.rootNote = "D";
  s.customTuning = 1;
  s.tuning = {"D", "A#", "G", "D", "A", "D", "F#"};
  s.powerChords = 3;
  s.volume = 90;
  s.pan = 10;
  s.reverb = 20;
  s.chorus = 30;
  s.instrument = 25;
  s.tempo = 180;
  s.device = 3;
  s.ringNotes = 1;
  s.loopPlay = 1;
  s.noteDuration = 16;
  {
    CPlektrixDoc d;
    s.ApplyTo(d);
    std::string error;
    ASSERT_TRUE(WritePreferences(d, error)) << error;
  }
  const std::string text = ReadFile(UserFile());
  // Names are written in lower case with no separator, so the sharp sign alone tells "a#" from "a"
  // when the text is read back.
  EXPECT_NE(text.find("\r\nStrings=da#gdadf#\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nMidiLoopPlay=true\r\nNoteDuration=16\r\n"), std::string::npos) << text;
  EXPECT_EQ(ReadNewDocument(), s);
}

// The user file is read first with 5 strings, then a file in the current directory takes over with
// 4. The write must follow the file that was read, leaving the user's one as it was.
TEST_F(PreferencesTest, CurrentDirectoryFileComesFirstAndIsTheOneWritten) {
  WriteFile(UserFile(), Ini({{2, "NoOfStrings=5"}}));
  EXPECT_EQ(ReadNewDocument().numStrings, 5);
  EXPECT_EQ(LastReadPreferencesPath(), UserFile().string());

  WriteFile(Dir() / "plektrix.ini", Ini({{2, "NoOfStrings=4"}}));
  // This document has to be made after the local file exists, since its construction decides which
  // path the write uses.
  CPlektrixDoc d;
  EXPECT_EQ(d.m_numStrings, 4);
  EXPECT_EQ(PreferencesWritePath(), (Dir() / "plektrix.ini").string());

  d.m_midiTempo = 120;
  std::string error;
  ASSERT_TRUE(WritePreferences(d, error)) << error;
  EXPECT_NE(ReadFile(Dir() / "plektrix.ini").find("MidiTempo=120\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(UserFile()), Ini({{2, "NoOfStrings=5"}}));  // untouched
  // Nothing is left beside the target.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dir())) ++entries;
  EXPECT_EQ(entries, 2);  // plektrix.ini and config/
}

// With nothing to read, the last-read path is empty and the write goes to the per-user place,
// making its directory on the way. The next document then finds that file, and no file appears in
// the current directory.
TEST_F(PreferencesTest, NoFileAnywhereWritesToANewUserDirectory) {
  CPlektrixDoc d;
  EXPECT_EQ(LastReadPreferencesPath(), "");
  EXPECT_EQ(PreferencesWritePath(), UserFile().string());
  ASSERT_FALSE(fs::exists(UserFile().parent_path()));
  d.m_noteDuration = 8;
  std::string error;
  ASSERT_TRUE(WritePreferences(d, error)) << error;
  EXPECT_EQ(ReadNewDocument().noteDuration, 8);
  EXPECT_EQ(LastReadPreferencesPath(), UserFile().string());
  EXPECT_FALSE(fs::exists(Dir() / "plektrix.ini"));
}

TEST_F(PreferencesTest, EmptyConfigHomeFallsBackToHome) {
  const char* oldHome = std::getenv("HOME");
  // The value is copied because a later setenv may invalidate the pointer from getenv. After that,
  // oldHome serves just to tell whether HOME was set.
  const std::string savedHome = oldHome ? oldHome : "";
  const fs::path home = Dir() / "home";
  setenv("HOME", home.c_str(), 1);
  // Set but empty must count like unset, giving .config under HOME rather than a path starting at
  // the root.
  setenv("XDG_CONFIG_HOME", "", 1);
  const fs::path file = home / ".config" / "plektrix" / "plektrix.ini";
  EXPECT_EQ(UserPreferencesPath(), file.string());
  WriteFile(file, Ini({{15, "MidiTempo=60"}}));
  EXPECT_EQ(ReadNewDocument().tempo, 60);
  // The checks above are EXPECTs, which do not leave the function, so a failed one still reaches
  // this restore.
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

// Renaming a new file over the link would turn it into a regular file and cut it off from the
// shared one, so the write has to go to the link's target.
TEST_F(PreferencesTest, LinkedFileStaysLinked) {
  const fs::path shared = Dir() / "shared" / "guitar.ini";
  WriteFile(shared, Join(kDefaultLines));
  fs::create_symlink(shared, Dir() / "plektrix.ini");
  CPlektrixDoc d;
  d.m_midiVolume = 80;
  std::string error;
  ASSERT_TRUE(WritePreferences(d, error)) << error;
  EXPECT_TRUE(fs::is_symlink(Dir() / "plektrix.ini"));
  EXPECT_EQ(ReadNewDocument().volume, 80);
}

// A failed write must name the path and the system's reason, and leave the document, its modified
// flag and the last-read path as they were.
TEST_F(PreferencesTest, FailedWriteReportsTheFileErrorAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    fs::path target;
    int err;
  };
  const fs::path blocker = Dir() / "blocker";
  // The order matters: once the second case has made the directory plektrix.ini, the current
  // directory takes precedence and the per-user path of the first case would no longer be the
  // target.
  const Case cases[] = {
      // The per-user directory cannot be made: its parent is a regular file.
      {"parent is a file",
       [&] {
         WriteFile(blocker, "x");
         setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
       },
       blocker / "plektrix" / "plektrix.ini", ENOTDIR},
      // The file that was read is a directory and cannot be replaced.
      {"target is a directory", [&] { fs::create_directory(Dir() / "plektrix.ini"); }, Dir() / "plektrix.ini",
       EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs before the document is constructed, because that reads the preferences and settles the
    // path to write.
    c.setup();
    CPlektrixDoc d;
    d.m_midiTempo = 150;
    // Taken after construction, so the later comparison isolates what the failed write does to the
    // path.
    const std::string readBefore = LastReadPreferencesPath();
    std::string error;
    EXPECT_FALSE(WritePreferences(d, error));
    const std::string message = c.target.string() + ": " + std::strerror(c.err);
    EXPECT_EQ(error, message);
    EXPECT_EQ(d.m_midiTempo, 150);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(LastReadPreferencesPath(), readBefore);
    // No temporary file is left behind.
    for (const auto& e : fs::recursive_directory_iterator(Dir()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// Permission bits do not stop root, so this only runs for other users.
TEST_F(PreferencesTest, ReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
  const std::string text = Ini({{2, "NoOfStrings=5"}});
  WriteFile(Dir() / "plektrix.ini", text);
  // Replacing a file by rename needs write permission on the directory, not on the file, so the
  // missing write bit has to be respected by the writer itself.
  fs::permissions(Dir() / "plektrix.ini", fs::perms::owner_read);
  CPlektrixDoc d;
  d.m_numStrings = 7;
  std::string error;
  EXPECT_FALSE(WritePreferences(d, error));
  EXPECT_EQ(error, (Dir() / "plektrix.ini").string() + ": " + std::strerror(EACCES));
  // The old text must still be complete, so the refusal has to come before the file is truncated
  // or replaced.
  EXPECT_EQ(ReadFile(Dir() / "plektrix.ini"), text);
}

}  // namespace
