#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/BlockPool.h"
#include "model/Effect.h"

class CArchive;
class IDrawSurface;

// Fret codes besides 0..24.
constexpr int kFretEmpty = -1;
constexpr int kFretMuffled = -2;
constexpr int kFretColumn = -3;
constexpr int kMaxFret = 24;
constexpr int kMaxEffectsPerNote = 4;

// One string at one position: a fret code, a duration and up to four effects.
class CNote {
 public:
  static constexpr const char* kClassName = "CNote";
  static constexpr int kSchema = 1;
  PLK_BLOCK_ALLOCATED

  CNote() = default;
  CNote(int fret, int string, int duration) : m_fret(fret), m_string(string), m_duration(duration) {}
  CNote(const CNote& other);  // deep: copies every effect
  CNote& operator=(const CNote&) = delete;

  // A typed digit 0..9, -1 clear, -2 toggle muffled, -3 make a column note.
  bool EnterFret(int value, int maxFret);

  // Takes ownership of effect only when it returns true.
  bool AddEffect(std::unique_ptr<CEffect>& effect);
  bool RemoveAllEffects();
  void RemoveOtherEffects(const CEffect& effect);
  void RemoveEffectWithTag(const CEffect& effect);
  bool ReplaceSameGroup(std::unique_ptr<CEffect>& effect);
  void RemoveSameGroup(const CEffect& effect);
  bool RemoveFirstMarker();
  bool ToggleGhost();
  bool HasEffectTag(const std::string& tag) const;
  bool HasStandaloneEffect() const;
  int GetTempo() const;
  int GetRepeatCount() const;

  // Draws the fret text and then every effect.
  void Draw(IDrawSurface& dc, const DrawGeometry& g) const;

  void Serialize(CArchive& ar);

  bool IsFretted() const { return m_fret >= 0 && m_fret <= kMaxFret; }

  std::int32_t m_fret = kFretEmpty;
  std::int32_t m_string = 0;
  std::vector<std::unique_ptr<CEffect>, blockpool::Allocator<std::unique_ptr<CEffect>>> m_effects;
  std::uint8_t m_ghost = 0;
  std::int32_t m_duration = 4;

 private:
  int IndexOfGroup(char group) const;
};
