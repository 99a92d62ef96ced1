#pragma once
// Autosave and recovery. After a change the song is copied, within the
// autosave interval, into the recovery folder ($XDG_STATE_HOME/plektrix/
// recovery, or ~/.local/state/plektrix/recovery), never over the user's own
// file. The copy goes when the song is saved, replaced or closed normally; a
// program that was killed or crashed leaves it behind, and the next start
// offers it back.
//
// Each running program holds a lock on a file of its own in the folder, so
// a second program started meanwhile does not take the first one's copy for
// a left-over one.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

#include "model/PlektrixDoc.h"

class CRecovery : public QObject, public IDocObserver {
  Q_OBJECT

 public:
  // What $PLEKTRIX_AUTOSAVE_MS may shorten (tests do).
  static constexpr int kDefaultIntervalMs = 60000;

  explicit CRecovery(CPlektrixDoc& doc);
  // A normal end: the copy is no longer needed.
  ~CRecovery() override;

  static QString Directory();
  static int IntervalMs();

  // The user's file of the song ("" while unnamed), kept with the copy so a
  // restored song gets its name back.
  void SetDocumentPath(const QString& path) { m_documentPath = path; }

  // The song changed: a copy is due within the interval.
  void NoteChange();
  // Writes the copy now when the song changed since it was last saved.
  void SaveNow();
  // Removes the copy: the song was saved or closed.
  void Discard();
  QString CopyPath() const;
  bool HasCopy() const;

  // A copy left by a program that no longer runs.
  struct Orphan {
    QString songPath;      // the copy
    QString title;         // as the user knows the song
    QString documentPath;  // the user's file, "" when unnamed
    QDateTime time;        // when the copy was written
  };
  static std::vector<Orphan> FindOrphans();
  // Removes what belongs to a left-over copy (after restoring or refusing it).
  static void RemoveOrphan(const Orphan& orphan);
  // Renames a copy that cannot be read, so it is neither offered again nor
  // lost. Returns the new name.
  static QString SetAside(const Orphan& orphan);

  // IDocObserver
  void OnUpdate(int hint) override;

 private:
  bool TakeLock(const QString& dir);

  CPlektrixDoc& m_doc;
  QString m_id;
  int m_lockFd = -1;
  bool m_changed = false;
  bool m_warned = false;
  QString m_documentPath;
  QTimer m_timer;
};
