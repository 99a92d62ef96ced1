/*
 * Turns packed MIDI messages into sound with FluidSynth, either live through an audio driver or
 * straight into a sample buffer. Both paths create a Synth, which gets the library functions from
 * LoadApi, loads a soundfont and passes each message to the matching library call. The live path
 * adds a driver that pulls sound from the synth by itself, while the render path alternates
 * between producing samples up to an event's time and sending that event. The function table and
 * the last logged message are shared by the whole process.
 */
#include "midi/FluidSynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// The functions of the library, resolved by name when it is first needed.
struct FluidApi {
// One list drives both the members here and the lookups in LoadApi, so a function added to it is
// declared and resolved together, with its type taken from the library's header.
#define PLK_FLUID_FUNCTIONS(X)                                                                                       \
  X(new_fluid_settings)                                                                                            \
  X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum) X(fluid_settings_setstr)              \
  X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(new_fluid_audio_driver)                       \
  X(delete_fluid_audio_driver) X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_cc)                     \
  X(fluid_synth_program_change) X(fluid_synth_pitch_bend) X(fluid_synth_channel_pressure) X(fluid_synth_write_s16) \
  X(fluid_set_log_function)
#define PLK_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
  PLK_FLUID_FUNCTIONS(PLK_FLUID_MEMBER)
#undef PLK_FLUID_MEMBER
};

std::mutex g_logMutex;
std::string g_lastError;

// FluidSynth numbers its levels from the most severe upwards, so a level above FLUID_WARN is
// information or debugging and is dropped. Each kept message replaces the one before.
void CaptureLog(int level, const char* message, void*) {
  if (level > FLUID_WARN || !message) return;
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_lastError = message;
}

// Empties the stored message as it reads it, so that the reason for one failure is not given again
// for the next.
std::string TakeLastError(const std::string& fallback) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  std::string e = g_lastError.empty() ? fallback : g_lastError;
  g_lastError.clear();
  return e;
}

// The attempt runs once per process and its outcome is kept, a failure included: later calls
// return the same table or the same loadError. The library is not unloaded, so the pointers stay
// valid.
const FluidApi* LoadApi(std::string& error) {
  static std::once_flag once;
  static FluidApi api;
  static bool ok = false;
  static std::string loadError;
  std::call_once(once, [] {
    void* lib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      loadError = std::string("The synthesizer library could not be loaded: ") + (e ? e : "libfluidsynth.so.3");
      return;
    }
#define PLK_FLUID_RESOLVE(name)                                                                          \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));                                   \
  if (!api.name) {                                                                                       \
    loadError = "The synthesizer library lacks " #name ".";                                              \
    return;                                                                                              \
  }
    PLK_FLUID_FUNCTIONS(PLK_FLUID_RESOLVE)
#undef PLK_FLUID_RESOLVE
    // Its messages become the reason shown to the user instead of going to
    // the terminal.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      api.fluid_set_log_function(level, CaptureLog, nullptr);
    ok = true;
  });
  if (!ok) {
    error = loadError;
    return nullptr;
  }
  return &api;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A synthesizer with its soundfont loaded; no audio output of its own.
struct Synth {
  const FluidApi* api = nullptr;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;

  // The synth was built from the settings, so it is deleted first. Either pointer is null when
  // Create stopped early.
  ~Synth() {
    if (synth) api->delete_fluid_synth(synth);
    if (settings) api->delete_fluid_settings(settings);
  }

  // On failure, whatever was already created stays in the members for the destructor to free. Call
  // it once per object, since a second call would overwrite the handles without freeing them.
  bool Create(const std::string& chosenSoundfont, bool offline, std::string& error) {
    api = LoadApi(error);
    if (!api) return false;
    const std::string soundfont = chosenSoundfont.empty() ? DefaultSoundfontPath() : chosenSoundfont;
    if (soundfont.empty()) {
      error = "No soundfont was found; install fluid-soundfont-gm or choose one in the MIDI preferences.";
      return false;
    }
    if (!FileExists(soundfont)) {
      error = "The soundfont " + soundfont + " does not exist.";
      return false;
    }
    settings = api->new_fluid_settings();
    if (!settings) {
      error = TakeLastError("The synthesizer could not be set up.");
      return false;
    }
    // The settings must be in place before new_fluid_synth, which reads them as it builds the
    // synth.
    api->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    api->fluid_settings_setnum(settings, "synth.sample-rate", kRenderSampleRate);
    if (offline) {
      // Rendering a song is the only work at hand: the voices are shared out
      // over a few cores (the synthesizer's own threads, joined per block).
      const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
      // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1;
      // 16 becomes 4.
      api->fluid_settings_setint(settings, "synth.cpu-cores", cores);
    }
    synth = api->new_fluid_synth(settings);
    if (!synth) {
      error = TakeLastError("The synthesizer could not be set up.");
      return false;
    }
    if (api->fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
      error = TakeLastError("The soundfont " + soundfont + " could not be loaded.");
      return false;
    }
    return true;
  }

  void Send(std::uint32_t m) const {
    const int channel = midi::Status(m) & 0x0F;
    const int d1 = midi::Data1(m);
    const int d2 = midi::Data2(m);
    switch (midi::Status(m) & 0xF0) {
      case 0x80:
        api->fluid_synth_noteoff(synth, channel, d1);
        break;
      case 0x90:
        if (d2 == 0)
          api->fluid_synth_noteoff(synth, channel, d1);
        else
          api->fluid_synth_noteon(synth, channel, d1, d2);
        break;
      case 0xB0:
        api->fluid_synth_cc(synth, channel, d1, d2);
        break;
      case 0xC0:
        api->fluid_synth_program_change(synth, channel, d1);
        break;
      case 0xD0:
        api->fluid_synth_channel_pressure(synth, channel, d1);
        break;
      case 0xE0:
        // The 14-bit wheel value arrives low seven bits first: data bytes 0 and 64 give 64 << 7 =
        // 8192, the centre.
        api->fluid_synth_pitch_bend(synth, channel, d1 | (d2 << 7));
        break;
      default:
        break;
    }
  }
};

}  // namespace

std::string DefaultSoundfontPath() {
  static const char* const kCandidates[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/soundfonts/default.sf2",    "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  for (const char* c : kCandidates)
    if (FileExists(c)) return c;
  return std::string();
}

// Once Open has returned, driver is set only if synth holds the synthesizer it plays, so the
// methods test driver to see whether the output is open.
struct CFluidSynthOutput::Impl {
  std::string soundfont;
  std::unique_ptr<Synth> synth;
  fluid_audio_driver_t* driver = nullptr;
};

CFluidSynthOutput::CFluidSynthOutput(std::string soundfont) : m_impl(std::make_unique<Impl>()) {
  m_impl->soundfont = std::move(soundfont);
}

CFluidSynthOutput::~CFluidSynthOutput() { Close(); }

bool CFluidSynthOutput::Open(std::string& error) {
  if (m_impl->driver) return true;
  auto synth = std::make_unique<Synth>();
  if (!synth->Create(m_impl->soundfont, false, error)) return false;
  const FluidApi* api = synth->api;
  // The desktop's sound server first; JACK is left out so that no server is
  // started behind the user's back.
  for (const char* driver : {"pipewire", "pulseaudio", "alsa"}) {
    // The name is read when the audio driver is created, so the same settings and synth serve for
    // each attempt in turn.
    if (api->fluid_settings_setstr(synth->settings, "audio.driver", driver) == FLUID_FAILED) continue;
    m_impl->driver = api->new_fluid_audio_driver(synth->settings, synth->synth);
    if (m_impl->driver) break;
  }
  if (!m_impl->driver) {
    const std::string why = TakeLastError(std::string());
    error = "No audio output could be opened for the built-in synthesizer";
    error += why.empty() ? "." : " (" + why + ").";
    return false;
  }
  m_impl->synth = std::move(synth);
  return true;
}

void CFluidSynthOutput::Send(std::uint32_t message) {
  if (m_impl->driver) m_impl->synth->Send(message);
}

void CFluidSynthOutput::Close() {
  // The driver's thread reads from the synth, so it must be gone before the synth is freed.
  if (m_impl->driver) m_impl->synth->api->delete_fluid_audio_driver(m_impl->driver);
  m_impl->driver = nullptr;
  m_impl->synth.reset();
}

bool RenderEventList(const CEventList& list, const std::string& soundfont, std::vector<std::int16_t>& samples,
                     std::string& error) {
  Synth synth;
  if (!synth.Create(soundfont, true, error)) return false;
  // Nearest frame for a time: 150 ms gives 150,000,000 * 44100 / 1e9 = 6615. Times are converted
  // from the start of the list, not step by step, so rounding errors do not add up.
  auto frameAt = [](std::int64_t ns) {
    return static_cast<std::int64_t>(std::llround(static_cast<long double>(ns) * kRenderSampleRate / 1e9L));
  };
  const std::int64_t totalFrames = frameAt(list.endNs);
  samples.assign(static_cast<std::size_t>(totalFrames) * 2, 0);
  std::int64_t done = 0;
  // Renders from done, the frames already written, up to frame. A target past the end is cut to
  // totalFrames, which keeps the writes inside samples; one at or before done renders nothing, so
  // events at the same time are sent back to back.
  auto renderTo = [&](std::int64_t frame) {
    frame = std::min(frame, totalFrames);
    while (done < frame) {
      // FluidSynth renders in blocks; large calls are fine, but an int count.
      const int chunk = static_cast<int>(std::min<std::int64_t>(frame - done, 1 << 16));
      std::int16_t* out = samples.data() + done * 2;
      // Both channels go into the same buffer: left from offset 0, right from offset 1, each in
      // steps of 2.
      synth.api->fluid_synth_write_s16(synth.synth, chunk, out, 0, 2, out, 1, 2);
      done += chunk;
    }
  };
  const std::size_t end = list.Loops() ? list.loopIndex : list.events.size();
  for (std::size_t i = 0; i < end; ++i) {
    const PlaybackEvent& e = list.events[i];
    if (e.kind != PlaybackEvent::kMessage) continue;
    // A message affects what is rendered after it, so the sound before its time has to be produced
    // first.
    renderTo(frameAt(e.timeNs));
    synth.Send(e.message);
  }
  renderTo(totalFrames);
  return true;
}
