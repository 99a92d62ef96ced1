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

// An open-position riff in E: a line on the low strings, a few chords, a
// hammer-on, a bend and a slide, bar lines between the bars and the first
// two bars repeated.
struct Column {
  std::vector<Fret> frets;
  bool barAfter = false;
  int hammerOnString = 0;  // the note of this column that gets a hammer-on
  int bendString = 0;      // ... a full bend
  int slideString = 0;     // ... a slide up
  bool repeatEndAfter = false;
};

const std::vector<Column>& Riff() {
  static const std::vector<Column> riff = {
      {{{6, 0}}}, {{{6, 0}}}, {{{5, 2}}}, {{{6, 0}}}, {{{4, 2}}, false, 4}, {{{4, 4}}}, {{{5, 2}}}, {{{6, 3}}, true},
      {{{6, 0}, {5, 2}, {4, 2}}}, {{{3, 1}}}, {{{2, 0}}}, {{{1, 0}}}, {{{2, 0}}}, {{{3, 1}}}, {{{4, 2}}},
      {{{5, 2}}, false, 0, 0, 0, true},
      {{{5, 0}, {4, 2}, {3, 2}, {2, 2}}}, {{{3, 2}}}, {{{2, 2}}}, {{{1, 0}}}, {{{6, 3}, {5, 2}, {4, 0}, {3, 0}, {2, 0}, {1, 3}}},
      {{{1, 3}}}, {{{1, 5}}, false, 1}, {{{1, 7}}}, {{{2, 8}}, true, 0, 2},
      {{{4, 7}, {5, 7}, {6, 5}}}, {{{4, 7}, {5, 7}, {6, 5}}, false, 0, 0, 6}, {{{4, 9}, {5, 9}, {6, 7}}},
      {{{4, 10}, {5, 10}, {6, 8}}}, {{{3, 12}, {2, 12}, {1, 12}}, true},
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
// still gets its bar lines and slur straight from the document. Kinds that
// ask for a value in a dialog always go straight to the document.
void AppendColumn(CPlektrixView& view, CPlektrixDoc& doc, int commandId, std::unique_ptr<CEffect> item) {
  const int pos = doc.GetEndPosition();
  PlaceCursor(view, 1, pos);
  if (commandId && DispatchCommand(commandId, view.Context())) return;
  if (!doc.InsertPosition(pos, -1, 4)) return;
  const std::unique_ptr<CEffect> probe = item->Clone();
  if (doc.AddEffect(item, pos, 1, true)) doc.m_song.MarkColumn(*probe, pos, 1);
}

void InsertBar(CPlektrixView& view, CPlektrixDoc& doc) {
  AppendColumn(view, doc, cmd::kInsertBar, std::make_unique<CSeparatorBar>());
}

void AddNoteEffect(CPlektrixView& view, CPlektrixDoc& doc, int pos, int string, int commandId,
                   std::unique_ptr<CEffect> effect) {
  PlaceCursor(view, string, pos);
  if (commandId && DispatchCommand(commandId, view.Context())) return;
  doc.AddEffect(effect, pos, string, false);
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
  AppendColumn(view, doc, 0, std::make_unique<CSeparatorRepeatStart>(2));
  bool first = true;
  for (const Column& col : Riff()) {
    const int pos = doc.GetEndPosition();
    for (const Fret& f : col.frets) EnterNumber(doc, pos, f.string, f.fret);
    if (first) AddNoteEffect(view, doc, pos, 1, 0, std::make_unique<CTempo>(112));
    first = false;
    if (col.hammerOnString) AddNoteEffect(view, doc, pos, col.hammerOnString, cmd::kHammerOn, std::make_unique<CHammerOn>());
    if (col.bendString) AddNoteEffect(view, doc, pos, col.bendString, 0, std::make_unique<CBend>("Full"));
    if (col.slideString) AddNoteEffect(view, doc, pos, col.slideString, 0, std::make_unique<CSlide>(0));
    if (col.repeatEndAfter) AppendColumn(view, doc, cmd::kInsertRepeatEnd, std::make_unique<CSeparatorRepeatEnd>());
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
