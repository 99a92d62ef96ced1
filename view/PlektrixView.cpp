#include "view/PlektrixView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "view/HistoryCommands.h"
#include "view/PlaybackCommands.h"
#include "view/QtSurface.h"
#include "view/Rendering.h"
#include "view/ScrollTip.h"
#include "view/ShellCommands.h"

namespace {

LogicalRect Inflate(const LogicalRect& r, int dx, int dy) {
  // y grows upward: the top edge moves up, the bottom edge down.
  return LogicalRect{r.left - dx, r.top + dy, r.right + dx, r.bottom - dy};
}

LogicalRect Inflate(const LogicalRect& r, int d) { return Inflate(r, d, d); }

constexpr int kPageStepX = 110;
constexpr int kPageStepY = 580;
constexpr int kLineStepX = 100;
const char* const kPageLimitNote = "The song has reached 28 pages, the most it can have: no position was added.";

}  // namespace

CPlektrixView::CPlektrixView(CPlektrixDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_selection(this), m_doc(doc) {
  setFocusPolicy(Qt::StrongFocus);
  // Every repaint fills what it shows; Qt's backing store already gives the
  // flicker-free double buffering, so no buffer of our own is kept.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::ArrowCursor);
  m_baseScale = CQtSurface::ScaleFor(*viewport());
  m_scale = m_baseScale;
  m_doc.AddObserver(this);
  // The bar's own steps size its thumb and the wheel; its arrows and page
  // clicks move the view by a stave pitch and by a whole page.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &CPlektrixView::OnVerticalAction);
  connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, &CPlektrixView::OnThumbReleased);
  m_scrollTip = new CScrollTipWnd(this);
  ResetView(true);
  UpdateScrollSizes();
}

CPlektrixView::~CPlektrixView() {
  // No worker may outlive the view it follows.
  if (m_playback) m_playback->StopPlaybackAndWait();
  m_doc.RemoveObserver(this);
}

void CPlektrixView::SetPlayback(IPlaybackCommands* playback) {
  m_playback = playback;
  m_playOnEntry = MidiAvailable();
}

// ---------------------------------------------------------------------------
// Reset, fonts, update hints

void CPlektrixView::ResetView(bool defaults) {
  const CPageLayout layout = Layout();
  m_cursor.SetFromPosition(1, 0, layout.StavesPerPage(), layout.PositionsPerStave());
  // Completes the four descriptions, writes them back into the document,
  // measures them and gives the song its character metrics.
  m_fonts.Apply(m_doc, defaults);
  m_clipboardFull = false;
  m_playFromCursor = false;
  m_playSelection = false;
  m_playOnEntry = MidiAvailable();
  SetPlaying(false);
  m_doc.m_undo.Clear();
  m_selection.Clear();
  m_curDuration = m_doc.m_noteDuration;
  UpdateCursorFlags();
  RepaintAll();
}

void CPlektrixView::MeasureFonts() {
  m_fonts.Measure();
  m_fonts.StoreInto(m_doc);
}

void CPlektrixView::OnUpdate(int hint) {
  // The page count may have changed with any update.
  UpdateScrollSizes();
  switch (hint) {
    case kHintCursorBox:
      RefreshCursor(Inflate(GetCursorBox(), 5), false);
      break;
    case kHintLayout: {
      const CPageLayout layout = Layout();
      const LogicalRect old = GetCursorBox();
      m_cursor.m_string = std::clamp(m_cursor.m_string, 1, std::max(1, layout.NumStrings()));
      // The song may have become shorter than the cursor's position.
      const int pos = std::clamp(m_cursor.m_position, 0, std::max(0, EndPosition()));
      const PagePlace place = layout.PlaceOf(pos);
      m_cursor.SetAll(pos, place.column, place.page, place.stave);
      RefreshCursor(old, false);
      RefreshCursor(old, false);
      RepaintAll();
      break;
    }
    case kHintWideBox:
      RefreshCursor(GetCursorBox(), true);
      break;
    case kHintNewDocument:
    case kHintLoaded:
      m_cursor.MoveFirst();
      ScrollToUnits(0, 0);
      ResetView(hint == kHintNewDocument);
      break;
    default:
      RepaintAll();
      break;
  }
}

void CPlektrixView::OnBeep() {
  QApplication::beep();
  // The document only refuses to grow at the page limit; a beep alone is
  // easy to miss.
  if (m_shell) m_shell->ShowStatus(kPageLimitNote);
}

// ---------------------------------------------------------------------------
// Geometry and scrolling

int CPlektrixView::ScrollX() const { return horizontalScrollBar()->value(); }
int CPlektrixView::ScrollDepth() const { return verticalScrollBar()->value(); }

void CPlektrixView::ScrollToUnits(int x, int depth) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(depth);
}

int CPlektrixView::ClientWidthUnits() const {
  return static_cast<int>(std::floor(viewport()->width() / m_scale));
}

int CPlektrixView::ClientHeightUnits() const {
  return static_cast<int>(std::floor(viewport()->height() / m_scale));
}

void CPlektrixView::WindowToDocument(const QPoint& pixel, int& x, int& depth) const {
  x = static_cast<int>(std::floor(pixel.x() / m_scale)) + ScrollX();
  depth = static_cast<int>(std::floor(pixel.y() / m_scale)) + ScrollDepth();
}

void CPlektrixView::SetZoom(const CViewZoom& zoom) {
  CViewZoom next = zoom;
  if (next.FitsWidth()) next.Fit(FitWidthPixels(), m_baseScale);
  // Refitting to a new window width is not the user's choice to keep.
  const bool chosen =
      next.FitsWidth() != m_zoom.FitsWidth() || (!next.FitsWidth() && next.Percent() != m_zoom.Percent());
  m_zoom = next;
  const double scale = m_zoom.Scale(m_baseScale);
  if (scale != m_scale) {
    // The cursor's window pixel stays where the scroll range allows.
    const LogicalRect box = GetCursorBox();
    const double px = box.left * m_scale;
    const double py = -box.top * m_scale;
    const int x = box.left + ScrollX();
    const int depth = -box.top + ScrollDepth();
    m_scale = scale;
    UpdateScrollSizes();
    ScrollToUnits(x - static_cast<int>(std::lround(px / m_scale)),
                  depth - static_cast<int>(std::lround(py / m_scale)));
    ScrollIntoView(GetCursorBox());
    RepaintAll();
  }
  if (chosen) emit optionsChanged();
}

int CPlektrixView::FitWidthPixels() const {
  int width = viewport()->width();
  if (!verticalScrollBar()->isVisibleTo(this))
    width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  return width;
}

void CPlektrixView::SetClearLinesBehindFrets(bool on) {
  if (on == m_clearLinesBehindFrets) return;
  m_clearLinesBehindFrets = on;
  RepaintAll();
  emit optionsChanged();
}

void CPlektrixView::UpdateScrollSizes() {
  const int totalHeight = m_doc.GetPageCount() * kPageHeight;
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, kDocumentWidth - ClientWidthUnits()));
  h->setPageStep(kPageStepX);
  h->setSingleStep(kLineStepX);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, totalHeight - ClientHeightUnits()));
  v->setPageStep(kPageStepY);
  v->setSingleStep(std::max(1, static_cast<int>(m_doc.m_staveSpacing)));
}

void CPlektrixView::OnVerticalAction(int action) {
  m_redrawSelection = true;
  int step = 0;
  switch (action) {
    case QAbstractSlider::SliderMove: {
      // Also sent by the steps below; only a dragged thumb shows the tip.
      if (!verticalScrollBar()->isSliderDown()) return;
      // Still the position before this step: the tip lags one step behind.
      const TipPlace tip = ScrollTipPlace(Layout(), ScrollDepth());
      m_scrollTip->ShowTip(tip.page, tip.stave);
      return;
    }
    case QAbstractSlider::SliderSingleStepAdd:
      step = Layout().StavePitch();
      break;
    case QAbstractSlider::SliderSingleStepSub:
      step = -Layout().StavePitch();
      break;
    case QAbstractSlider::SliderPageStepAdd:
      step = kPageHeight;
      break;
    case QAbstractSlider::SliderPageStepSub:
      step = -kPageHeight;
      break;
    default:
      return;
  }
  // Applied before the bar takes its own step; it limits to its range.
  QScrollBar* v = verticalScrollBar();
  v->setSliderPosition(v->value() + step);
}

void CPlektrixView::OnThumbReleased() {
  m_redrawSelection = true;
  m_scrollTip->HideTip();
  RepaintAll();
}

LogicalRect CPlektrixView::GetCursorBox() const {
  LogicalRect box = Layout().GetCursorBox(PagePlace{m_cursor.m_page, m_cursor.m_stave, m_cursor.m_column},
                                          m_fonts.Metrics().ch);
  const int sx = ScrollX();
  const int depth = ScrollDepth();
  box.left -= sx;
  box.right -= sx;
  box.top += depth;
  box.bottom += depth;
  return box;
}

void CPlektrixView::InvalidateUnits(const LogicalRect& box) {
  // A pixel of slack on each side covers rounding and the one-pixel pens.
  const int left = static_cast<int>(std::floor(box.left * m_scale)) - 1;
  const int right = static_cast<int>(std::ceil(box.right * m_scale)) + 1;
  const int top = static_cast<int>(std::floor(-box.top * m_scale)) - 1;
  const int bottom = static_cast<int>(std::ceil(-box.bottom * m_scale)) + 1;
  viewport()->update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void CPlektrixView::RepaintAll() { viewport()->update(); }

void CPlektrixView::InvalidateDocument(const LogicalRect& rect) {
  const int sx = ScrollX();
  const int depth = ScrollDepth();
  InvalidateUnits(LogicalRect{rect.left - sx, rect.top + depth, rect.right - sx, rect.bottom + depth});
}

void CPlektrixView::RefreshCursor(const LogicalRect& oldBox, bool wide) {
  if (m_cursor.m_column != 0) {
    m_newStaveLatch = true;
  } else if (m_cursor.m_position == EndPosition() && m_newStaveLatch) {
    RepaintAll();
    m_newStaveLatch = false;
  }
  const LogicalRect box = GetCursorBox();
  if (!wide) {
    InvalidateUnits(Inflate(oldBox, 4));
    InvalidateUnits(Inflate(box, 4));
  } else {
    const int w = m_doc.m_positionWidth;
    InvalidateUnits(Inflate(box, w, 2 * w));
    InvalidateUnits(box);
  }
  ScrollIntoView(box);
}

void CPlektrixView::ScrollIntoView(const LogicalRect& box) {
  const LogicalRect b = Inflate(box, 5);
  int depth = ScrollDepth();
  int x = ScrollX();
  // Window-relative: the window spans x 0..width and y 0 down to -height.
  if (b.top > 0)
    depth -= b.top;
  else if (b.bottom < -ClientHeightUnits())
    depth += -ClientHeightUnits() - b.bottom;
  if (b.right > ClientWidthUnits())
    x += b.right - ClientWidthUnits();
  else if (b.left < 0)
    x += b.left;
  if (depth != ScrollDepth() || x != ScrollX()) {
    ScrollToUnits(x, depth);
    RepaintAll();
  }
}

void CPlektrixView::UpdateCursorFlags() {
  const int pos = m_cursor.m_position;
  m_noteAtCursor = m_doc.m_song.HasNoteAt(pos, m_cursor.m_string);
  m_columnAtCursor = m_doc.m_song.IsColumnAt(pos);
  // Kept current here as well as by the Next rule: the enable rules are only
  // evaluated when the frame asks, which need not be after every change.
  m_atLast = pos == EndPosition();
}

QString CPlektrixView::StatusText() const {
  return QStringLiteral("String %1,  Stave %2,  Position %3/%4,  Page %5/%6")
      .arg(m_cursor.m_string)
      .arg(m_cursor.m_stave)
      .arg(m_cursor.m_position)
      .arg(EndPosition())
      .arg(m_cursor.m_page)
      .arg(m_doc.GetPageCount());
}

void CPlektrixView::SetPlaying(bool playing) {
  m_playing = playing;
  viewport()->setCursor(playing ? Qt::WaitCursor : Qt::ArrowCursor);
  // Scrolling is ignored during playback, the bars included.
  horizontalScrollBar()->setEnabled(!playing);
  verticalScrollBar()->setEnabled(!playing);
}

void CPlektrixView::ClearSelection() {
  if (m_selection.HasSelection()) m_selection.Clear();
}

void CPlektrixView::MovedFrom(const LogicalRect& oldBox) {
  RefreshCursor(oldBox, false);
  ClearSelection();
}

// ---------------------------------------------------------------------------
// Navigation commands

void CPlektrixView::OnFirst() {
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MoveFirst()) {
    MovedFrom(old);
    // The song's header above the first stave comes into view as well.
    ScrollToUnits(0, 0);
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnLast() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MoveLast(lay.PositionsPerStave(), lay.PositionCount(), lay.StavesPerPage())) {
    // The second refresh sees the latch the first one set.
    RefreshCursor(old, false);
    MovedFrom(old);
    m_atLast = true;
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnNext() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (!m_cursor.MoveNext(lay.PositionsPerStave(), lay.PositionCount(), lay.StavesPerPage())) {
    m_atLast = true;
  } else if (m_cursorShown) {
    MovedFrom(old);
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnPrevious() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MovePrevious(lay.PositionsPerStave(), lay.StavesPerPage()) && m_cursorShown) {
    MovedFrom(old);
    m_atLast = false;
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnNextString() {
  const LogicalRect old = GetCursorBox();
  m_cursor.MoveNextString(Layout().NumStrings());
  MovedFrom(old);
  UpdateCursorFlags();
}

void CPlektrixView::OnPreviousString() {
  const LogicalRect old = GetCursorBox();
  m_cursor.MovePreviousString(Layout().NumStrings());
  MovedFrom(old);
  UpdateCursorFlags();
}

void CPlektrixView::OnStartOfStave() {
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MoveStartOfStave()) {
    MovedFrom(old);
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnEndOfStave() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MoveEndOfStave(lay.PositionsPerStave(), lay.PositionCount(), lay.StavesPerPage())) {
    MovedFrom(old);
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnNextStave() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MoveNextStave(lay.PositionsPerStave(), lay.PositionCount(), lay.StavesPerPage()) && m_cursorShown) {
    MovedFrom(old);
  }
  UpdateCursorFlags();
}

void CPlektrixView::OnPreviousStave() {
  const CPageLayout lay = Layout();
  const LogicalRect old = GetCursorBox();
  if (m_cursor.MovePreviousStave(lay.StavesPerPage(), lay.PositionsPerStave()) && m_cursorShown) {
    MovedFrom(old);
  }
  UpdateCursorFlags();
}

// ---------------------------------------------------------------------------
// Editing commands

void CPlektrixView::OnPowerChords() { m_doc.m_powerChordMode = m_doc.m_powerChordMode == 1 ? 0 : 1; }

// ---------------------------------------------------------------------------
// Input

void CPlektrixView::EnterDigit(int digit) {
  const std::uint64_t mark = m_doc.m_undo.SaveCount();
  // At the page limit the end position takes the note but no new one follows.
  if (m_cursor.m_position == EndPosition() && !m_doc.EntryGrows(m_cursor.m_position) && m_shell)
    m_shell->ShowStatus(kPageLimitNote);
  m_doc.EnterFret(m_cursor.m_position, m_cursor.m_string, digit, m_curDuration);
  m_doc.m_undo.LabelSince(mark, kTypingLabel);
  ClearSelection();
  if (m_playOnEntry && m_playback) m_playback->PreviewEnteredNote();
}

bool CPlektrixView::IsHiddenChord(const QKeyEvent& event) const {
  // One modifier key pressed while another modifier key and a mouse button
  // are held.
  Qt::KeyboardModifier own;
  switch (event.key()) {
    case Qt::Key_Shift:
      own = Qt::ShiftModifier;
      break;
    case Qt::Key_Control:
      own = Qt::ControlModifier;
      break;
    case Qt::Key_Alt:
      own = Qt::AltModifier;
      break;
    case Qt::Key_Meta:
      own = Qt::MetaModifier;
      break;
    default:
      return false;
  }
  const Qt::KeyboardModifiers others =
      event.modifiers() & ~own & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return others != Qt::NoModifier && QApplication::mouseButtons() != Qt::NoButton;
}

void CPlektrixView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (m_playing) return;
  const int pos = m_cursor.m_position;
  if (pos > 0) m_curDuration = m_doc.m_song.GetDurationAt(pos);
  if (IsHiddenChord(*event)) m_attributeUnlock = true;

  const int key = event->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Main keyboard and keypad alike.
    EnterDigit(key - Qt::Key_0);
  } else if (key == Qt::Key_PageUp) {
    for (int i = 0; i < 4; ++i) OnPreviousStave();
  } else if (key == Qt::Key_PageDown) {
    for (int i = 0; i < 4; ++i) OnNextStave();
  } else if (key == Qt::Key_Shift && !event->isAutoRepeat()) {
    // A held Shift repeats; only the first press starts a gesture.
    m_selection.BeginKeyboardGesture(Layout(), m_cursor);
  }
  UpdateCursorFlags();
}

void CPlektrixView::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  m_attributeUnlock = false;
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat() && !m_playing) m_selection.EndKeyboardGesture();
}

void CPlektrixView::mousePressEvent(QMouseEvent* event) {
  // The viewport holds the mouse until the button is released (Qt grabs it
  // implicitly), also while playing.
  event->accept();
  if (event->button() != Qt::LeftButton || m_playing) return;
  ClearSelection();
  int x = 0, depth = 0;
  WindowToDocument(event->position().toPoint(), x, depth);
  const CPageLayout lay = Layout();
  depth = lay.OntoOuterStrings(depth, m_fonts.Metrics().ch);
  HitResult hit;
  if (!m_selection.HitTest(lay, x, depth, hit)) return;
  const LogicalRect old = GetCursorBox();
  m_cursor.SetFromPosition(hit.string, hit.position, lay.StavesPerPage(), lay.PositionsPerStave());
  RefreshCursor(old, false);
  // No drag selection may grow from the end position.
  if (hit.position == EndPosition()) m_selection.DropAnchor();
}

void CPlektrixView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton)
    m_selection.EndMouseGesture();
  else
    UpdateCursorFlags();
}

void CPlektrixView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (m_playing || !(event->buttons() & Qt::LeftButton) || !m_selection.IsDragging()) return;
  int x = 0, depth = 0;
  WindowToDocument(event->position().toPoint(), x, depth);
  m_selection.ExtendTo(x, depth);
}

void CPlektrixView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // Zooming changes no song data, so it also works while playing.
    event->accept();
    const int steps = m_zoom.WheelSteps(event->angleDelta().y());
    CViewZoom zoom = m_zoom;
    bool moved = false;
    for (int i = 0; i < std::abs(steps); ++i) moved = (steps > 0 ? zoom.In() : zoom.Out()) || moved;
    if (moved) SetZoom(zoom);
    return;
  }
  if (m_playing) {
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void CPlektrixView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (m_playing) return;
  emit contextMenuRequested(event->globalPos());
}

void CPlektrixView::resizeEvent(QResizeEvent* event) {
  m_redrawSelection = true;
  QAbstractScrollArea::resizeEvent(event);
  if (m_zoom.FitsWidth()) SetZoom(m_zoom);
  UpdateScrollSizes();
}

void CPlektrixView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  m_redrawSelection = true;
  RepaintAll();
}

void CPlektrixView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  m_redrawSelection = true;
  RepaintAll();
}

void CPlektrixView::scrollContentsBy(int /*dx*/, int dy) {
  if (dy != 0) m_redrawSelection = true;
  // While the thumb is dragged only the tip follows; one repaint on release.
  if (dy != 0 && verticalScrollBar()->isSliderDown()) return;
  RepaintAll();
}

// ---------------------------------------------------------------------------
// Painting

void CPlektrixView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QColor window = palette().color(QPalette::Base);
  painter.fillRect(event->rect(), window);

  CQtSurface dc(painter, m_fonts, m_scale);
  dc.SetBackground(window);
  dc.SetClearLinesBehindFrets(m_clearLinesBehindFrets);
  const int sx = ScrollX();
  const int depth = ScrollDepth();
  // The surface takes the horizontal scroll; y is drawn window-relative.
  dc.SetOrigin(sx, 0);
  // One unit more than fits, so a partly visible last row is drawn too.
  RenderScreen(dc, m_doc, m_fonts.Metrics(), sx, -depth, ClientWidthUnits() + 1, ClientHeightUnits() + 1);

  if (m_cursorShown) {
    LogicalRect box = GetCursorBox();
    box.left += sx;
    box.right += sx;
    m_cursor.Draw(dc, box, m_cursor.m_position == EndPosition(), m_doc.m_stringSpacing, m_fonts.Metrics().ch);
  }
  // The highlight is part of every paint, so it always equals the
  // selection: the colours of the selected bands inverted.
  const std::vector<LogicalRect> bands = m_selection.HighlightRects(Layout());
  if (!bands.empty()) {
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const LogicalRect& r : bands) {
      const QRectF px(QPointF((r.left - sx) * m_scale, (-r.top - depth) * m_scale),
                      QPointF((r.right - sx) * m_scale, (-r.bottom - depth) * m_scale));
      painter.fillRect(px.toAlignedRect().intersected(event->rect()), Qt::white);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  m_redrawSelection = false;
}
