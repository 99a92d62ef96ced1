/*
 * Paints two pictures in memory with QPainter and returns each as a QImage. The icon is laid out
 * on a 64-unit grid and scaled to the requested size, while the splash uses fixed pixel positions
 * on a 480 by 300 canvas. Both paint from back to front, so the order of the calls decides what
 * covers what. The functions share no state, but both draw text, which in Qt needs a running
 * QGuiApplication.
 */
#include "program_art.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

QImage ProgramIcon(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; clearing them keeps the area outside the rounded corners
  // transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, size >= 32);
  // Pixels per grid unit: at size 32 this is 0.5, so the sheet below lands at (3, 4) and measures
  // 26 by 24.
  const double s = size / 64.0;
  QLinearGradient wood(0, 0, 0, size);
  wood.setColorAt(0, QColor(214, 120, 40));
  wood.setColorAt(1, QColor(140, 60, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
  p.drawRoundedRect(QRectF(0, 0, size, size), 10 * s, 10 * s);
  p.setBrush(QColor(252, 250, 240));
  const QRectF sheet(6 * s, 8 * s, 52 * s, 48 * s);
  p.drawRect(sheet);
  // Six strings.
  const int lines = 6;
  QPen line(QColor(60, 60, 60));
  line.setWidthF(std::max(1.0, 1.2 * s));
  p.setPen(line);
  for (int i = 0; i < lines; ++i) {
    // Rounding and adding a half puts the line on the centre of a pixel row, so a thin pen stays
    // sharp. At size 64 the second string goes from 21.2 to 21.5.
    const double y = std::round(sheet.top() + (6 + i * 7.2) * s) + 0.5;
    p.drawLine(QPointF(sheet.left() + 2 * s, y), QPointF(sheet.right() - 2 * s, y));
  }
  if (size >= 24) {
    QFont f("Liberation Sans");
    f.setBold(true);
    f.setPixelSize(int(9 * s + 0.5));
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    struct Fret { double x; int string; const char* text; };
    // x is in grid units from the sheet's left edge, and string 0 is the top line.
    const Fret frets[] = {{14, 1, "3"}, {14, 5, "3"}, {27, 2, "5"}, {27, 4, "7"}, {40, 3, "7"}, {40, 0, "0"}};
    for (const Fret& fr : frets) {
      const double y = sheet.top() + (6 + fr.string * 7.2) * s;
      const QRectF box(sheet.left() + fr.x * s - 4 * s, y - 4.5 * s, 8 * s, 9 * s);
      // A patch in the sheet's colour breaks the string behind the digit, so it must come after
      // the strings and before the text.
      p.fillRect(box.adjusted(1 * s, 1 * s, -1 * s, -1 * s), QColor(252, 250, 240));
      p.drawText(box, Qt::AlignCenter, fr.text);
    }
    // A bend arrow, the guitarist's mark.
    QPen arrow(QColor(0, 64, 192));
    arrow.setWidthF(2 * s);
    p.setPen(arrow);
    // Without this the open curve would be filled with the sheet colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(sheet.left() + 45 * s, sheet.top() + 35 * s);
    path.quadTo(sheet.left() + 48 * s, sheet.top() + 34 * s, sheet.left() + 48 * s, sheet.top() + 12 * s);
    p.drawPath(path);
    p.setBrush(QColor(0, 64, 192));
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(sheet.left() + 44 * s, sheet.top() + 13 * s) << QPointF(sheet.left() + 52 * s, sheet.top() + 13 * s)
         << QPointF(sheet.left() + 48 * s, sheet.top() + 6 * s);
    p.drawPolygon(head);
  } else {
    // At 16 pixels only the strings and two fret marks can be told apart.
    p.fillRect(QRectF(5 * s * 1.0 + 3, sheet.top() + 3, 3, 4), QColor(0, 0, 0));
    // These offsets are whole pixels and don't scale: at size 16 this mark starts at (10, 8).
    p.fillRect(QRectF(size / 2.0 + 2, sheet.top() + 6, 3, 4), QColor(0, 64, 192));
  }
  return img;
}

QImage Splash() {
  const int w = 480, h = 300;
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient bg(0, 0, 0, h);
  bg.setColorAt(0, QColor(120, 50, 15));
  bg.setColorAt(1, QColor(40, 16, 6));
  p.fillRect(img.rect(), bg);
  // Sound-hole rings in the corner, faint.
  p.setPen(QPen(QColor(255, 220, 170, 40), 6));
  p.setBrush(Qt::NoBrush);
  // The rings run off the top and right edges; the paper, painted later, hides the part of the
  // largest one that reaches it.
  for (int r = 70; r <= 130; r += 20) p.drawEllipse(QPoint(w - 40, 40), r, r);

  QFont title("Liberation Serif");
  title.setPixelSize(64);
  title.setBold(true);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(QColor(255, 236, 200));
  p.drawText(QRect(0, 18, w, 80), Qt::AlignHCenter | Qt::AlignVCenter, "Plektrix");
  QFont sub("Liberation Sans");
  sub.setPixelSize(17);
  p.setFont(sub);
  p.setPen(QColor(240, 210, 170));
  p.drawText(QRect(0, 92, w, 26), Qt::AlignHCenter, "Guitar tablature editor");

  // A stave of tablature on paper.
  const QRect paper(30, 130, w - 60, 120);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(252, 250, 240));
  p.drawRoundedRect(paper, 4, 4);
  // QRect::right() is left + width - 1, so x1 is 449 - 14 = 435; x0 is 74, leaving 30 pixels of
  // stave before it for the letters.
  const int x0 = paper.left() + 44, x1 = paper.right() - 14;
  const int top = paper.top() + 18, sp = 16;
  p.setPen(QPen(QColor(80, 80, 80), 1));
  for (int i = 0; i < 6; ++i) p.drawLine(x0 - 30, top + i * sp, x1, top + i * sp);
  p.drawLine(x0 - 30, top, x0 - 30, top + 5 * sp);
  p.drawLine(x1, top, x1, top + 5 * sp);
  QFont clef("Liberation Sans");
  clef.setPixelSize(17);
  clef.setBold(true);
  p.setFont(clef);
  p.setPen(QColor(0, 0, 0));
  const char* tab[] = {"T", "A", "B"};
  for (int i = 0; i < 3; ++i) p.drawText(QRect(x0 - 26, top + 10 + i * 20, 18, 22), Qt::AlignCenter, tab[i]);
  QFont fret("Liberation Sans");
  fret.setPixelSize(14);
  p.setFont(fret);
  struct N { int col; int string; const char* t; };
  // The opening of a riff in G: a few frets on the lower strings, a bend, a bar.
  const N notes[] = {{0, 5, "3"}, {1, 4, "5"}, {2, 3, "5"}, {3, 2, "4"}, {4, 3, "5"}, {5, 4, "5"},
                     {7, 1, "8"}, {8, 1, "10"}, {9, 0, "8"}, {10, 1, "10"}, {12, 2, "7"}, {13, 2, "9"},
                     {14, 3, "7"}, {16, 4, "5"}, {17, 5, "3"}};
  // Integer division: 351 / 18 gives 19, so the last column, 17, is centred at 405, well inside
  // x1.
  const int colW = (x1 - x0 - 10) / 18;
  auto cx = [&](int col) { return x0 + 8 + col * colW; };
  for (const N& n : notes) {
    const QRect box(cx(n.col) - 10, top + n.string * sp - 8, 20, 16);
    // Boxes are 20 wide but columns only 19 apart; the inset trims the patch to 14, so it can't
    // wipe out the digit before it.
    p.fillRect(box.adjusted(3, 2, -3, -2), QColor(252, 250, 240));
    p.drawText(box, Qt::AlignCenter, n.t);
  }
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.drawLine(cx(6), top, cx(6), top + 5 * sp);
  p.drawLine(cx(15), top, cx(15), top + 5 * sp);
  // Hammer-on slur 7h9 and a bend arrow after the 10.
  p.setPen(QPen(QColor(0, 64, 192), 1.5));
  QPainterPath slur;
  slur.moveTo(cx(12), top + 2 * sp - 10);
  // A quadratic curve rises only halfway to its control point, so the slur peaks 5 pixels above
  // its ends.
  slur.quadTo((cx(12) + cx(13)) / 2.0, top + 2 * sp - 20, cx(13), top + 2 * sp - 10);
  p.drawPath(slur);
  QPainterPath bend;
  bend.moveTo(cx(10) + 10, top + 1 * sp);
  bend.quadTo(cx(10) + 22, top + sp, cx(10) + 22, top - 6);
  p.drawPath(bend);
  // Set only after both curves are drawn, since drawPath would otherwise fill them too.
  p.setBrush(QColor(0, 64, 192));
  QPolygonF head;
  head << QPointF(cx(10) + 18, top - 4) << QPointF(cx(10) + 26, top - 4) << QPointF(cx(10) + 22, top - 12);
  p.drawPolygon(head);

  p.setPen(QColor(240, 210, 170));
  p.setFont(sub);
  p.drawText(QRect(0, h - 40, w - 20, 30), Qt::AlignRight | Qt::AlignVCenter, "Version 1.0b");
  return img;
}
