#pragma once
// The system's MIDI output ports (ALSA sequencer, through RtMidi) and the
// device list the editor offers: the built-in synthesizer first, then the
// ports in the order RtMidi reports them.
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiConnection.h"

// Names of the MIDI output ports; empty when there is no sequencer.
std::vector<std::string> MidiPortNames();
// The device list: "Built-in synthesizer", then every port.
std::vector<std::string> MidiDeviceNames();

class CRtMidiOutput : public IMidiOutput {
 public:
  CRtMidiOutput(int port, std::string name);
  ~CRtMidiOutput() override;
  bool Open(std::string& error) override;
  void Send(std::uint32_t message) override;
  void Close() override;
  std::string Name() const override { return m_name; }

 private:
  struct Impl;
  int m_port;
  std::string m_name;
  std::unique_ptr<Impl> m_impl;
};

// Index 0 the built-in synthesizer with soundfont ("" the default), k >= 1
// the port k - 1.
MidiOutputFactory SystemOutputFactory(std::string soundfont);
