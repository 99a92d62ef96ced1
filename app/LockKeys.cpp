#include "app/LockKeys.h"

#include <QGuiApplication>

#ifdef PLK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

CLockKeys::CLockKeys() {
#ifdef PLK_HAVE_X11
  // Only on the X11 platform: under Wayland an XWayland connection would
  // report a keyboard that is not the one the user types on.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) m_display = XOpenDisplay(nullptr);
#endif
}

CLockKeys::~CLockKeys() {
#ifdef PLK_HAVE_X11
  if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
#endif
}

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
