#pragma once
// Plays an event list on a worker thread. Each event waits for its deadline,
// measured from the start of the playback on the monotonic clock, so timing
// neither drifts nor truncates; Stop wakes the worker at once, whatever the
// length of the note it waits in. Every way a playback ends sends a note-off
// for each key still sounding, then the closing controllers.
//
// The worker never touches the document or a widget: cursor events go to a
// callback, which hands them to the user-interface thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "midi/EventList.h"
#include "midi/MidiConnection.h"

class CPlaybackEngine {
 public:
  struct Callbacks {
    // Worker thread: a kCursorTo or kCursorNext event is due.
    std::function<void(const PlaybackEvent&)> cursor;
    // Worker thread, its last action: opened is false when the device could
    // not be opened (error says why).
    std::function<void(bool opened, const std::string& error)> done;
  };

  explicit CPlaybackEngine(CMidiConnection& connection) : m_connection(connection) {}
  ~CPlaybackEngine() { StopAndWait(); }
  CPlaybackEngine(const CPlaybackEngine&) = delete;
  CPlaybackEngine& operator=(const CPlaybackEngine&) = delete;

  // Starts playing list on device; a playback still running is stopped and
  // waited for first.
  void Start(CEventList list, int device, Callbacks callbacks);
  // Asks the worker to stop and returns at once.
  void Stop();
  // Stops and waits until the worker has ended.
  void StopAndWait();
  bool IsRunning() const { return m_running.load(); }

 private:
  void Run(const CEventList& list, int device, const Callbacks& callbacks);
  // Waits until deadline; false when a stop was asked.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

  CMidiConnection& m_connection;
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_running{false};
};
