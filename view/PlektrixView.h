#pragma once
// The editor view: a scrolling window over the song's pages with the edit
// cursor, keyboard and mouse input and the document's update hints.
//
// Scrolling is kept in the layout's logical units (0.01 inch): the scroll
// bars count units and the screen scale (pixels per unit) only enters when
// painting and when a mouse point or a repaint area is converted, so the
// numbers of the layout rules stay exact whatever the screen resolution.
#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include "model/PlektrixDoc.h"
#include "view/Commands.h"
#include "view/PageLayout.h"
#include "view/TabCursor.h"
#include "view/TabSelection.h"
#include "view/ViewFonts.h"
#include "view/ViewZoom.h"

class IEditDialogs;
class CScrollTipWnd;
class IPlaybackCommands;
class IShellCommands;

class CPlektrixView : public QAbstractScrollArea, public IDocObserver {
  Q_OBJECT

 public:
  explicit CPlektrixView(CPlektrixDoc& doc, QWidget* parent = nullptr);
  ~CPlektrixView() override;

  CPlektrixDoc& GetDocument() const { return m_doc; }
  void SetShell(IShellCommands* shell) { m_shell = shell; }
  IShellCommands* Shell() const { return m_shell; }
  // Who answers the editing commands' questions (null: every question is
  // cancelled).
  void SetDialogs(IEditDialogs* dialogs) { m_dialogs = dialogs; }
  IEditDialogs* Dialogs() const { return m_dialogs; }
  // Playback, when the application provides it; the built-in synthesizer is
  // always one output, so its presence means MIDI is available.
  void SetPlayback(IPlaybackCommands* playback);
  IPlaybackCommands* Playback() const { return m_playback; }
  // What the command table needs to run a command on this view.
  CommandContext Context() { return CommandContext{this, m_shell}; }

  // IDocObserver
  void OnUpdate(int hint) override;
  void OnBeep() override;

  // Applies the document to the view: cursor to the start, fonts (the
  // defaults or the document's), metrics, flags, empty undo store.
  void ResetView(bool defaults);
  // Measures the four fonts and gives the song its character metrics.
  void MeasureFonts();
  const CViewFonts& Fonts() const { return m_fonts; }
  CViewFonts& Fonts() { return m_fonts; }

  CPageLayout Layout() const { return CPageLayout::From(m_doc); }
  int PositionCount() const { return m_doc.m_song.GetPositionCount(); }
  int EndPosition() const { return PositionCount() - 1; }

  // The cursor box in window-relative logical units (y upward, the window's
  // top edge at y = 0, its left edge at x = 0).
  LogicalRect GetCursorBox() const;
  // Repaints the old and the new cursor area and scrolls the new one into view.
  void RefreshCursor(const LogicalRect& oldBox, bool wide);
  // Scrolls so that a window-relative box lies inside the window.
  void ScrollIntoView(const LogicalRect& box);
  // Recomputes what the enable rules read about the place under the cursor.
  void UpdateCursorFlags();
  void RepaintAll();
  // Repaints a rectangle given in document units (y upward from page 1's top).
  void InvalidateDocument(const LogicalRect& rect);
  // Clears the selection only when one exists, so an anchor survives.
  void ClearSelection();

  // Scroll position in logical units: x of the window's left edge and the
  // depth of its top edge below the top of page 1 (both >= 0).
  int ScrollX() const;
  int ScrollDepth() const;
  void ScrollToUnits(int x, int depth);
  CScrollTipWnd* ScrollTip() const { return m_scrollTip; }
  // Pixels per logical unit on this screen, the zoom included.
  double Scale() const { return m_scale; }
  // Pixels per unit at 100 %, without the zoom.
  double BaseScale() const { return m_baseScale; }
  // The zoom (the screen scale only); the cursor keeps its place in the
  // window where it can, and stays in view.
  const CViewZoom& Zoom() const { return m_zoom; }
  void SetZoom(const CViewZoom& zoom);
  // Fret numbers break the string lines behind them.
  bool ClearsLinesBehindFrets() const { return m_clearLinesBehindFrets; }
  void SetClearLinesBehindFrets(bool on);
  // Window size in logical units.
  int ClientWidthUnits() const;
  int ClientHeightUnits() const;
  // A window pixel as a document point: x, and depth below page 1's top.
  void WindowToDocument(const QPoint& pixel, int& x, int& depth) const;

  // "String 1,  Stave 1,  Position 0/0,  Page 1/1"
  QString StatusText() const;

  // Playback state (the engine lives in midi/). While playing, input is
  // ignored and the pointer is the hourglass.
  void SetPlaying(bool playing);
  bool IsPlaying() const { return m_playing; }

  // Navigation commands.
  void OnFirst();
  void OnLast();
  void OnNext();
  void OnPrevious();
  void OnNextString();
  void OnPreviousString();
  void OnStartOfStave();
  void OnEndOfStave();
  void OnNextStave();
  void OnPreviousStave();
  // Editing commands built so far.
  void OnPowerChords();

  CTabCursor m_cursor;
  CTabSelection m_selection;
  bool m_cursorShown = true;
  bool m_atLast = true;
  bool m_noteAtCursor = false;
  bool m_columnAtCursor = false;
  int m_curDuration = 4;
  bool m_attributeUnlock = false;
  bool m_clipboardFull = false;
  bool m_redrawSelection = false;
  // Playback (read by the enable rules).
  bool MidiAvailable() const { return m_playback != nullptr; }
  bool m_playing = false;
  bool m_playOnEntry = false;
  bool m_playFromCursor = false;
  bool m_playSelection = false;

 signals:
  // Right button or context-menu key: the frame shows the popup here.
  void contextMenuRequested(QPoint globalPos);
  // The user changed the zoom or the line clearing; the frame keeps them.
  void optionsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollSizes();
  void OnVerticalAction(int action);
  void OnThumbReleased();
  void InvalidateUnits(const LogicalRect& box);
  void EnterDigit(int digit);
  // A move's refresh: the old and new cursor areas, and the selection goes.
  void MovedFrom(const LogicalRect& oldBox);
  bool IsHiddenChord(const QKeyEvent& event) const;
  // The viewport's width with room for the vertical bar, shown or not, so
  // that fitting the page's width does not flip the bar on and off.
  int FitWidthPixels() const;

  CPlektrixDoc& m_doc;
  IShellCommands* m_shell = nullptr;
  IEditDialogs* m_dialogs = nullptr;
  IPlaybackCommands* m_playback = nullptr;
  CViewFonts m_fonts;
  double m_scale = 1.0;
  double m_baseScale = 1.0;  // at 100 %
  CViewZoom m_zoom;
  bool m_clearLinesBehindFrets = false;
  CScrollTipWnd* m_scrollTip = nullptr;
  // Set while the cursor stands off column 0; arriving on the end position
  // at column 0 with it set means a new stave appeared and must be drawn.
  bool m_newStaveLatch = false;
};
