#include "midi/PlaybackEngine.h"

#include <array>
#include <bitset>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#endif

#include "midi/MidiOutput.h"

void CPlaybackEngine::Start(CEventList list, int device, Callbacks callbacks) {
  StopAndWait();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
  }
  m_running = true;
  m_worker = std::thread([this, list = std::move(list), device, callbacks = std::move(callbacks)] {
    Run(list, device, callbacks);
  });
}

void CPlaybackEngine::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
}

void CPlaybackEngine::StopAndWait() {
  Stop();
  if (m_worker.joinable()) m_worker.join();
}

bool CPlaybackEngine::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_until(lock, deadline, [this] { return m_stop; });
  return !m_stop;
}

void CPlaybackEngine::Run(const CEventList& list, int device, const Callbacks& callbacks) {
#ifdef __linux__
  // Timer wake-ups of this thread are not batched with others, and where
  // the system allows it (an audio group's real-time limit) the thread runs
  // at a modest real-time priority, as sequencers do, so that a busy machine
  // does not make the music stumble. Without that right it runs as it is.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  sched_param param{};
  param.sched_priority = 10;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
#endif
  std::string error;
  if (!m_connection.Acquire(device, error)) {
    m_running = false;
    if (callbacks.done) callbacks.done(false, error);
    return;
  }
  // Keys sounding per channel, and the channels that were used at all.
  std::array<std::bitset<128>, 16> sounding;
  std::bitset<16> used;
  const auto start = std::chrono::steady_clock::now();
  std::int64_t offsetNs = 0;  // added to the times of the events of later loop passes
  std::size_t i = 0;
  const std::size_t n = list.events.size();
  for (;;) {
    if (i == n) {
      if (!list.Loops() || list.loopIndex >= n) break;
      offsetNs += list.loopEndNs - list.loopStartNs;
      i = list.loopIndex;
    }
    const PlaybackEvent& e = list.events[i++];
    if (!WaitUntil(start + std::chrono::nanoseconds(e.timeNs + offsetNs))) break;
    switch (e.kind) {
      case PlaybackEvent::kMessage: {
        const auto channel = static_cast<std::size_t>(midi::Status(e.message) & 0x0F);
        const auto key = static_cast<std::size_t>(midi::Data1(e.message));
        used.set(channel);
        if (midi::IsNoteOn(e.message))
          sounding[channel].set(key);
        else if (midi::IsNoteOff(e.message))
          sounding[channel].reset(key);
        else if ((midi::Status(e.message) & 0xF0) == 0xB0 && key == midi::kCcAllNotesOff)
          sounding[channel].reset();
        m_connection.Send(e.message);
        break;
      }
      case PlaybackEvent::kCursorTo:
      case PlaybackEvent::kCursorNext:
        if (callbacks.cursor) callbacks.cursor(e);
        break;
      case PlaybackEvent::kTempo:
      case PlaybackEvent::kMuffled:
        break;
    }
  }
  // A song that ends normally lets its last position sound out first.
  if (i == n && !list.Loops()) WaitUntil(start + std::chrono::nanoseconds(list.endNs));
  for (int channel = 0; channel < 16; ++channel)
    for (int key = 0; key < 128; ++key)
      if (sounding[static_cast<std::size_t>(channel)].test(static_cast<std::size_t>(key)))
        m_connection.Send(midi::Pack(0x80 | channel, key, 0));
  std::vector<std::uint32_t> closing;
  AppendClosingMessages(used, closing);
  for (std::uint32_t m : closing) m_connection.Send(m);
  m_running = false;
  if (callbacks.done) callbacks.done(true, std::string());
}
