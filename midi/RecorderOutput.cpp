/*
 * Stamps each message sent while the output is open and stores it in a recording that other
 * threads can read or wait on. One mutex guards the messages, and Open and Close update their
 * counters under it too.
 */
#include "midi/RecorderOutput.h"

#include <chrono>

void CRecording::Add(std::uint32_t message) {
  // Taken before the lock, so time spent waiting for a reader does not count as lateness.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back({std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), message});
  }
  m_arrived.notify_all();
}

std::vector<RecordedMessage> CRecording::Messages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messages;
}

std::size_t CRecording::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messages.size();
}

void CRecording::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_messages.clear();
}

bool CRecording::WaitForCount(std::size_t n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The condition is tested before waiting, so messages already there count at once; on a timeout
  // the result tells whether n was reached after all.
  return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_messages.size() >= n; });
}

bool CRecorderOutput::Open(std::string& error) {
  std::lock_guard<std::mutex> lock(m_recording->m_mutex);
  if (m_recording->failOpen) {
    error = "recorder refused";
    return false;
  }
  ++m_recording->opens;
  m_open = true;
  return true;
}

void CRecorderOutput::Send(std::uint32_t message) {
  if (m_open) m_recording->Add(message);
}

void CRecorderOutput::Close() {
  // Closing twice, or without a successful Open, counts nothing.
  if (!m_open) return;
  m_open = false;
  std::lock_guard<std::mutex> lock(m_recording->m_mutex);
  ++m_recording->closes;
}
