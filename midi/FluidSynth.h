#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI soundfont.
//
// The library is loaded on first use (dlopen), not at start-up: it brings
// some sixty shared libraries with it, and a guitarist who never presses
// Play should not pay for them. Samples load dynamically, so only the
// instruments in use are held in memory.
#include <cstdint>
#include <memory>
#include <string>

#include "midi/EventList.h"
#include "midi/MidiOutput.h"

constexpr const char* kBuiltInSynthName = "Built-in synthesizer";

// The soundfont used when the user chose none: the General MIDI soundfont
// where Debian installs soundfonts; "" when none is there.
std::string DefaultSoundfontPath();

class CFluidSynthOutput : public IMidiOutput {
 public:
  // soundfont "" means the default.
  explicit CFluidSynthOutput(std::string soundfont);
  ~CFluidSynthOutput() override;
  bool Open(std::string& error) override;
  void Send(std::uint32_t message) override;
  void Close() override;
  std::string Name() const override { return kBuiltInSynthName; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Renders the list once through the synthesizer, without an audio device and
// as fast as it can, into 44.1 kHz stereo 16-bit samples (interleaved). The
// result lasts exactly list.endNs. Looping lists play their lead-in only.
bool RenderEventList(const CEventList& list, const std::string& soundfont, std::vector<std::int16_t>& samples,
                     std::string& error);

constexpr int kRenderSampleRate = 44100;
