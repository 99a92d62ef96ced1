#pragma once
// Sounds the note just typed: at once, for about half a second, and a new
// note ends the one before. One worker serves every preview, so a key press
// reaches the output without a thread start or a device open in between
// (the device is opened by the first preview and then kept).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/MidiConnection.h"

struct PreviewRequest {
  int device = 0;
  std::vector<std::uint32_t> setup;  // program and controllers
  int key = -1;                      // -1: no note (an empty or muffled place)
  int velocity = 100;
  int holdMs = 500;
};

class CNotePreview {
 public:
  explicit CNotePreview(CMidiConnection& connection) : m_connection(connection) {}
  ~CNotePreview();
  CNotePreview(const CNotePreview&) = delete;
  CNotePreview& operator=(const CNotePreview&) = delete;

  // Ends a sounding preview and starts this one.
  void Play(PreviewRequest request);
  // Ends a sounding preview (a playback is about to start).
  void End();
  // Waits until no preview sounds (for the tests).
  void WaitIdle();

 private:
  void Run();

  CMidiConnection& m_connection;
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  bool m_hasRequest = false;
  bool m_hold = false;
  bool m_busy = false;
  bool m_quit = false;
  PreviewRequest m_request;
};
