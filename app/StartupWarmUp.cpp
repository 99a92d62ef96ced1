/*
 * Runs fontconfig's set-up and the session bus connection on their own threads, and joins both
 * before the object goes, since destroying a joinable std::thread would end the program.
 */
#include "app/StartupWarmUp.h"

#include <QDBusConnection>

#ifdef PLK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
// The running warm-up's fontconfig worker; main thread only.
std::thread* g_fontConfig = nullptr;
}  // namespace

CStartupWarmUp::CStartupWarmUp() {
#ifdef PLK_HAVE_FONTCONFIG
  m_fontConfig = std::thread([] { FcInit(); });
  g_fontConfig = &m_fontConfig;
#endif
  m_sessionBus = std::thread([] { QDBusConnection::sessionBus(); });
}

CStartupWarmUp::~CStartupWarmUp() {
  WaitForFontConfig();
  g_fontConfig = nullptr;
  m_sessionBus.join();
}

void CStartupWarmUp::WaitForFontConfig() {
  // After the first join joinable() is false, so the destructor can safely repeat the call.
  if (g_fontConfig && g_fontConfig->joinable()) g_fontConfig->join();
}
