/*
 * Plays one requested note at a time on a single worker thread, started by the first Play. Play
 * stores a request, replacing one not yet taken, and clears m_hold to cut short the note that
 * sounds; Run then takes the request, sounds it and silences it again. The mutex guards the flags
 * and the request, not the device calls.
 */
#include "midi/NotePreview.h"

#include <chrono>

#include "midi/EventList.h"
#include "midi/MidiOutput.h"

CNotePreview::~CNotePreview() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
    m_hold = false;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void CNotePreview::Play(PreviewRequest request) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_request = std::move(request);
    m_hasRequest = true;
    m_busy = true;
    m_hold = false;
    if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
  }
  m_wake.notify_all();
}

void CNotePreview::End() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = false;
  }
  m_wake.notify_all();
}

void CNotePreview::WaitIdle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] { return !m_busy; });
}

void CNotePreview::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_quit || m_hasRequest; });
    if (m_quit) break;
    PreviewRequest r = std::move(m_request);
    m_hasRequest = false;
    m_hold = true;
    lock.unlock();

    std::string error;
    // A device that does not open leaves the preview silent.
    const bool opened = m_connection.Acquire(r.device, error);
    if (opened) {
      for (std::uint32_t m : r.setup) m_connection.Send(m);
      if (r.key >= 0 && r.key <= 127) m_connection.Send(midi::NoteOn(r.key, r.velocity));
    }
    lock.lock();
    // The condition is tested before sleeping, so a Play or End that came while the device was
    // opening ends the wait at once.
    m_wake.wait_for(lock, std::chrono::milliseconds(r.holdMs), [this] { return !m_hold || m_quit; });
    lock.unlock();
    if (opened) {
      if (r.key >= 0 && r.key <= 127) m_connection.Send(midi::NoteOn(r.key, 0));
      std::vector<std::uint32_t> reset;
      AppendResetMessages(reset);
      for (std::uint32_t m : reset) m_connection.Send(m);
    }
    lock.lock();
    // A request that came meanwhile keeps m_busy set, so WaitIdle waits for that one too.
    if (!m_hasRequest) {
      m_busy = false;
      m_idle.notify_all();
    }
  }
  m_busy = false;
  m_idle.notify_all();
}
