#include "midi/MidiPorts.h"

#include <RtMidi.h>

#include <memory>

#include "midi/FluidSynth.h"

namespace {

constexpr const char* kClientName = "Plektrix";

// RtMidi reports problems by exception; a machine without a sequencer gives
// no port rather than an error.
std::unique_ptr<RtMidiOut> MakeClient(std::string& error) {
  try {
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
    // Later errors arrive here instead of as exceptions or terminal output.
    out->setErrorCallback(
        [](RtMidiError::Type, const std::string& text, void* data) { *static_cast<std::string*>(data) = text; },
        &error);
    return out;
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return nullptr;
  }
}

}  // namespace

struct CRtMidiOutput::Impl {
  std::string error;
  std::unique_ptr<RtMidiOut> out;
};

std::vector<std::string> MidiPortNames() {
  std::vector<std::string> names;
  std::string error;
  std::unique_ptr<RtMidiOut> client = MakeClient(error);
  if (!client) return names;
  const unsigned count = client->getPortCount();
  for (unsigned i = 0; i < count; ++i) names.push_back(client->getPortName(i));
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
  impl->out = MakeClient(impl->error);
  if (!impl->out) {
    error = impl->error.empty() ? "There is no MIDI sequencer." : impl->error;
    return false;
  }
  if (m_port < 0 || static_cast<unsigned>(m_port) >= impl->out->getPortCount()) {
    error = "The MIDI port " + std::to_string(m_port + 1) + " is no longer there.";
    return false;
  }
  impl->out->openPort(static_cast<unsigned>(m_port), kClientName);
  if (!impl->error.empty() || !impl->out->isPortOpen()) {
    error = impl->error.empty() ? "The MIDI port could not be opened." : impl->error;
    return false;
  }
  m_impl = std::move(impl);
  return true;
}

void CRtMidiOutput::Send(std::uint32_t message) {
  if (!m_impl) return;
  const int status = midi::Status(message);
  unsigned char bytes[3] = {static_cast<unsigned char>(status), static_cast<unsigned char>(midi::Data1(message)),
                            static_cast<unsigned char>(midi::Data2(message))};
  // Program change and channel pressure carry one data byte.
  const std::size_t size = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
  m_impl->out->sendMessage(bytes, size);
}

void CRtMidiOutput::Close() {
  if (!m_impl) return;
  m_impl->out->closePort();
  m_impl.reset();
}

MidiOutputFactory SystemOutputFactory(std::string soundfont) {
  return [soundfont](int index) -> std::unique_ptr<IMidiOutput> {
    if (index == 0) return std::make_unique<CFluidSynthOutput>(soundfont);
    const std::vector<std::string> ports = MidiPortNames();
    if (index < 1 || index > static_cast<int>(ports.size())) return nullptr;
    return std::make_unique<CRtMidiOutput>(index - 1, ports[static_cast<std::size_t>(index - 1)]);
  };
}
