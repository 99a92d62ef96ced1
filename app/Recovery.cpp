/*
 * Keeps a crash copy of the open song on disk and finds copies left by programs that died. A
 * document change reaches OnUpdate, which starts a one-shot timer; when it fires, SaveNow takes
 * this process's lock and writes the description, then the song. Song, description and lock share
 * one base name, so any of them can be derived from another. At the next start FindOrphans treats
 * a song whose lock nobody holds as left over, and the caller passes it to RemoveOrphan or
 * SetAside.
 */
#include "app/Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <new>

#include "model/Archive.h"
#include "model/Cp1252.h"
#include "model/DocumentFile.h"

namespace {

const char* const kSongSuffix = ".plkt";
const char* const kInfoSuffix = ".info";
const char* const kLockSuffix = ".lock";
const char* const kCorruptSuffix = ".corrupt";
constexpr int kMinIntervalMs = 10;

// Swaps the five-character song suffix, so "/r/12-34.plkt" with ".info" gives "/r/12-34.info". The
// path must end in the song suffix, since the characters are cut without a check.
QString Sibling(const QString& songPath, const char* suffix) {
  return songPath.left(songPath.size() - static_cast<int>(qstrlen(kSongSuffix))) + QLatin1String(suffix);
}

bool WriteAtomically(const QString& path, const void* data, std::size_t size, std::string& error) {
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), data, size, error);
}

}  // namespace

CRecovery::CRecovery(CPlektrixDoc& doc) : m_doc(doc) {
  // Process number plus start time in milliseconds: a process number reused later still gets a
  // different base name from an old left-over copy.
  m_id = QStringLiteral("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CRecovery::SaveNow);
  m_doc.AddObserver(this);
}

// The document must outlive this object, which unregisters from it here. The lock goes last, so
// the copy never exists without it, and its name is removed before closing gives it up.
CRecovery::~CRecovery() {
  m_doc.RemoveObserver(this);
  Discard();
  if (m_lockFd >= 0) {
    QFile::remove(Directory() + QLatin1Char('/') + m_id + QLatin1String(kLockSuffix));
    ::close(m_lockFd);
  }
}

QString CRecovery::Directory() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // The base directory specification ignores relative paths.
  if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/plektrix/recovery");
}

int CRecovery::IntervalMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("PLEKTRIX_AUTOSAVE_MS", &ok);
  // Unset, non-numeric or too small values fall back to the default: "10" gives 10 ms, "9" gives
  // 60000.
  return ok && ms >= kMinIntervalMs ? ms : kDefaultIntervalMs;
}

QString CRecovery::CopyPath() const { return Directory() + QLatin1Char('/') + m_id + QLatin1String(kSongSuffix); }

bool CRecovery::HasCopy() const { return QFileInfo::exists(CopyPath()); }

void CRecovery::NoteChange() {
  m_changed = true;
  // A running timer is not restarted, so steady editing cannot put off the copy: with changes at 0
  // s and 50 s it is written at 60 s, not 110 s.
  if (!m_timer.isActive()) m_timer.start(IntervalMs());
}

void CRecovery::OnUpdate(int hint) {
  if (hint == kHintNewDocument || hint == kHintLoaded) {
    // Another song took this one's place: it was saved or given up.
    Discard();
    // A song that arrives already modified falls through and gets a new copy of its own.
    if (!m_doc.IsModified()) return;
  }
  NoteChange();
}

void CRecovery::SaveNow() {
  m_timer.stop();
  if (!m_changed) return;
  const QString dir = Directory();
  std::string error;
  bool ok = QDir().mkpath(dir);
  if (ok) QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The lock comes before the first file, or another program could see an unlocked copy and take
  // it for a left-over one. It is then kept for the life of this object.
  if (ok && m_lockFd < 0) ok = TakeLock(dir);
  if (ok) {
    // The title and the user's file first: a copy is only offered once it is
    // complete, and then its description is already there.
    const QString title = !m_doc.m_title.empty() ? QString::fromStdString(cp1252::ToUtf8(m_doc.m_title))
                          : !m_documentPath.isEmpty() ? QFileInfo(m_documentPath).fileName()
                                                      : QString();
    const QByteArray info = (title + QLatin1Char('\n') + m_documentPath + QLatin1Char('\n')).toUtf8();
    ok = WriteAtomically(Sibling(CopyPath(), kInfoSuffix), info.constData(), static_cast<std::size_t>(info.size()),
                         error);
  }
  if (ok) {
    try {
      const std::vector<std::uint8_t> bytes = SaveDocumentToBytes(m_doc);
      ok = WriteAtomically(CopyPath(), bytes.data(), bytes.size(), error);
    } catch (const CArchiveException&) {
      // An exception must not escape into Qt's event loop, which calls this from the timer.
      // m_changed stays set, so a later call tries again.
      ok = false;
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok) {
    m_changed = false;
    return;
  }
  // Once is enough; the next change tries again.
  if (!m_warned) qWarning("plektrix: cannot write the recovery copy in %s: %s", qPrintable(dir), error.c_str());
  m_warned = true;
}

bool CRecovery::TakeLock(const QString& dir) {
  const QByteArray lock = QFile::encodeName(dir + QLatin1Char('/') + m_id + QLatin1String(kLockSuffix));
  // Another program sweeping stale locks may remove the file between its
  // creation and the lock; then the lock is taken on a new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat held {}, named {};
    // Locking succeeds even on a file whose name is already gone. Comparing inode and device of
    // the descriptor with those of the path shows whether others would find this same file.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::stat(lock.constData(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      // The descriptor stays open because closing it drops the lock; the system does the same when
      // the process dies, however it ends.
      m_lockFd = fd;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void CRecovery::Discard() {
  m_timer.stop();
  m_changed = false;
  // The song goes before its description, so an interruption in between leaves no copy that lacks
  // one.
  QFile::remove(CopyPath());
  QFile::remove(Sibling(CopyPath(), kInfoSuffix));
}

namespace {

// Whether a running program holds the lock of this copy.
bool IsHeld(const QString& lockPath) {
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The attempt does not wait. If it succeeds, nobody held the lock, and closing the descriptor
  // gives it back. A missing lock file counts as not held.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

}  // namespace

std::vector<CRecovery::Orphan> CRecovery::FindOrphans() {
  std::vector<Orphan> found;
  const QDir dir(Directory());
  // A program killed after its song was saved leaves only its lock file.
  for (const QString& name : dir.entryList({QStringLiteral("*") + QLatin1String(kLockSuffix)}, QDir::Files)) {
    const QString lock = dir.filePath(name);
    const QString song = lock.left(lock.size() - static_cast<int>(qstrlen(kLockSuffix))) + QLatin1String(kSongSuffix);
    // Both tests are needed: a running program may hold its lock while it has no copy, for
    // instance just after a save.
    if (!QFileInfo::exists(song) && !IsHeld(lock)) {
      QFile::remove(Sibling(song, kInfoSuffix));
      QFile::remove(lock);
    }
  }
  // Time order is newest first, so reversing it lists the oldest copy first.
  const QStringList names =
      dir.entryList({QStringLiteral("*") + QLatin1String(kSongSuffix)}, QDir::Files, QDir::Time | QDir::Reversed);
  for (const QString& name : names) {
    Orphan o;
    o.songPath = dir.filePath(name);
    if (IsHeld(Sibling(o.songPath, kLockSuffix))) continue;  // its program still runs
    QFile info(Sibling(o.songPath, kInfoSuffix));
    if (info.open(QIODevice::ReadOnly)) {
      const QStringList lines = QString::fromUtf8(info.read(64 * 1024)).split(QLatin1Char('\n'));
      o.title = lines.value(0);
      o.documentPath = lines.value(1);
    }
    if (o.title.isEmpty()) o.title = QStringLiteral("Untitled");
    o.time = QFileInfo(o.songPath).lastModified();
    found.push_back(o);
  }
  return found;
}

void CRecovery::RemoveOrphan(const Orphan& orphan) {
  QFile::remove(orphan.songPath);
  QFile::remove(Sibling(orphan.songPath, kInfoSuffix));
  QFile::remove(Sibling(orphan.songPath, kLockSuffix));
}

QString CRecovery::SetAside(const Orphan& orphan) {
  const QString target = orphan.songPath + QLatin1String(kCorruptSuffix);
  // QFile::rename does not overwrite, so an earlier file of that name has to go first. The new
  // name ends in ".plkt.corrupt", which the "*.plkt" search no longer matches.
  QFile::remove(target);
  if (!QFile::rename(orphan.songPath, target)) QFile::remove(orphan.songPath);
  QFile::remove(Sibling(orphan.songPath, kInfoSuffix));
  QFile::remove(Sibling(orphan.songPath, kLockSuffix));
  return target;
}
