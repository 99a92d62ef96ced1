// The flat toolbar look, drawn offscreen and checked by pixels at the button
// edge: hover, checked (with and without the mouse) and disabled.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "app/FlatToolBarStyle.h"
#include "app/Resources.h"
#include "tests/app/AppFixture.h"

namespace {

// Draws a single button through the style into an image, with the state flags passed in directly,
// so neither a mouse nor a visible window is needed.
class FlatToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the icon below is loaded from a resource path.
    InitPlektrixResources();
    // Four different greys, so the colour of a pixel tells which palette role painted it.
    palette.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
    palette.setColor(QPalette::Light, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Midlight, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    action = bar.addAction(QIcon(QStringLiteral(":/icons/new.png")), QStringLiteral("New"));
    bar.setIconSize(QSize(16, 15));
    CFlatToolBarStyle::Instance().Apply(&bar);
    button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
    ASSERT_NE(button, nullptr);
  }
  QImage Draw(QStyle::State state) {
    QStyleOptionToolButton opt;
    // Fills the option from the real button, so it has to precede the lines that replace the
    // rectangle, palette and state.
    opt.initFrom(button);
    opt.rect = QRect(0, 0, 23, 22);
    opt.palette = palette;
    opt.icon = action->icon();
    opt.iconSize = QSize(16, 15);
    opt.subControls = QStyle::SC_ToolButton;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.state = state;
    QImage image(opt.rect.size(), QImage::Format_RGB32);
    // Magenta is not in the palette; a pixel the style leaves unpainted fails the comparison.
    image.fill(Qt::magenta);
    QPainter p(&image);
    CFlatToolBarStyle::Instance().drawComplexControl(QStyle::CC_ToolButton, &opt, &p, button);
    return image;
  }
  QColor At(const QImage& image, int x, int y) const { return image.pixelColor(x, y); }

  QPalette palette;
  QToolBar bar;
  QAction* action = nullptr;
  QToolButton* button = nullptr;
};

TEST_F(FlatToolBar, HoverRaisesCheckedSinksAndDisabledEmbosses) {
  const QColor face(0xc0, 0xc0, 0xc0), white(0xff, 0xff, 0xff), light(0xe0, 0xe0, 0xe0), shadow(0x80, 0x80, 0x80);
  const QStyle::State on = QStyle::State_Enabled;
  // The last column and row of the 23 by 22 button, and a point on each edge away from the
  // corners.
  const int r = 22, b = 21, mid = 11;

  const QImage plain = Draw(on);
  EXPECT_EQ(At(plain, 0, 0), face);
  EXPECT_EQ(At(plain, r, b), face);

  const QImage hover = Draw(on | QStyle::State_MouseOver);
  EXPECT_EQ(At(hover, 0, mid), white);
  EXPECT_EQ(At(hover, mid, 0), white);
  EXPECT_EQ(At(hover, r, mid), shadow);
  EXPECT_EQ(At(hover, mid, b), shadow);
  // One pixel further in the face is back, so the edge is one pixel wide.
  EXPECT_EQ(At(hover, 1, mid), face);

  const QImage checked = Draw(on | QStyle::State_On);
  EXPECT_EQ(At(checked, 0, mid), shadow);
  EXPECT_EQ(At(checked, r, mid), white);
  // A checked button is filled with the Midlight colour; under the mouse, below, it shows the
  // plain face again.
  EXPECT_EQ(At(checked, 1, mid), light);

  const QImage checkedHot = Draw(on | QStyle::State_On | QStyle::State_MouseOver);
  EXPECT_EQ(At(checkedHot, 0, mid), shadow);
  EXPECT_EQ(At(checkedHot, 1, mid), face);

  // The image moves one pixel right and down when checked.
  const int ix = (23 - 16) / 2, iy = (22 - 15) / 2;
  // The icon starts at (3, 3), since (23 - 16) / 2 and (22 - 15) / 2 both give 3. Its dark pixel
  // at (5, 3) must turn up at (6, 4) when checked.
  EXPECT_EQ(At(plain, ix + 2, iy), QColor(32, 32, 32));
  EXPECT_EQ(At(checked, ix + 3, iy + 1), QColor(32, 32, 32));

  // Disabled: no hover edge, the shape in shadow with a highlight offset.
  const QImage disabled = Draw(QStyle::State_MouseOver);
  EXPECT_EQ(At(disabled, 0, mid), face);
  EXPECT_EQ(At(disabled, r, mid), face);
  // The comparisons add up as 0 or 1. The limits are low, so they ask for both colours without
  // fixing the icon's exact shape.
  int shadows = 0, highlights = 0;
  for (int y = 0; y <= b; ++y)
    for (int x = 0; x <= r; ++x) {
      shadows += At(disabled, x, y) == shadow;
      highlights += At(disabled, x, y) == white;
    }
  EXPECT_GT(shadows, 10);
  EXPECT_GT(highlights, 3);
  EXPECT_EQ(At(disabled, ix + 2, iy), shadow);
}

TEST_F(FlatToolBar, DarkPaletteKeepsTheColoursApart) {
  QPalette dark;
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  // Midlight equals Button here, the case in which the style has to take Light, 0x60, instead.
  dark.setColor(QPalette::Midlight, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
  dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
  const CFlatToolBarStyle::Colours c = CFlatToolBarStyle::ColoursOf(dark);
  // A 3-D light equal to the face gives way to the highlight.
  EXPECT_EQ(c.light, QColor(0x60, 0x60, 0x60));
  EXPECT_NE(c.shadow, c.face);
}

// The main window's five bars all carry the style; renders them for a look
// when a folder is given.
TEST_F(AppTest, EveryToolbarIsFlat) {
  const QList<QToolBar*> bars = Frame()->findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 5);
  for (QToolBar* bar : bars) {
    // Compares addresses: all bars must share the one instance.
    EXPECT_EQ(bar->style(), &CFlatToolBarStyle::Instance()) << bar->objectName().toStdString();
    for (QAction* a : bar->actions())
      if (QWidget* w = bar->widgetForAction(a)) {
        // Setting a style on a widget does not pass it on to its children, so the buttons are
        // checked by themselves.
        EXPECT_EQ(w->style(), &CFlatToolBarStyle::Instance());
      }
  }
  Activate();
  // The picture is saved only if the variable is set, and the test's result does not depend on it.
  const QByteArray dir = qgetenv("PLK_SHOT_DIR");
  if (!dir.isEmpty()) Frame()->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("frame.png"));
}

}  // namespace
