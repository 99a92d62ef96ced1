// Times one start of a GUI program on the X display in $DISPLAY, from exec
// to its main window being mapped and to the first pixels drawn into it.
//
//   startup_probe PROGRAM [ARGS...]
//
// Prints "MAP_MS PIXELS_MS" and kills the program. Everything is learnt from
// X events, never by polling: the probe watches the root window for new
// top-level windows, puts a damage watch on each as it is created, and takes
// the first top-level window mapped that is neither a splash nor an
// override-redirect pop-up as the main window. Its first damage after the
// map is its first pixels (Qt's windows have no server-painted background,
// so the server itself draws nothing into them).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr int kTimeoutMs = 20000;

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(r);
  return atom;
}

bool IsSplash(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, xcb_atom_t splash) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, type, XCB_ATOM_ATOM, 0, 16), nullptr);
  bool found = false;
  if (r) {
    const int n = xcb_get_property_value_length(r) / 4;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    for (int i = 0; i < n; ++i) found = found || atoms[i] == splash;
    std::free(r);
  }
  return found;
}

int Fail(const char* what, pid_t child) {
  std::fprintf(stderr, "startup_probe: %s\n", what);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return Fail("cannot connect to the X display", 0);
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (!ext || !ext->present) return Fail("the X server has no DAMAGE extension", 0);
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const uint8_t damageNotify = ext->first_event + XCB_DAMAGE_NOTIFY;
  const xcb_atom_t typeAtom = Atom(c, "_NET_WM_WINDOW_TYPE");
  const xcb_atom_t splashAtom = Atom(c, "_NET_WM_WINDOW_TYPE_SPLASH");

  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t sel = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* e = xcb_request_check(c, sel)) {
    std::free(e);
    return Fail("cannot watch the root window", 0);
  }

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) return Fail("fork failed", 0);
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }

  std::map<xcb_window_t, xcb_damage_damage_t> damages;  // every top-level window made so far
  xcb_window_t main = XCB_NONE;
  double mapMs = -1;
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    xcb_generic_event_t* ev = xcb_poll_for_event(c);
    if (!ev) {
      if (xcb_connection_has_error(c)) return Fail("lost the X connection", child);
      const int left = static_cast<int>(start + kTimeoutMs - NowMs());
      if (left <= 0 || poll(&pfd, 1, left) == 0) return Fail("no main window in time", child);
      if (waitpid(child, nullptr, WNOHANG) == child) return Fail("the program ended before drawing", 0);
      continue;
    }
    const uint8_t type = ev->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* cn = reinterpret_cast<xcb_create_notify_event_t*>(ev);
      if (cn->parent == root && !damages.count(cn->window)) {
        const xcb_damage_damage_t d = xcb_generate_id(c);
        xcb_damage_create(c, d, cn->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        damages[cn->window] = d;
        xcb_flush(c);
      }
    } else if (type == XCB_MAP_NOTIFY && main == XCB_NONE) {
      const auto* mn = reinterpret_cast<xcb_map_notify_event_t*>(ev);
      if (mn->event == root && !mn->override_redirect && !IsSplash(c, mn->window, typeAtom, splashAtom)) {
        main = mn->window;
        mapMs = NowMs() - start;
      }
    } else if (type == damageNotify) {
      const auto* dn = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
      if (main != XCB_NONE && dn->drawable == main) {
        const double pixelsMs = NowMs() - start;
        std::printf("%.2f %.2f\n", mapMs, pixelsMs);
        std::fflush(stdout);
        std::free(ev);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        xcb_disconnect(c);
        return 0;
      }
      // Damage of another window, or before the map: watch it again.
      xcb_damage_subtract(c, dn->damage, XCB_NONE, XCB_NONE);
      xcb_flush(c);
    }
    std::free(ev);
  }
}
