// The song file: the document's fields in a fixed order, then the seven
// strings with their notes and effects as object records.
//
// Loading never trusts the file. Structure that the song's rules depend on
// (seven strings, equal note counts, whole column positions, fret codes, at
// most four effects of distinct groups per note) must be right or the file is
// refused. Settings and per-position values that are merely out of range
// (layout, MIDI values, durations, string numbers, tuning names) fall back to
// their defaults, so a guitarist's song is kept. Everything is read into
// staging objects first; the document changes only once the whole file has
// been read.
#include "model/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "model/Archive.h"
#include "model/PageRules.h"
#include "model/PlektrixDoc.h"

namespace {

// Defaults of the stored settings; the accepted ranges are the preferences'.
constexpr int kDefaultNumStrings = 6;
constexpr int kDefaultPositionWidth = 25;
constexpr int kDefaultStaveSpacing = 80;
constexpr int kDefaultStringSpacing = 10;
constexpr int kDefaultDuration = 4;
constexpr int kDefaultMidiVolume = 100;
constexpr int kDefaultMidiInstrument = 0;
constexpr int kDefaultMidiTempo = 100;
constexpr int kDefaultMidiPan = 64;
constexpr int kDefaultMidiReverb = 50;
constexpr int kDefaultMidiChorus = 0;
constexpr int kDefaultEffectTempo = 100;  // what the tempo dialog proposes

// Smallest stored sizes, which bound every count against the data left.
constexpr std::size_t kMinStringRecord = 2 + 1 + 1 + 2;  // class part, number, name, count
constexpr std::size_t kMinNoteRecord = 2 + 4 + 2;        // class part, four bytes, count
constexpr std::size_t kMinEffectRecord = 2;              // class part

constexpr std::uint8_t kStoredEmpty = 100;
constexpr std::uint8_t kStoredMuffled = 101;
constexpr std::uint8_t kStoredColumn = 102;

[[noreturn]] void Malformed(const char* what) { throw CArchiveException(CArchiveException::kBadValue, what); }

bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

std::int32_t InRangeOr(std::int32_t v, std::int32_t lo, std::int32_t hi, std::int32_t fallback) {
  return InRange(v, lo, hi) ? v : fallback;
}

bool IsDuration(std::int32_t d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16; }

bool IsNoteName(const std::string& name) { return NoteNameSemitone(name) >= 0; }

bool IsRootNote(const std::string& root) { return root.size() == 1 && root[0] >= 'A' && root[0] <= 'G'; }

void StoreFont(CArchive& ar, const LogFont& f) {
  ar.WriteString(f.lfFaceName);
  ar.WriteByte(f.lfWeight == 700 ? 1 : 0);
  ar.WriteByte(f.lfItalic == 1 ? 1 : 0);
  ar.WriteByte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(-f.lfHeight) & 0xFF));
}

// Reads a font record into f, keeping the fields the file does not hold.
void LoadFont(CArchive& ar, LogFont& f) {
  std::string face = ar.ReadString();
  if (face.size() > LogFont::kMaxFaceName) face.resize(LogFont::kMaxFaceName);
  f.lfFaceName = std::move(face);
  f.lfWeight = ar.ReadByte() == 1 ? 700 : 400;
  f.lfItalic = ar.ReadByte() == 1 ? 1 : 0;
  f.lfHeight = -static_cast<std::int32_t>(ar.ReadByte());
}

void TrimTrailingSpace(std::string& s) {
  const auto end = s.find_last_not_of(" \t\n\v\f\r");
  s.erase(end == std::string::npos ? 0 : end + 1);
}

// Everything the file holds, read before the document is touched.
struct StagedDocument {
  std::string copyrightYear, title, artist, album, writtenBy, transcribedBy, rootNote;
  std::int32_t stavesPerPage = 0, numStrings = 0, positionWidth = 0, staveSpacing = 0, stringSpacing = 0;
  std::int32_t customTuning = 0, midiVolume = 0, midiInstrument = 0, midiTempo = 0, midiRingNotes = 0;
  std::int32_t midiPan = 0, midiReverb = 0, midiChorus = 0;
  LogFont tabFont, titleFont, artistFont, attributesFont;
  CStave song;
};

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

std::string FileError(const std::string& path, int err) { return path + ": " + std::strerror(err); }

}  // namespace

// ---- effects

void CEffect::Serialize(CArchive& ar) {
  // Kinds without a value already have theirs from the constructor.
  if (ar.IsLoading() && m_tag.empty()) SetClassTag();
}

void CTextEffect::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar.WriteString(m_text);
  else
    m_text = ar.ReadString();
  CEffect::Serialize(ar);
}

void CDirectionEffect::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar.WriteByte(static_cast<std::uint8_t>(m_direction & 0xFF));
  else
    m_direction = ar.ReadByte();
  CEffect::Serialize(ar);
}

void CTempo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_tempo);
  } else {
    // Playback divides by the tempo.
    m_tempo = InRangeOr(ar.ReadInt32(), 2, 400, kDefaultEffectTempo);
  }
  CEffect::Serialize(ar);
}

void CSeparatorRepeatStart::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar.WriteByte(static_cast<std::uint8_t>(m_count & 0xFF));
  else
    m_count = ar.ReadByte();
  CEffect::Serialize(ar);
}

// ---- notes, strings, the song

void CNote::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    std::uint8_t fret;
    switch (m_fret) {
      case kFretEmpty: fret = kStoredEmpty; break;
      case kFretMuffled: fret = kStoredMuffled; break;
      case kFretColumn: fret = kStoredColumn; break;
      default: fret = static_cast<std::uint8_t>(m_fret & 0xFF); break;
    }
    ar.WriteByte(fret);
    ar.WriteByte(m_ghost);
    ar.WriteByte(static_cast<std::uint8_t>(m_string & 0xFF));
    ar.WriteByte(static_cast<std::uint8_t>(m_duration & 0xFF));
    ar.WriteCount(m_effects.size());
    for (const auto& e : m_effects) {
      const SerialClass* cls = SerialClassOfEffect(e->ClassName());
      if (!cls) throw CArchiveException(CArchiveException::kBadClass, "effect class not registered");
      ar.WriteObjectHeader(*cls);
      e->Serialize(ar);
    }
    return;
  }

  // Fret, ghost, string and duration: one byte each.
  const std::uint8_t* bytes = ar.ReadBytes(4);
  const std::uint8_t fret = bytes[0];
  if (fret == kStoredEmpty)
    m_fret = kFretEmpty;
  else if (fret == kStoredMuffled)
    m_fret = kFretMuffled;
  else if (fret == kStoredColumn)
    m_fret = kFretColumn;
  else if (fret <= kMaxFret)
    m_fret = fret;
  else
    Malformed("fret code");  // drawing and playback assume 0..24
  m_ghost = bytes[1] != 0 ? 1 : 0;
  m_string = bytes[2];
  m_duration = bytes[3];

  const std::size_t count = ar.ReadCount(kMinEffectRecord);
  if (count > static_cast<std::size_t>(kMaxEffectsPerNote)) Malformed("too many effects");
  // A note being loaded is a staging object: a failure discards it whole.
  m_effects.clear();
  if (count == 0) return;
  m_effects.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const SerialClass& cls = ar.ReadObjectHeader(ObjectKind::Effect);
    std::unique_ptr<CEffect> e = cls.effect->create();
    e->Serialize(ar);
    for (const auto& other : m_effects)
      if (other->GroupDigit() == e->GroupDigit()) Malformed("two effects of one group");
    m_effects.push_back(std::move(e));
  }
}

void CGtrString::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteByte(static_cast<std::uint8_t>(m_number & 0xFF));
    ar.WriteString(m_noteName);
    ar.WriteCount(m_notes.size());
    const SerialClass& noteClass = SerialClasses()[1];
    for (const auto& n : m_notes) {
      ar.WriteObjectHeader(noteClass);
      n->Serialize(ar);
    }
    return;
  }

  m_number = ar.ReadByte();
  m_noteName = ar.ReadString();
  const std::size_t count = ar.ReadCount(kMinNoteRecord);
  std::vector<std::unique_ptr<CNote>> notes;
  notes.reserve(count);  // bounded by the data left, see ReadCount
  for (std::size_t i = 0; i < count; ++i) {
    ar.ReadObjectHeader(ObjectKind::Note);
    auto note = std::make_unique<CNote>();
    note->Serialize(ar);
    notes.push_back(std::move(note));
  }
  m_notes = std::move(notes);
}

void CStave::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(m_strings.size());
    const SerialClass& stringClass = SerialClasses()[0];
    for (const auto& s : m_strings) {
      ar.WriteObjectHeader(stringClass);
      s->Serialize(ar);
    }
    return;
  }

  if (ar.ReadCount(kMinStringRecord) != static_cast<std::size_t>(kStringCount)) Malformed("string count");
  std::vector<std::unique_ptr<CGtrString>> strings;
  for (int i = 0; i < kStringCount; ++i) {
    ar.ReadObjectHeader(ObjectKind::String);
    auto s = std::make_unique<CGtrString>();
    s->Serialize(ar);
    strings.push_back(std::move(s));
  }

  const std::size_t positions = strings.front()->m_notes.size();
  for (const auto& s : strings)
    if (s->m_notes.size() != positions) Malformed("note counts differ between strings");

  for (std::size_t p = 0; p < positions; ++p) {
    const bool column = strings.front()->m_notes[p]->m_fret == kFretColumn;
    // Every reader takes a position's duration from the first string.
    std::int32_t duration = strings.front()->m_notes[p]->m_duration;
    if (!IsDuration(duration)) duration = kDefaultDuration;
    for (int i = 0; i < kStringCount; ++i) {
      CNote& n = *strings[static_cast<std::size_t>(i)]->m_notes[p];
      if ((n.m_fret == kFretColumn) != column) Malformed("partial column position");
      n.m_duration = duration;
      // The list order is what numbers a string; the stored numbers only repeat it.
      n.m_string = i + 1;
    }
  }
  for (int i = 0; i < kStringCount; ++i) {
    CGtrString& s = *strings[static_cast<std::size_t>(i)];
    s.m_number = i + 1;
    if (!IsNoteName(s.m_noteName)) s.m_noteName = CPlektrixDoc::kDefaultTuning[i];
  }
  m_strings = std::move(strings);
}

// ---- the document

void CPlektrixDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(kFileSignature);
    ar.WriteString(m_copyrightYear);
    ar.WriteInt32(m_stavesPerPage);
    ar.WriteInt32(m_numStrings);
    ar.WriteInt32(m_positionWidth);
    ar.WriteString(m_title);
    ar.WriteString(m_artist);
    ar.WriteString(m_album);
    ar.WriteString(m_writtenBy);
    ar.WriteInt32(m_staveSpacing);
    ar.WriteInt32(m_stringSpacing);
    ar.WriteString(m_transcribedBy);
    ar.WriteString(m_rootNote);
    ar.WriteInt32(m_customTuning);
    ar.WriteInt32(m_midiVolume);
    ar.WriteInt32(m_midiInstrument);
    ar.WriteInt32(m_midiTempo);
    ar.WriteInt32(m_midiRingNotes);
    ar.WriteInt32(m_midiPan);
    ar.WriteInt32(m_midiReverb);
    ar.WriteInt32(m_midiChorus);
    StoreFont(ar, m_tabFont);
    StoreFont(ar, m_titleFont);
    StoreFont(ar, m_artistFont);
    StoreFont(ar, m_attributesFont);
    m_song.Serialize(ar);
    return;
  }

  StagedDocument d;
  ar.ReadString();  // the signature, checked by the caller
  d.copyrightYear = ar.ReadString();
  d.stavesPerPage = ar.ReadInt32();
  d.numStrings = ar.ReadInt32();
  d.positionWidth = ar.ReadInt32();
  d.title = ar.ReadString();
  d.artist = ar.ReadString();
  d.album = ar.ReadString();
  d.writtenBy = ar.ReadString();
  d.staveSpacing = ar.ReadInt32();
  d.stringSpacing = ar.ReadInt32();
  d.transcribedBy = ar.ReadString();
  d.rootNote = ar.ReadString();
  d.customTuning = ar.ReadInt32();
  d.midiVolume = ar.ReadInt32();
  d.midiInstrument = ar.ReadInt32();
  d.midiTempo = ar.ReadInt32();
  d.midiRingNotes = ar.ReadInt32();
  d.midiPan = ar.ReadInt32();
  d.midiReverb = ar.ReadInt32();
  d.midiChorus = ar.ReadInt32();
  d.tabFont = m_tabFont;
  d.titleFont = m_titleFont;
  d.artistFont = m_artistFont;
  d.attributesFont = m_attributesFont;
  LoadFont(ar, d.tabFont);
  LoadFont(ar, d.titleFont);
  LoadFont(ar, d.artistFont);
  LoadFont(ar, d.attributesFont);
  d.song.Serialize(ar);
  // Anything after the last string is ignored, as it always was.

  // Settings out of range take their defaults: the page arithmetic divides by
  // the layout values, playback sends the MIDI values as data bytes.
  bool layoutReplaced = false;
  auto layout = [&layoutReplaced](std::int32_t v, std::int32_t lo, std::int32_t hi, std::int32_t fallback) {
    if (InRange(v, lo, hi)) return v;
    layoutReplaced = true;
    return fallback;
  };
  d.numStrings = layout(d.numStrings, 4, 7, kDefaultNumStrings);
  d.positionWidth = layout(d.positionWidth, 20, 70, kDefaultPositionWidth);
  d.staveSpacing = layout(d.staveSpacing, 80, 100, kDefaultStaveSpacing);
  d.stringSpacing = layout(d.stringSpacing, 8, 20, kDefaultStringSpacing);
  // Kept as stored unless it is no page's count for this layout.
  const int fits =
      pagerules::StavesPerPage(d.staveSpacing, d.stringSpacing * (d.numStrings - 1) + d.staveSpacing);
  if (layoutReplaced || !InRange(d.stavesPerPage, 1, fits)) d.stavesPerPage = fits;
  if (!IsRootNote(d.rootNote)) d.rootNote = "E";
  d.customTuning = InRangeOr(d.customTuning, 0, 1, 0);
  d.midiVolume = InRangeOr(d.midiVolume, 0, 127, kDefaultMidiVolume);
  d.midiInstrument = InRangeOr(d.midiInstrument, 0, 127, kDefaultMidiInstrument);
  d.midiTempo = InRangeOr(d.midiTempo, 2, 400, kDefaultMidiTempo);
  d.midiRingNotes = InRangeOr(d.midiRingNotes, 0, 1, 0);
  d.midiPan = InRangeOr(d.midiPan, 0, 127, kDefaultMidiPan);
  d.midiReverb = InRangeOr(d.midiReverb, 0, 127, kDefaultMidiReverb);
  d.midiChorus = InRangeOr(d.midiChorus, 0, 127, kDefaultMidiChorus);

  // A song always has a position to put the cursor on.
  if (d.song.GetPositionCount() == 0)
    d.song.AppendPosition(IsDuration(m_noteDuration) ? m_noteDuration : kDefaultDuration);

  // Strings taken out of use lose their notes, judged against the count in
  // use before this file.
  d.song.m_numStrings = m_numStrings;
  d.song.m_maxFret = kMaxFret;
  d.song.SetLayout(d.numStrings, d.stringSpacing, d.positionWidth, d.staveSpacing);
  TrimTrailingSpace(d.transcribedBy);

  // The whole file was read: from here on nothing can fail.
  m_song.m_strings = std::move(d.song.m_strings);
  m_song.m_numStrings = d.song.m_numStrings;
  m_song.m_maxFret = d.song.m_maxFret;
  m_song.m_stringSpacing = d.song.m_stringSpacing;
  m_song.m_positionWidth = d.song.m_positionWidth;
  m_song.m_staveSpacing = d.song.m_staveSpacing;
  m_copyrightYear = std::move(d.copyrightYear);
  m_title = std::move(d.title);
  m_artist = std::move(d.artist);
  m_album = std::move(d.album);
  m_writtenBy = std::move(d.writtenBy);
  m_transcribedBy = std::move(d.transcribedBy);
  if (!m_transcribedBy.empty()) m_transcriberEditable = 0;
  m_rootNote = std::move(d.rootNote);
  m_stavesPerPage = d.stavesPerPage;
  m_numStrings = d.numStrings;
  m_positionWidth = d.positionWidth;
  m_staveSpacing = d.staveSpacing;
  m_stringSpacing = d.stringSpacing;
  m_customTuning = d.customTuning;
  m_midiVolume = d.midiVolume;
  m_midiInstrument = d.midiInstrument;
  m_midiTempo = d.midiTempo;
  m_midiRingNotes = d.midiRingNotes;
  m_midiPan = d.midiPan;
  m_midiReverb = d.midiReverb;
  m_midiChorus = d.midiChorus;
  m_tabFont = std::move(d.tabFont);
  m_titleFont = std::move(d.titleFont);
  m_artistFont = std::move(d.artistFont);
  m_attributesFont = std::move(d.attributesFont);
}

bool LoadDocumentFromBytes(CPlektrixDoc& doc, const std::uint8_t* data, std::size_t size, std::string& error) {
  // The length byte is not looked at: a longer first string that begins with
  // the signature is read whole by Serialize.
  if (!data || size < 6 || std::memcmp(data + 1, kFileSignature, 5) != 0) {
    error = kMsgNotPlektrixFile;
    return false;
  }
  CArchive ar(data, size);
  try {
    doc.Serialize(ar);
  } catch (const CArchiveException&) {
    error = kMsgUnexpectedFormat;
    return false;
  } catch (const std::bad_alloc&) {
    error = kMsgOpenFailed;
    return false;
  }
  doc.SetModifiedFlag(false);
  doc.UpdateAllViews(kHintLoaded);
  return true;
}

std::vector<std::uint8_t> SaveDocumentToBytes(CPlektrixDoc& doc) {
  CArchive ar;
  doc.Serialize(ar);
  return ar.TakeBuffer();
}

bool CPlektrixDoc::OnOpenDocument(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(path, data, error)) return false;
  return LoadDocumentFromBytes(*this, data.data(), data.size(), error);
}

bool CPlektrixDoc::OnSaveDocument(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> data;
  try {
    data = SaveDocumentToBytes(*this);
  } catch (const CArchiveException&) {
    error = kMsgSaveFailed;
    return false;
  } catch (const std::bad_alloc&) {
    error = kMsgSaveFailed;
    return false;
  }
  if (!WriteFileAtomically(path, data.data(), data.size(), error)) return false;
  SetModifiedFlag(false);
  return true;
}

// ---- files

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::string& error) {
  errno = 0;
  // Non-blocking, so that opening a pipe cannot wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = FileError(path, ErrnoOr(EIO));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : ErrnoOr(EINVAL);
    ::close(fd);
    error = FileError(path, err);
    return false;
  }
  // Read straight into place; a file that grows meanwhile is read on.
  std::vector<std::uint8_t> buf;
  std::size_t used = 0;
  try {
    buf.resize(static_cast<std::size_t>(st.st_size) + 1);
    for (;;) {
      if (used == buf.size()) buf.resize(buf.size() * 2);
      const ssize_t n = ::read(fd, buf.data() + used, buf.size() - used);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = ErrnoOr(EIO);
        ::close(fd);
        error = FileError(path, err);
        return false;
      }
      used += static_cast<std::size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    error = kMsgOpenFailed;
    return false;
  }
  buf.resize(used);
  ::close(fd);
  data = std::move(buf);
  return true;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error) {
  CSafeFile file;
  if (!file.Open(path, error)) return false;
  file.Write(data, size);
  return file.Commit(error);
}

CSafeFile::~CSafeFile() { Discard(); }

void CSafeFile::Discard() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_tmp.c_str());
  m_fd = -1;
}

bool CSafeFile::Fail(int err, std::string& error) {
  Discard();
  error = FileError(m_path, err);
  return false;
}

bool CSafeFile::Open(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  Discard();
  m_path = path;
  m_writeError = 0;
  std::error_code ec;
  fs::path target(path);
  // Replace the file a link points to, not the link.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (target.filename().empty()) {
    error = FileError(path, EISDIR);
    return false;
  }
  // A file the user made read-only is not replaced behind their back.
  errno = 0;
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    error = FileError(path, ErrnoOr(EACCES));
    return false;
  }
  m_target = target.string();
  m_dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  m_tmp = (fs::path(m_dir) / ("." + target.filename().string() + ".XXXXXX")).string();

  errno = 0;
  m_fd = ::mkstemp(m_tmp.data());
  if (m_fd < 0) {
    error = FileError(path, ErrnoOr(EIO));
    return false;
  }
  // The new file gets the old one's permissions, or the usual ones.
  struct stat st {};
  mode_t mode;
  if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(m_fd, mode) != 0) return Fail(ErrnoOr(EIO), error);
  return true;
}

bool CSafeFile::Write(const void* data, std::size_t size) {
  if (m_fd < 0 || m_writeError != 0) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_writeError = ErrnoOr(EIO);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CSafeFile::Commit(std::string& error) {
  if (m_fd < 0) return Fail(EBADF, error);
  if (m_writeError != 0) return Fail(m_writeError, error);
  if (::fsync(m_fd) != 0) return Fail(ErrnoOr(EIO), error);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) {
    const int err = ErrnoOr(EIO);
    ::unlink(m_tmp.c_str());
    error = FileError(m_path, err);
    return false;
  }
  if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) {
    const int err = ErrnoOr(EIO);
    ::unlink(m_tmp.c_str());
    error = FileError(m_path, err);
    return false;
  }
  // Make the rename itself durable; a failure here no longer risks the data.
  const int dfd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
