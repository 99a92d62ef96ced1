/*
 * Keeps the zoom percent, the fit-width flag and the wheel remainder. The menu commands change a
 * copy of the view's zoom and hand it back through SetZoom.
 */
#include "view/ViewZoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/PlektrixDoc.h"
#include "view/PlektrixView.h"

namespace {

// Must stay ascending for the binary searches, with kMin and kMax at its ends.
constexpr int kSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
constexpr int kNotch = 120;

}  // namespace

bool CViewZoom::In() {
  m_fitWidth = false;
  // First step strictly above: 100 gives 110, and a fitted 93 gives 100.
  const int* next = std::upper_bound(std::begin(kSteps), std::end(kSteps), m_percent);
  if (next == std::end(kSteps)) return false;
  m_percent = *next;
  return true;
}

bool CViewZoom::Out() {
  m_fitWidth = false;
  const int* below = std::lower_bound(std::begin(kSteps), std::end(kSteps), m_percent);
  if (below == std::begin(kSteps)) return false;
  m_percent = *(below - 1);
  return true;
}

void CViewZoom::SetPercent(int percent) {
  m_fitWidth = false;
  m_percent = std::clamp(percent, kMin, kMax);
}

void CViewZoom::Fit(int availablePixels, double baseScale) {
  if (availablePixels <= 0 || baseScale <= 0) return;
  // Rounded down so that the page does not exceed the width, unless kMin then raises it.
  const int percent = static_cast<int>(std::floor(availablePixels * 100.0 / (kDocumentWidth * baseScale)));
  m_percent = std::clamp(percent, kMin, kMax);
  m_fitWidth = true;
}

int CViewZoom::WheelSteps(int angleDelta) {
  // A turn the other way drops what was left over.
  if ((m_wheel > 0 && angleDelta < 0) || (m_wheel < 0 && angleDelta > 0)) m_wheel = 0;
  m_wheel += angleDelta;
  // Division truncates towards zero: 150 gives one step and leaves 30, -150 gives -1 and leaves
  // -30.
  const int steps = m_wheel / kNotch;
  m_wheel -= steps * kNotch;
  return steps;
}

void OnZoomIn(CPlektrixView& view) {
  CViewZoom zoom = view.Zoom();
  // At the limit the copy is dropped, so the view's fit-width mode survives.
  if (zoom.In()) view.SetZoom(zoom);
}

void OnZoomOut(CPlektrixView& view) {
  CViewZoom zoom = view.Zoom();
  if (zoom.Out()) view.SetZoom(zoom);
}

void OnZoomActualSize(CPlektrixView& view) {
  CViewZoom zoom = view.Zoom();
  zoom.SetPercent(CViewZoom::kActual);
  view.SetZoom(zoom);
}

void OnZoomFitWidth(CPlektrixView& view) {
  CViewZoom zoom = view.Zoom();
  zoom.SetFitWidth(true);
  view.SetZoom(zoom);
}
