#pragma once
// The "Preferences" sheet: song attributes, tablature layout, the four fonts
// and the tuning of the open song, on four pages of one modal dialog.
// RunPreferences fills it from the document and the view, shows it and, on
// OK, applies it (ApplyPreferences).
#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "model/LogFont.h"
#include "model/Stave.h"

class CPlektrixView;
class IDrawSurface;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;

// Transcriber names whose field stays locked even in a file that allows
// editing: the program's own demo songs carry them.
const std::array<QString, 2>& ProtectedTranscribers();

// An edit with an up-down pair. The text may hold any number of up to
// `limit` digits (the page corrects the range on OK); the arrows step
// within the range.
class CUpDownEdit : public QWidget {
  Q_OBJECT
 public:
  CUpDownEdit(int minimum, int maximum, int limit, QWidget* parent = nullptr);
  QLineEdit* Edit() const { return m_edit; }
  int Minimum() const { return m_min; }
  int Maximum() const { return m_max; }
  // -1 when empty.
  int Value() const;
  void SetValue(int value);
  bool IsOutOfRange() const;
  int ClampedValue() const;

 signals:
  void changed();

 private:
  void Step(int delta);

  QLineEdit* m_edit;
  int m_min, m_max;
};

class CSongAttributesPage : public QWidget {
  Q_OBJECT
 public:
  explicit CSongAttributesPage(QWidget* parent = nullptr);
  // Texts in Windows-1252, as the document keeps them.
  void SetAttributes(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& writtenBy, const std::string& copyrightYear,
                     const std::string& transcribedBy, bool transcriberEditable);

  QLineEdit* m_title;
  QLineEdit* m_artist;
  QLineEdit* m_album;
  QLineEdit* m_writtenBy;
  QLineEdit* m_copyrightYear;
  QLineEdit* m_transcribedBy;
};

class CPreferencesPage : public QWidget {
  Q_OBJECT
 public:
  explicit CPreferencesPage(double scale, QWidget* parent = nullptr);
  void SetLayout(int numStrings, int positionWidth, int staveSpacing, int stringSpacing, const LogFont& tabFont,
                 int charHeight, int powerChordSize);
  void SetTabFont(const LogFont& font);
  void OnDefaults();
  // The focus check: the first edit, in the order string spacing, stave
  // spacing, position width, number of strings, that holds a value out of
  // range gets its text selected, the focus and a beep. Returns it (or null).
  CUpDownEdit* CheckValues();
  // Every value into its range, as OK does before the page closes.
  void ClampValues();
  // The preview in the view's logical units (y upward), on any surface.
  void DrawPreview(IDrawSurface& dc) const;
  double Scale() const { return m_scale; }

  CUpDownEdit* m_stringSpacing;
  CUpDownEdit* m_numStrings;
  CUpDownEdit* m_positionWidth;
  CUpDownEdit* m_staveSpacing;
  CUpDownEdit* m_powerChordSize;
  QWidget* m_preview;
  LogFont m_tabFont;
  int m_charHeight = 10;
  std::function<void()> beep;

 signals:
  void numStringsChanged(int numStrings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double m_scale;
  QWidget* m_redirectTarget = nullptr;
};

class CFontPage : public QWidget {
  Q_OBJECT
 public:
  enum Item { kTablature, kSongTitle, kArtist, kSongAttributes, kItemCount };
  explicit CFontPage(QWidget* parent = nullptr);
  void SetFonts(const LogFont& tab, const LogFont& title, const LogFont& artist, const LogFont& attributes);
  const LogFont& Font(int item) const { return m_fonts[static_cast<std::size_t>(item)]; }
  // Shows item's face, style, size and effects in the controls.
  void SelectItem(int item);
  // Takes the controls into the current item's description.
  void RebuildSample();
  static QStringList SizesFor(int item);

  QListWidget* m_items;
  QComboBox* m_face;
  QComboBox* m_style;
  QComboBox* m_size;
  QCheckBox* m_strikeOut;
  QCheckBox* m_underline;
  QLabel* m_sample;

 signals:
  void tabFontChanged(const LogFont& font);

 private:
  std::array<LogFont, kItemCount> m_fonts;
  int m_current = kTablature;
  bool m_filling = false;
};

class CTuningPage : public QWidget {
  Q_OBJECT
 public:
  explicit CTuningPage(QWidget* parent = nullptr);
  void SetTuning(const std::string& root, bool custom, const Tuning& names, int numStrings);
  void SetNumStrings(int numStrings);
  void UpdateEnabling();
  // The standard tuning moved to root: string 1 = root, then 5, 9, 14, 19
  // and 24 semitones down; string 7 names what string 5 does.
  static Tuning TransposedTuning(const QString& root);
  Tuning Names() const;

  QComboBox* m_root;
  QCheckBox* m_custom;
  std::array<QComboBox*, kStringCount> m_strings{};

 protected:
  void showEvent(class QShowEvent* event) override;

 private:
  void OnRoot(int index);
  int m_numStrings = 6;
};

class CPropertySheetPreferences : public QDialog {
  Q_OBJECT
 public:
  CPropertySheetPreferences(double scale, QWidget* parent = nullptr);

  // OK: texts the song file cannot store are refused with a message, then
  // the layout values are corrected into their ranges.
  void accept() override;
  // The first text of the attributes page that Windows-1252 lacks, as
  // "Field: text"; empty when all can be stored.
  QString UnstorableText() const;

  QTabWidget* m_tabs;
  CSongAttributesPage* m_attributes;
  CPreferencesPage* m_layout;
  CFontPage* m_fonts;
  CTuningPage* m_tuning;
  std::function<void(const QString&)> showMessage;
};

// Fills a sheet from the view and its document (handing over the view's
// attribute-unlock flag), for RunPreferences and the tests.
void FillPreferences(CPropertySheetPreferences& sheet, CPlektrixView& view);
// Applies an accepted sheet to the view's document and fonts.
void ApplyPreferences(const CPropertySheetPreferences& sheet, CPlektrixView& view);
// The command: fill, show modally, apply on OK.
void RunPreferences(CPlektrixView& view, QWidget* parent);

extern const char* const kLayoutTooLongMessage;
