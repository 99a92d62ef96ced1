/*
 * Edits one note: its fret code, its ghost flag and the effects it owns. EnterFret treats the
 * present fret code as a state that decides what the next key does. Effects are matched by group
 * digit when a newcomer should take the place of its own kind, and by tag when searching or
 * removing. A false from an editing method means the note was left as it was.
 */
#include "model/Note.h"

#include <algorithm>

CNote::CNote(const CNote& other)
    : m_fret(other.m_fret), m_string(other.m_string), m_ghost(other.m_ghost), m_duration(other.m_duration) {
  m_effects.reserve(other.m_effects.size());
  // The note owns its effects through unique_ptr, so each one is cloned and the two notes can be
  // edited independently.
  for (const auto& e : other.m_effects) m_effects.push_back(e->Clone());
}

bool CNote::EnterFret(int value, int maxFret) {
  const int cur = m_fret;
  // A column note accepts nothing but a clear; digits and the muffle toggle are refused.
  if (cur == kFretColumn && value != kFretEmpty) return false;
  // Clearing an already empty note stops here, so effects that it holds without a fret survive;
  // RemoveAllEffects drops those.
  if (cur == kFretEmpty && value == kFretEmpty) return false;
  if (value == kFretMuffled) {
    m_fret = cur == kFretMuffled ? kFretEmpty : kFretMuffled;
    m_ghost = 0;
    return true;
  }
  if (value == kFretEmpty) {
    m_fret = kFretEmpty;
    m_ghost = 0;
    m_effects.clear();
    return true;
  }
  // Above 10 no further digit could fit, so typing starts a new number.
  if (cur == kFretEmpty || cur > 10 || cur == kFretMuffled) {
    m_fret = value;
    return true;
  }
  // A second digit joins the first unless that passes the highest fret.
  const int combined = cur * 10 + value;
  // With maxFret 24, 2 then 4 gives 24, but 2 then 5 would give 25, so the note becomes 5.
  m_fret = combined > maxFret ? value : combined;
  return true;
}

int CNote::IndexOfGroup(char group) const {
  for (std::size_t i = 0; i < m_effects.size(); ++i)
    if (m_effects[i]->GroupDigit() == group) return static_cast<int>(i);
  return -1;
}

bool CNote::AddEffect(std::unique_ptr<CEffect>& effect) {
  if (!effect) return false;
  if (m_fret == kFretEmpty && effect->NeedsFret()) return false;
  // Tested before the group lookup, so a note with four effects also refuses one that would
  // replace its own; ReplaceSameGroup has no such limit.
  if (m_effects.size() > 3) return false;
  const int same = IndexOfGroup(effect->GroupDigit());
  if (same >= 0)
    m_effects[same] = std::move(effect);
  else
    m_effects.push_back(std::move(effect));
  return true;
}

bool CNote::RemoveAllEffects() {
  if (m_effects.empty()) return false;
  m_effects.clear();
  return true;
}

void CNote::RemoveOtherEffects(const CEffect& effect) {
  const std::string tag = effect.GetTag();
  m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                 [&](const std::unique_ptr<CEffect>& e) { return e->GetTag() != tag; }),
                  m_effects.end());
}

void CNote::RemoveEffectWithTag(const CEffect& effect) {
  const std::string tag = effect.GetTag();
  auto it = std::find_if(m_effects.begin(), m_effects.end(),
                         [&](const std::unique_ptr<CEffect>& e) { return e->GetTag() == tag; });
  // Takes out the first match only.
  if (it != m_effects.end()) m_effects.erase(it);
}

bool CNote::ReplaceSameGroup(std::unique_ptr<CEffect>& effect) {
  if (!effect) return false;
  const int same = IndexOfGroup(effect->GroupDigit());
  if (same < 0) return false;
  m_effects[same] = std::move(effect);
  return true;
}

void CNote::RemoveSameGroup(const CEffect& effect) {
  const int same = IndexOfGroup(effect.GroupDigit());
  if (same >= 0) m_effects.erase(m_effects.begin() + same);
}

bool CNote::RemoveFirstMarker() {
  auto it = std::find_if(m_effects.begin(), m_effects.end(),
                         [](const std::unique_ptr<CEffect>& e) { return e->IsMarker(); });
  if (it == m_effects.end()) return false;
  m_effects.erase(it);
  return true;
}

bool CNote::ToggleGhost() {
  // Empty, muffled and column codes are all negative, so only a real fret can be ghosted.
  if (m_fret < 0) return false;
  m_ghost = m_ghost == 1 ? 0 : 1;
  return true;
}

bool CNote::HasEffectTag(const std::string& tag) const {
  return std::any_of(m_effects.begin(), m_effects.end(),
                     [&](const std::unique_ptr<CEffect>& e) { return e->GetTag() == tag; });
}

bool CNote::HasStandaloneEffect() const {
  return std::any_of(m_effects.begin(), m_effects.end(),
                     [](const std::unique_ptr<CEffect>& e) { return e->IsStandalone(); });
}

int CNote::GetTempo() const {
  // The tag check is what makes the cast valid: no other effect class may return the same tag.
  // Without a tempo marker the result is 0.
  for (const auto& e : m_effects)
    if (e->GetTag() == CTempo::kTag) return static_cast<const CTempo&>(*e).m_tempo;
  return 0;
}

int CNote::GetRepeatCount() const {
  for (const auto& e : m_effects)
    if (e->GetTag() == CSeparatorRepeatStart::kTag) return static_cast<const CSeparatorRepeatStart&>(*e).m_count;
  // Without a repeat start the passage counts as played once.
  return 1;
}
