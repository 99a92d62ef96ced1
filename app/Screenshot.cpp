#include "app/Screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include "app/MainFrame.h"
#include "app/PlektrixApp.h"
#include "model/Effect.h"
#include "view/CommandIds.h"
#include "view/PlektrixView.h"

namespace {

struct Fret {
  int string;
  int fret;
};

// An open-position riff in E: a line on the low strings, a few chords and a
// hammer-on, bar lines between the bars.
struct Column {
  std::vector<Fret> frets;
  bool barAfter = false;
  int hammerOnString = 0;  // the note of this column that gets a hammer-on
};

const std::vector<Column>& Riff() {
  static const std::vector<Column> riff = {
      {{{6, 0}}}, {{{6, 0}}}, {{{5, 2}}}, {{{6, 0}}}, {{{4, 2}}, false, 4}, {{{4, 4}}}, {{{5, 2}}}, {{{6, 3}}, true},
      {{{6, 0}, {5, 2}, {4, 2}}}, {{{3, 1}}}, {{{2, 0}}}, {{{1, 0}}}, {{{2, 0}}}, {{{3, 1}}}, {{{4, 2}}}, {{{5, 2}}, true},
      {{{5, 0}, {4, 2}, {3, 2}, {2, 2}}}, {{{3, 2}}}, {{{2, 2}}}, {{{1, 0}}}, {{{6, 3}, {5, 2}, {4, 0}, {3, 0}, {2, 0}, {1, 3}}},
      {{{1, 3}}}, {{{1, 5}}, false, 1}, {{{1, 7}}}, {{{2, 8}}, true},
      {{{4, 7}, {5, 7}, {6, 5}}}, {{{4, 7}, {5, 7}, {6, 5}}}, {{{4, 9}, {5, 9}, {6, 7}}}, {{{4, 10}, {5, 10}, {6, 8}}},
      {{{3, 12}, {2, 12}, {1, 12}}, true},
  };
  return riff;
}

void EnterNumber(CPlektrixDoc& doc, int pos, int string, int fret) {
  // Two-digit frets are typed digit by digit, as a user would.
  const std::string digits = std::to_string(fret);
  for (char c : digits) doc.EnterFret(pos, string, c - '0', 4);
}

void PlaceCursor(CPlektrixView& view, int string, int pos) {
  const CPlektrixDoc& doc = view.GetDocument();
  view.m_cursor.SetFromPosition(string, pos, doc.m_stavesPerPage, doc.GetPositionsPerStave());
  view.UpdateCursorFlags();
}

// Through the editing commands where they are built; otherwise the song
// still gets its bar lines and slur straight from the document.
void InsertBar(CPlektrixView& view, CPlektrixDoc& doc) {
  const int pos = doc.GetEndPosition();
  PlaceCursor(view, 1, pos);
  if (DispatchCommand(cmd::kInsertBar, view.Context())) return;
  if (!doc.InsertPosition(pos, -1, 4)) return;
  std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorBar>();
  const CSeparatorBar probe;
  if (doc.AddEffect(bar, pos, 1, true)) doc.m_song.MarkColumn(probe, pos, 1);
}

void AddHammerOn(CPlektrixView& view, CPlektrixDoc& doc, int pos, int string) {
  PlaceCursor(view, string, pos);
  if (DispatchCommand(cmd::kHammerOn, view.Context())) return;
  std::unique_ptr<CEffect> slur = std::make_unique<CHammerOn>();
  doc.AddEffect(slur, pos, string, false);
}

void Settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

void TypeDemoSong(CPlektrixApp& app) {
  CPlektrixDoc& doc = app.Doc();
  CPlektrixView& view = *app.View();
  doc.m_title = "Open E Riff";
  doc.m_artist = "Plektrix";
  for (const Column& col : Riff()) {
    const int pos = doc.GetEndPosition();
    for (const Fret& f : col.frets) EnterNumber(doc, pos, f.string, f.fret);
    if (col.hammerOnString) AddHammerOn(view, doc, pos, col.hammerOnString);
    if (col.barAfter) InsertBar(view, doc);
  }
  PlaceCursor(view, 1, 0);
  doc.UpdateAllViews(kHintRepaintAll);
}

bool SaveScreenshot(CPlektrixApp& app, const QString& path, bool typeDemo) {
  CMainFrame* frame = app.Frame();
  frame->resize(900, 640);
  Settle();
  if (typeDemo) TypeDemoSong(app);
  frame->UpdateCommandStates();
  frame->UpdateStatusPanes();
  Settle();
  return frame->grab().save(path);
}
