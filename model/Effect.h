#pragma once
// Playing effects, markers and separators attached to notes.
//
// The tag drives every rule: first character "1" needs a fretted note, "0"
// may stand on an empty one; the second character is the group digit (one
// effect per group per note, group 3 the column items). Every other test
// compares whole tags.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/BlockPool.h"

class CArchive;
class IDrawSurface;

// Where a note or effect is drawn, in logical units (y upward).
struct DrawGeometry {
  int x = 0;      // column reference: 50 + w / 3 + c * w
  int yText = 0;  // top of the fret text cell
  int y = 0;      // y of the note's string line
  int w = 25;     // position width
  int sp = 10;    // string spacing
  int S = 80;     // stave spacing
  int string = 1; // the note's string number
  int cw = 0;     // tablature character width
  int ch = 0;     // tablature character height
  int n = 6;      // strings in use
  int spp = 7;    // staves per page
  int m = 1;      // stave counter (global stave + 1)
  int page = 1;   // page the stave lies on
};

class CEffect {
 public:
  enum class ValueKind { None, Text, Direction, Tempo, Count };

  virtual ~CEffect() = default;
  PLK_BLOCK_ALLOCATED

  // Run-time class: the name written into files and its schema.
  virtual const char* ClassName() const = 0;
  static constexpr int kSchema = 0;

  // Reads or writes the kind's value (nothing for kinds without one).
  // Loading also sets tag and marker flag from the class.
  virtual void Serialize(CArchive& ar);

  // Paints the kind's glyph beside its note (model/EffectGlyphs.cpp); the
  // base draws nothing.
  virtual void Draw(IDrawSurface& dc, const DrawGeometry& g) const;

  std::string GetTag() const { return m_tag; }
  bool IsMarker() const { return m_marker != 0; }

  // Deep copy of the same class with the same value.
  virtual std::unique_ptr<CEffect> Clone() const = 0;

  // The class's own tag and marker flag, independent of the object's state.
  virtual const char* ClassTag() const = 0;
  bool ClassMarker() const;

  // Generic view of the value, for the dump and tests.
  virtual ValueKind GetValueKind() const { return ValueKind::None; }
  virtual std::string GetTextValue() const { return {}; }
  virtual int GetNumberValue() const { return 0; }

  char GroupDigit() const { return m_tag.size() > 1 ? m_tag[1] : '\0'; }
  bool NeedsFret() const { return !m_tag.empty() && m_tag[0] == '1'; }
  bool IsStandalone() const { return !m_tag.empty() && m_tag[0] == '0'; }

 protected:
  CEffect() = default;
  CEffect(const CEffect&) = default;
  CEffect& operator=(const CEffect&) = delete;
  void SetClassTag();

  std::string m_tag;
  std::uint8_t m_marker = 0;
};

// Bases of the kinds that carry a value.
class CTextEffect : public CEffect {
 public:
  std::string m_text;  // Windows-1252
  ValueKind GetValueKind() const override { return ValueKind::Text; }
  std::string GetTextValue() const override { return m_text; }
  void Serialize(CArchive& ar) override;

 protected:
  CTextEffect() = default;
  explicit CTextEffect(std::string text) : m_text(std::move(text)) {}
};

class CDirectionEffect : public CEffect {
 public:
  std::int32_t m_direction = 0;  // 0 up, 1 down
  ValueKind GetValueKind() const override { return ValueKind::Direction; }
  int GetNumberValue() const override { return m_direction; }
  void Serialize(CArchive& ar) override;

 protected:
  CDirectionEffect() = default;
  explicit CDirectionEffect(int direction) : m_direction(direction) {}
};

#define PLK_EFFECT_COMMON(Cls, Tag)                                                  \
 public:                                                                             \
  static constexpr const char* kClassName = #Cls;                                    \
  static constexpr const char* kTag = Tag;                                           \
  const char* ClassName() const override { return kClassName; }                      \
  const char* ClassTag() const override { return kTag; }                             \
  std::unique_ptr<CEffect> Clone() const override { return std::make_unique<Cls>(*this); } \
  void Draw(IDrawSurface& dc, const DrawGeometry& g) const override;

// A kind without a value: every constructor sets tag and marker flag.
#define PLK_PLAIN_EFFECT(Cls, Tag)        \
  class Cls : public CEffect {            \
    PLK_EFFECT_COMMON(Cls, Tag)           \
    Cls() { SetClassTag(); }              \
    Cls(const Cls& o) : CEffect(o) { SetClassTag(); } \
  };

// A kind with a text or direction value: the default constructor (used when
// loading) leaves the tag empty; loading fills it in.
#define PLK_VALUE_EFFECT(Cls, Base, ValueType, Tag)                \
  class Cls : public Base {                                        \
    PLK_EFFECT_COMMON(Cls, Tag)                                    \
    Cls() = default;                                               \
    explicit Cls(ValueType v) : Base(std::move(v)) { SetClassTag(); } \
    Cls(const Cls& o) : Base(o) { m_tag = o.m_tag; m_marker = ClassMarker(); } \
  };

PLK_VALUE_EFFECT(CBend, CTextEffect, std::string, "10B")
PLK_VALUE_EFFECT(CBendPreBend, CTextEffect, std::string, "10BPB")
PLK_VALUE_EFFECT(CBendPreBendRelease, CTextEffect, std::string, "10BPBR")
PLK_PLAIN_EFFECT(CBendHoldBend, "00BHB")
PLK_PLAIN_EFFECT(CBendRelease, "00BR")
PLK_PLAIN_EFFECT(CHammerOn, "10HO")
PLK_PLAIN_EFFECT(CPullOff, "10PO")
PLK_VALUE_EFFECT(CSlide, CDirectionEffect, int, "00SL")
PLK_VALUE_EFFECT(CLegatoSlide, CDirectionEffect, int, "10SLL")
PLK_PLAIN_EFFECT(CVibrato, "10V")
PLK_PLAIN_EFFECT(CVibratoWide, "10VW")
PLK_PLAIN_EFFECT(CTrill, "10TR")
PLK_PLAIN_EFFECT(CHarmonicNatural, "11HN")
PLK_PLAIN_EFFECT(CHarmonicArtificial, "11HA")
PLK_PLAIN_EFFECT(CPalmMute, "11PM")
PLK_PLAIN_EFFECT(CTremolo, "11TREM")
PLK_PLAIN_EFFECT(CDash, "01DSH")
PLK_PLAIN_EFFECT(CDashEnd, "01DSHE")
PLK_PLAIN_EFFECT(CPickSlide, "03PSL")
PLK_PLAIN_EFFECT(CSeparatorBar, "03SEPB")
PLK_PLAIN_EFFECT(CSeparatorDoubleBar, "03SEPDB")
PLK_PLAIN_EFFECT(CSeparatorRepeatEnd, "03SEPRE")
PLK_VALUE_EFFECT(CTremoloDip, CTextEffect, std::string, "03TREMDIP")
PLK_VALUE_EFFECT(CTremoloDive, CTextEffect, std::string, "03TREMDIVE")
PLK_PLAIN_EFFECT(CTap, "14T")

class CTempo : public CEffect {
  PLK_EFFECT_COMMON(CTempo, "02TEMPO")
  std::int32_t m_tempo = 0;  // beats per minute
  CTempo() = default;
  explicit CTempo(int tempo) : m_tempo(tempo) { SetClassTag(); }
  CTempo(const CTempo& o) : CEffect(o), m_tempo(o.m_tempo) { m_marker = ClassMarker(); }
  ValueKind GetValueKind() const override { return ValueKind::Tempo; }
  int GetNumberValue() const override { return m_tempo; }
  void Serialize(CArchive& ar) override;
};

class CSeparatorRepeatStart : public CEffect {
  PLK_EFFECT_COMMON(CSeparatorRepeatStart, "03SEPRS")
  std::int32_t m_count = 0;  // times to play the repeated part
  CSeparatorRepeatStart() = default;
  explicit CSeparatorRepeatStart(int count) : m_count(count) { SetClassTag(); }
  CSeparatorRepeatStart(const CSeparatorRepeatStart& o) : CEffect(o), m_count(o.m_count) { m_marker = ClassMarker(); }
  ValueKind GetValueKind() const override { return ValueKind::Count; }
  int GetNumberValue() const override { return m_count; }
  void Serialize(CArchive& ar) override;
};

// A comment wraps once at the stave's right end; the rest starts the next
// stave, which may lie on the next page.
class CComment : public CTextEffect {
  PLK_EFFECT_COMMON(CComment, "02COM")
  CComment() = default;
  explicit CComment(std::string text) : CTextEffect(std::move(text)) { SetClassTag(); }
  CComment(const CComment& o) : CTextEffect(o) { m_tag = o.m_tag; m_marker = ClassMarker(); }
  // Characters that stay on the comment's own stave (all of them when it fits).
  std::size_t FittingLength(IDrawSurface& dc, int x, int cw) const;
  // True when the rest belongs on the first stave of the next page.
  static bool WrapsToNextPage(const DrawGeometry& g) { return (g.m + 1) % g.spp == 0; }
  // Only the rest, placed as Draw places it: a printed page draws the rest
  // of a comment from the previous page's last stave this way.
  void DrawCarriedOver(IDrawSurface& dc, const DrawGeometry& g) const;
};

#undef PLK_PLAIN_EFFECT
#undef PLK_VALUE_EFFECT
#undef PLK_EFFECT_COMMON

// The 28 kinds, in the order of the tag table.
struct EffectClassInfo {
  const char* name;
  const char* tag;
  std::unique_ptr<CEffect> (*create)();  // default constructor, as loading uses
};

constexpr int kEffectClassCount = 28;
const EffectClassInfo* EffectClasses();  // kEffectClassCount entries
const EffectClassInfo* FindEffectClassByName(std::string_view name);
const EffectClassInfo* FindEffectClassByTag(std::string_view tag);
