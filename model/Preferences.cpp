#include "model/Preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/PlektrixDoc.h"

namespace fs = std::filesystem;

namespace {

int NoMidiOutputs() { return 0; }

std::function<int()>& MidiOutputCountProvider() {
  static std::function<int()> provider = NoMidiOutputs;
  return provider;
}

std::string& LastReadPath() {
  static std::string path;
  return path;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// atoi's reading of a number, but saturating: atoi itself is undefined for
// values out of range, and a saturated value is refused by every range below.
int ToInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\v' || s[i] == '\f' ||
                          s[i] == '\r'))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

void SetIfInRange(std::int32_t& member, std::string_view value, int lo, int hi) {
  const int n = ToInt(value);
  if (n >= lo && n <= hi) member = n;
}

void SetFlag(std::int32_t& member, std::string_view value) {
  if (value == "TRUE")
    member = 1;
  else if (value == "FALSE")
    member = 0;
}

// Sharps only: a flat has no meaning here, so "BB" names two B strings.
void ReadTuning(std::string_view value, Tuning& tuning) {
  std::size_t i = 0;
  int taken = 0;
  while (i < value.size() && taken < kStringCount) {
    const char c = value[i];
    const bool sharp = i + 1 < value.size() && value[i + 1] == '#' &&
                       (c == 'A' || c == 'C' || c == 'D' || c == 'F' || c == 'G');
    if (sharp) {
      tuning[taken++] = std::string(value.substr(i, 2));
      i += 2;
    } else if (c >= 'A' && c <= 'G') {
      tuning[taken++] = std::string(1, c);
      ++i;
    } else {
      ++i;
    }
  }
}

// Setting k (1-based) of the file: the order in which the values are written.
void ApplySetting(int k, std::string_view value, CPlektrixDoc& doc, Tuning& tuning) {
  switch (k) {
    case 1: SetIfInRange(doc.m_numStrings, value, 4, 7); break;
    case 2: SetIfInRange(doc.m_positionWidth, value, 20, 70); break;
    case 3: SetIfInRange(doc.m_staveSpacing, value, 80, 100); break;
    case 4: SetIfInRange(doc.m_stringSpacing, value, 8, 20); break;
    case 5:
      if (value.size() == 1 && value[0] >= 'A' && value[0] <= 'G') doc.m_rootNote = std::string(value);
      break;
    case 6: SetFlag(doc.m_customTuning, value); break;
    case 7:
      if (doc.m_customTuning == 1) ReadTuning(value, tuning);
      break;
    case 8: {
      const int n = ToInt(value);
      if (n == 2 || n == 3) doc.m_powerChordSize = n;
      break;
    }
    case 9: SetIfInRange(doc.m_midiVolume, value, 0, 127); break;
    case 10: SetIfInRange(doc.m_midiPan, value, 0, 127); break;
    case 11: SetIfInRange(doc.m_midiReverb, value, 0, 127); break;
    case 12: SetIfInRange(doc.m_midiChorus, value, 0, 127); break;
    case 13: SetIfInRange(doc.m_midiInstrument, value, 0, 127); break;
    case 14: SetIfInRange(doc.m_midiTempo, value, 2, 400); break;
    case 15: {
      // 0 is the system's mapper, n the output device n - 1. The devices
      // are only counted when a value needs it: counting opens the system's
      // MIDI sequencer.
      const auto& provider = MidiOutputCountProvider();
      const int n = ToInt(value);
      SetIfInRange(doc.m_midiDevice, value, 0, n > 0 && provider ? provider() : 0);
      break;
    }
    case 16: SetFlag(doc.m_midiRingNotes, value); break;
    case 17:
      // Files in the wild carry trailing text here; only the word counts.
      if (value.substr(0, 4) == "TRUE")
        doc.m_midiLoopPlay = 1;
      else if (value.substr(0, 5) == "FALSE")
        doc.m_midiLoopPlay = 0;
      break;
    case 18: {
      const int n = ToInt(value);
      if (n == 1 || n == 2 || n == 4 || n == 8 || n == 16) doc.m_noteDuration = n;
      break;
    }
    default: break;
  }
}

// The first kPreferencesReadLimit bytes of the file with each CR of a CR LF
// pair dropped. A CR that ends the window still belongs to a pair when the
// file's next byte is its LF. False when the file cannot be opened.
bool ReadWindow(const std::string& path, std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[kPreferencesReadLimit + 1];
  const std::size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  const std::size_t size = n < static_cast<std::size_t>(kPreferencesReadLimit) ? n : kPreferencesReadLimit;
  const bool lfAfterWindow = n > size && buf[size] == '\n';
  content.clear();
  for (std::size_t i = 0; i < size; ++i) {
    if (buf[i] == '\r' && (i + 1 < size ? buf[i + 1] == '\n' : lfAfterWindow)) continue;
    content.push_back(buf[i]);
  }
  return true;
}

std::string CurrentDirPreferencesPath() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string(kPreferencesFileName) : (cwd / kPreferencesFileName).string();
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string ErrorText(const std::string& path, int err) { return path + ": " + std::strerror(err); }

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

void SetMidiOutputCountProvider(std::function<int()> provider) {
  MidiOutputCountProvider() = provider ? std::move(provider) : std::function<int()>(NoMidiOutputs);
}

std::string UserPreferencesPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    base = fs::path(home) / ".config";
  }
  return (base / "plektrix" / kPreferencesFileName).string();
}

std::string LastReadPreferencesPath() { return LastReadPath(); }

std::string PreferencesWritePath() {
  return LastReadPath().empty() ? UserPreferencesPath() : LastReadPath();
}

void ApplyPreferencesText(const std::string& content, CPlektrixDoc& doc, Tuning& tuning) {
  std::string text = content;
  for (char& c : text) c = AsciiUpper(c);
  if (text.compare(0, 10, "[PLEKTRIX]") != 0) return;

  // The values go by the position of their "=" among all of them; key names
  // are never looked at.
  int k = 0;
  std::size_t i = 11;
  while (i < text.size() && k < 18) {
    if (text[i] != '=') {
      ++i;
      continue;
    }
    std::size_t end = text.find('\n', i + 1);
    if (end == std::string::npos) end = text.size();
    ApplySetting(++k, std::string_view(text).substr(i + 1, end - i - 1), doc, tuning);
    i = end + 1;
  }
}

void ReadPreferences(CPlektrixDoc& doc, Tuning& tuning) {
  std::string path = CurrentDirPreferencesPath();
  std::error_code ec;
  if (!fs::exists(path, ec)) path = UserPreferencesPath();

  LastReadPath().clear();
  std::string content;
  if (path.empty() || !ReadWindow(path, content)) return;
  LastReadPath() = path;
  ApplyPreferencesText(content, doc, tuning);
}

std::string FormatPreferences(const CPlektrixDoc& doc) {
  std::string strings;
  for (const std::string& name : doc.m_song.GetTuning()) strings += name;
  for (char& c : strings) c = AsciiLower(c);

  auto number = [](const char* key, int value) { return std::string(key) + "=" + std::to_string(value) + "\r\n"; };
  auto flag = [](const char* key, int value) {
    return std::string(key) + (value == 1 ? "=true" : "=false") + "\r\n";
  };
  std::string text = "[Plektrix]\r\n";
  text += number("NoOfStrings", doc.m_numStrings);
  text += number("PositionWidth", doc.m_positionWidth);
  text += number("StaveSpacing", doc.m_staveSpacing);
  text += number("StringSpacing", doc.m_stringSpacing);
  text += "RootNote=" + doc.m_rootNote + "\r\n";
  text += flag("CustomTuning", doc.m_customTuning);
  text += "Strings=" + strings + "\r\n";
  text += number("PowerChords", doc.m_powerChordSize);
  text += number("MidiVol", doc.m_midiVolume);
  text += number("MidiPan", doc.m_midiPan);
  text += number("MidiReverb", doc.m_midiReverb);
  text += number("MidiChorus", doc.m_midiChorus);
  text += number("MidiInst", doc.m_midiInstrument);
  text += number("MidiTempo", doc.m_midiTempo);
  text += number("MidiDev", doc.m_midiDevice);
  text += flag("MidiRingNotes", doc.m_midiRingNotes);
  text += flag("MidiLoopPlay", doc.m_midiLoopPlay);
  text += number("NoteDuration", doc.m_noteDuration);
  return text;
}

bool WritePreferences(const CPlektrixDoc& doc, std::string& error) {
  std::string target = PreferencesWritePath();
  if (target.empty()) {
    error = std::string(kPreferencesFileName) + ": " + std::strerror(ENOENT) + " (no home directory)";
    return false;
  }
  std::error_code ec;
  if (LastReadPath().empty()) {
    fs::create_directories(fs::path(target).parent_path(), ec);
    if (ec) {
      error = target + ": " + ec.message();
      return false;
    }
  }
  // A linked settings file stays linked: the new text replaces what it points to.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved.string();
  }

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // A file the user made read-only is not replaced behind their back.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    error = ErrorText(target, errno);
    return false;
  }

  // Written beside the target and renamed over it, so a crash leaves either
  // the old file or the new one, never half of one.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = ErrorText(target, errno);
    return false;
  }
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);

  const std::string text = FormatPreferences(doc);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = ErrorText(target, err);
    return false;
  }
  // The rename itself reaches the disk with the directory; best effort.
  const std::string dir = fs::path(target).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
