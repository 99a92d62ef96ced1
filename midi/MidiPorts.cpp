/*
 * Lists the system's MIDI ports and sends messages to one of them through RtMidi. MidiPortNames
 * creates a short-lived client just to read the names, while a CRtMidiOutput keeps its own client
 * from Open to Close. SystemOutputFactory ties the two together: it turns a device index into an
 * output object, which its caller must still open. The library functions are resolved once and
 * shared by the whole process.
 */
#include "midi/MidiPorts.h"

#include <dlfcn.h>
#include <rtmidi_c.h>

#include <memory>
#include <mutex>

#include "midi/FluidSynth.h"

namespace {

constexpr const char* kClientName = "Plektrix";

// RtMidi through its C interface, loaded when the ports are first asked for:
// it brings the ALSA and JACK libraries, which a start-up should not load.
struct RtMidiFunctions {
#define PLK_RTMIDI_FUNCTIONS(X)                                                                              \
  X(rtmidi_out_create) X(rtmidi_out_free) X(rtmidi_get_port_count) X(rtmidi_get_port_name) X(rtmidi_open_port) \
  X(rtmidi_close_port) X(rtmidi_out_send_message)
#define PLK_RTMIDI_MEMBER(name) decltype(&::name) name = nullptr;
  PLK_RTMIDI_FUNCTIONS(PLK_RTMIDI_MEMBER)
#undef PLK_RTMIDI_MEMBER
};

// Tries the library names in order and keeps the first that loads. The outcome is kept, a failure
// included, so later calls do not search again; the table is returned only when each function was
// found.
const RtMidiFunctions* LoadApi(std::string& error) {
  static std::once_flag once;
  static RtMidiFunctions api;
  static bool ok = false;
  static std::string loadError;
  std::call_once(once, [] {
    void* lib = nullptr;
    for (const char* name : {"librtmidi.so.6", "librtmidi.so.7", "librtmidi.so.5", "librtmidi.so"})
      if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) {
      loadError = "The MIDI port library (RtMidi) could not be loaded.";
      return;
    }
#define PLK_RTMIDI_RESOLVE(name)                                            \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));      \
  if (!api.name) {                                                          \
    loadError = "The MIDI port library lacks " #name ".";                   \
    return;                                                                 \
  }
    PLK_RTMIDI_FUNCTIONS(PLK_RTMIDI_RESOLVE)
#undef PLK_RTMIDI_RESOLVE
    ok = true;
  });
  if (!ok) {
    error = loadError;
    return nullptr;
  }
  return &api;
}

// A client of the ALSA sequencer, freed with the pointer.
struct Client {
  const RtMidiFunctions* api = nullptr;
  RtMidiOutPtr out = nullptr;
  // A failed creation can still leave a wrapper with its ok flag down, so that is freed too. out
  // is set after api, so api is valid here.
  ~Client() {
    if (out) api->rtmidi_out_free(out);
  }
  // False with the reason when the system has no sequencer.
  bool Create(std::string& error) {
    api = LoadApi(error);
    if (!api) return false;
    out = api->rtmidi_out_create(RTMIDI_API_LINUX_ALSA, kClientName);
    // The wrapper's message points into an exception that is gone by now:
    // only its flag is read.
    if (!out || !out->ok) {
      error = "The ALSA MIDI sequencer is not available.";
      return false;
    }
    return true;
  }
};

}  // namespace

struct CRtMidiOutput::Impl {
  Client client;
};

std::vector<std::string> MidiPortNames() {
  std::vector<std::string> names;
  std::string error;
  Client client;
  if (!client.Create(error)) return names;
  const unsigned count = client.api->rtmidi_get_port_count(client.out);
  for (unsigned i = 0; i < count; ++i) {
    int length = 0;
    // The call without a buffer only reports the length needed. The string then gets at least one
    // byte and is cut at its first NUL, so the terminator does not become part of the name.
    client.api->rtmidi_get_port_name(client.out, i, nullptr, &length);
    std::string name(static_cast<std::size_t>(std::max(length, 1)), '\0');
    client.api->rtmidi_get_port_name(client.out, i, name.data(), &length);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> MidiDeviceNames() {
  std::vector<std::string> names{kBuiltInSynthName};
  for (std::string& n : MidiPortNames()) names.push_back(std::move(n));
  return names;
}

CRtMidiOutput::CRtMidiOutput(int port, std::string name) : m_port(port), m_name(std::move(name)) {}

CRtMidiOutput::~CRtMidiOutput() { Close(); }

bool CRtMidiOutput::Open(std::string& error) {
  if (m_impl) return true;
  auto impl = std::make_unique<Impl>();
  if (!impl->client.Create(error)) return false;
  const RtMidiFunctions* api = impl->client.api;
  // Ports can vanish after the list was made, so the number is checked against this client's own
  // count. The message counts from 1: m_port 0 is reported as port 1, its index in the device
  // list.
  if (m_port < 0 || static_cast<unsigned>(m_port) >= api->rtmidi_get_port_count(impl->client.out)) {
    error = "The MIDI port " + std::to_string(m_port + 1) + " is no longer there.";
    return false;
  }
  api->rtmidi_open_port(impl->client.out, static_cast<unsigned>(m_port), kClientName);
  if (!impl->client.out->ok) {
    error = "The MIDI port " + m_name + " could not be opened.";
    return false;
  }
  // Set only once the port is open, since Send and Close take a non-null m_impl to mean that.
  m_impl = std::move(impl);
  return true;
}

void CRtMidiOutput::Send(std::uint32_t message) {
  if (!m_impl) return;
  const int status = midi::Status(message);
  const unsigned char bytes[3] = {static_cast<unsigned char>(status),
                                  static_cast<unsigned char>(midi::Data1(message)),
                                  static_cast<unsigned char>(midi::Data2(message))};
  // A note takes three bytes; a program change (0xC0) takes two, and the third is not sent.
  const int size = 1 + midi::DataByteCount(message);
  m_impl->client.api->rtmidi_out_send_message(m_impl->client.out, bytes, size);
}

void CRtMidiOutput::Close() {
  if (!m_impl) return;
  m_impl->client.api->rtmidi_close_port(m_impl->client.out);
  m_impl.reset();
}

MidiOutputFactory SystemOutputFactory(std::string soundfont) {
  return [soundfont](int index) -> std::unique_ptr<IMidiOutput> {
    if (index == 0) return std::make_unique<CFluidSynthOutput>(soundfont);
    // Ports are listed afresh on each call. With two ports, index 2 gives port 1 and index 3 gives
    // null.
    const std::vector<std::string> ports = MidiPortNames();
    if (index < 1 || index > static_cast<int>(ports.size())) return nullptr;
    return std::make_unique<CRtMidiOutput>(index - 1, ports[static_cast<std::size_t>(index - 1)]);
  };
}
