/*
 * Owns the open output and serialises the calls on it with one mutex, so a Send from one thread
 * waits while another thread's Acquire is still opening a device.
 */
#include "midi/MidiConnection.h"

bool CMidiConnection::Acquire(int index, std::string& error) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_output && m_index == index) return true;
  if (m_output) m_output->Close();
  m_output.reset();
  m_index = -1;
  std::unique_ptr<IMidiOutput> out = m_factory ? m_factory(index) : nullptr;
  if (!out) {
    error = "The MIDI device " + std::to_string(index) + " does not exist.";
    return false;
  }
  if (!out->Open(error)) return false;
  m_output = std::move(out);
  m_index = index;
  return true;
}

void CMidiConnection::Send(std::uint32_t message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_output) m_output->Send(message);
}

void CMidiConnection::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_output) m_output->Close();
  m_output.reset();
  m_index = -1;
}

void CMidiConnection::SetFactory(MidiOutputFactory factory) {
  // Close locks m_mutex itself and the mutex is not recursive, so it must run before the lock
  // below.
  Close();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_factory = std::move(factory);
}
