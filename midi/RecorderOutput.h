#pragma once
// An output that keeps every message with the time it arrived (steady clock,
// nanoseconds), for the tests and benchmarks.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/MidiOutput.h"

struct RecordedMessage {
  std::int64_t timeNs = 0;  // std::chrono::steady_clock, since its epoch
  std::uint32_t message = 0;
};

// Shared between the output (owned by the connection) and the test.
class CRecording {
 public:
  void Add(std::uint32_t message);
  std::vector<RecordedMessage> Messages() const;
  std::size_t Count() const;
  void Clear();
  // Waits until at least n messages arrived or timeoutMs passed.
  bool WaitForCount(std::size_t n, int timeoutMs) const;
  int opens = 0;
  int closes = 0;
  bool failOpen = false;  // Open fails with "recorder refused"

 private:
  friend class CRecorderOutput;
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_arrived;
  std::vector<RecordedMessage> m_messages;
};

class CRecorderOutput : public IMidiOutput {
 public:
  explicit CRecorderOutput(std::shared_ptr<CRecording> recording) : m_recording(std::move(recording)) {}
  bool Open(std::string& error) override;
  void Send(std::uint32_t message) override;
  void Close() override;
  std::string Name() const override { return "Recorder"; }

 private:
  std::shared_ptr<CRecording> m_recording;
  bool m_open = false;
};
