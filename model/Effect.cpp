#include "model/Effect.h"

#include <cstring>

namespace {

// Markers belong to the position: every kind whose tag begins with "0",
// except the slide, which belongs to its note. Tags name kinds one to one.
bool IsMarkerTag(const char* tag) { return tag[0] == '0' && std::strcmp(tag, CSlide::kTag) != 0; }

}  // namespace

bool CEffect::ClassMarker() const { return IsMarkerTag(ClassTag()); }

void CEffect::SetClassTag() {
  // One virtual call: loading sets this for every effect of a song.
  const char* tag = ClassTag();
  m_tag = tag;
  m_marker = IsMarkerTag(tag) ? 1 : 0;
}

void CEffect::Draw(IDrawSurface&, const DrawGeometry&) const {}

namespace {

template <class T>
std::unique_ptr<CEffect> Create() {
  return std::make_unique<T>();
}

#define PLK_ENTRY(Cls) {Cls::kClassName, Cls::kTag, &Create<Cls>}

const EffectClassInfo kClasses[kEffectClassCount] = {
    PLK_ENTRY(CBend),
    PLK_ENTRY(CBendPreBend),
    PLK_ENTRY(CBendPreBendRelease),
    PLK_ENTRY(CBendHoldBend),
    PLK_ENTRY(CBendRelease),
    PLK_ENTRY(CHammerOn),
    PLK_ENTRY(CPullOff),
    PLK_ENTRY(CSlide),
    PLK_ENTRY(CLegatoSlide),
    PLK_ENTRY(CVibrato),
    PLK_ENTRY(CVibratoWide),
    PLK_ENTRY(CTrill),
    PLK_ENTRY(CHarmonicNatural),
    PLK_ENTRY(CHarmonicArtificial),
    PLK_ENTRY(CPalmMute),
    PLK_ENTRY(CTremolo),
    PLK_ENTRY(CDash),
    PLK_ENTRY(CDashEnd),
    PLK_ENTRY(CComment),
    PLK_ENTRY(CTempo),
    PLK_ENTRY(CPickSlide),
    PLK_ENTRY(CSeparatorBar),
    PLK_ENTRY(CSeparatorDoubleBar),
    PLK_ENTRY(CSeparatorRepeatStart),
    PLK_ENTRY(CSeparatorRepeatEnd),
    PLK_ENTRY(CTremoloDip),
    PLK_ENTRY(CTremoloDive),
    PLK_ENTRY(CTap),
};

#undef PLK_ENTRY

}  // namespace

const EffectClassInfo* EffectClasses() { return kClasses; }

const EffectClassInfo* FindEffectClassByName(std::string_view name) {
  for (const auto& c : kClasses)
    if (name == c.name) return &c;
  return nullptr;
}

const EffectClassInfo* FindEffectClassByTag(std::string_view tag) {
  for (const auto& c : kClasses)
    if (tag == c.tag) return &c;
  return nullptr;
}
