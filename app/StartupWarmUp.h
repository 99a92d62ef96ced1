#pragma once
// Work that the first frame would otherwise wait for on the main thread, done
// on worker threads while the main thread builds the window: fontconfig
// reading its configuration, and the connection to the session bus that Qt's
// menu bar asks whether the desktop shows menus of its own. The same
// configuration and the same connection Qt would make, only earlier.
#include <thread>

class CStartupWarmUp {
 public:
  // Needs the QApplication. One at a time, on the main thread.
  CStartupWarmUp();
  ~CStartupWarmUp();
  CStartupWarmUp(const CStartupWarmUp&) = delete;
  CStartupWarmUp& operator=(const CStartupWarmUp&) = delete;

  // Call before the first font is asked for: a thread that asks while the
  // worker is still reading would read the whole configuration again itself.
  // Does nothing when no warm-up runs (tests build windows without one).
  static void WaitForFontConfig();

 private:
  std::thread m_fontConfig;
  std::thread m_sessionBus;
};
