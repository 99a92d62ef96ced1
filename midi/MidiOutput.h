#pragma once
// One MIDI output: the built-in synthesizer, a system MIDI port or, in the
// tests, a recorder. Messages are short messages packed the usual way: status
// byte in the low byte, first data byte in the second, second in the third.
#include <cstdint>
#include <string>

namespace midi {

constexpr std::uint32_t Pack(int status, int data1, int data2) {
  return static_cast<std::uint32_t>(status & 0xFF) | (static_cast<std::uint32_t>(data1 & 0x7F) << 8) |
         (static_cast<std::uint32_t>(data2 & 0x7F) << 16);
}
constexpr int Status(std::uint32_t m) { return static_cast<int>(m & 0xFF); }
constexpr int Data1(std::uint32_t m) { return static_cast<int>((m >> 8) & 0x7F); }
constexpr int Data2(std::uint32_t m) { return static_cast<int>((m >> 16) & 0x7F); }
// Program change and channel pressure carry one data byte, the others two.
constexpr int DataByteCount(std::uint32_t m) {
  return (Status(m) & 0xF0) == 0xC0 || (Status(m) & 0xF0) == 0xD0 ? 1 : 2;
}

// Channel 1 messages, the only channel the editor plays on.
constexpr std::uint32_t NoteOn(int key, int velocity) { return Pack(0x90, key, velocity); }
constexpr std::uint32_t NoteOff(int key) { return Pack(0x80, key, 0); }
constexpr std::uint32_t Controller(int number, int value) { return Pack(0xB0, number, value); }
constexpr std::uint32_t Program(int program) { return Pack(0xC0, program, 0); }

constexpr int kCcPan = 10;
constexpr int kCcReverb = 91;
constexpr int kCcChorus = 93;
constexpr int kCcAllNotesOff = 123;

// A note-off, or a note-on of velocity 0 (which means the same).
constexpr bool IsNoteOff(std::uint32_t m) {
  return (Status(m) & 0xF0) == 0x80 || ((Status(m) & 0xF0) == 0x90 && Data2(m) == 0);
}
constexpr bool IsNoteOn(std::uint32_t m) { return (Status(m) & 0xF0) == 0x90 && Data2(m) > 0; }

}  // namespace midi

class IMidiOutput {
 public:
  virtual ~IMidiOutput() = default;
  // Opens the device; false with the reason in error. Opening an open device
  // succeeds at once.
  virtual bool Open(std::string& error) = 0;
  // Sends one short message; ignored when the device is not open. Called
  // from one thread at a time (CMidiConnection serialises the callers).
  virtual void Send(std::uint32_t message) = 0;
  virtual void Close() = 0;
  virtual std::string Name() const = 0;
};
