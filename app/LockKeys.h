#pragma once
// Caps Lock, Num Lock and Scroll Lock as the status bar shows them. Qt does
// not report lock states, so they are read from the X server's keyboard
// extension where the program runs on X11; elsewhere (Wayland, offscreen)
// the state is unknown and the indicators stay blank.
struct LockState {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

class CLockKeys {
 public:
  CLockKeys();
  ~CLockKeys();
  CLockKeys(const CLockKeys&) = delete;
  CLockKeys& operator=(const CLockKeys&) = delete;

  bool Available() const { return m_display != nullptr; }
  // False when the state cannot be read; the result is then all off.
  bool Query(LockState& state) const;

 private:
  void* m_display = nullptr;  // Display*, Qt's connection
};
