#include "app/LockKeys.h"

#include <QGuiApplication>

#ifdef PLK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

CLockKeys::CLockKeys() {
#ifdef PLK_HAVE_X11
  // Only on the X11 platform (under Wayland an XWayland connection would
  // report a keyboard that is not the one the user types on), and through
  // Qt's own connection: opening a second one costs start-up its set-up.
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    m_display = x11->display();
#endif
}

CLockKeys::~CLockKeys() = default;

bool CLockKeys::Query(LockState& state) const {
  state = LockState{};
#ifdef PLK_HAVE_X11
  if (!m_display) return false;
  auto* dpy = static_cast<Display*>(m_display);
  // By name, since the indicator numbering depends on the keymap.
  auto named = [dpy](const char* name) {
    Bool on = False;
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom == None) return false;
    if (!XkbGetNamedIndicator(dpy, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on == True;
  };
  state.caps = named("Caps Lock");
  state.num = named("Num Lock");
  state.scroll = named("Scroll Lock");
  return true;
#else
  return false;
#endif
}
