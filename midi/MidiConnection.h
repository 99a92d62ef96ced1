#pragma once
// The one open MIDI output that playback and note preview share. Opening the
// built-in synthesizer loads a soundfont, so a device stays open once used
// and is only closed when another device is chosen or the program ends. Each
// call takes a lock, so the playback and preview workers may both send.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "midi/MidiOutput.h"

// Makes the output for an index of the device list (0 built-in synthesizer,
// k >= 1 the MIDI port k - 1); null for an index that does not exist.
using MidiOutputFactory = std::function<std::unique_ptr<IMidiOutput>(int index)>;

class CMidiConnection {
 public:
  explicit CMidiConnection(MidiOutputFactory factory) : m_factory(std::move(factory)) {}
  ~CMidiConnection() { Close(); }
  CMidiConnection(const CMidiConnection&) = delete;
  CMidiConnection& operator=(const CMidiConnection&) = delete;

  // Opens device index unless it is the one already open; false with the
  // reason in error (the previous device is closed either way).
  bool Acquire(int index, std::string& error);
  void Send(std::uint32_t message);
  void Close();
  // Replaces the factory; the open device is closed first.
  void SetFactory(MidiOutputFactory factory);

 private:
  std::mutex m_mutex;
  MidiOutputFactory m_factory;
  std::unique_ptr<IMidiOutput> m_output;
  int m_index = -1;
};
