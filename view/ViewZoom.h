#pragma once
// The screen zoom: a factor on the view's pixels per logical unit, from 50 %
// to 400 % in fixed steps, or "fit page width", which follows the window's
// width. The layout's units, the file and printing never see it.
class CPlektrixView;

class CViewZoom {
 public:
  static constexpr int kMin = 50;
  static constexpr int kMax = 400;
  static constexpr int kActual = 100;

  int Percent() const { return m_percent; }
  bool FitsWidth() const { return m_fitWidth; }
  double Scale(double baseScale) const { return baseScale * m_percent / 100.0; }

  // The next step up or down; false at the limit. Both leave "fit page width".
  bool In();
  bool Out();
  // Limited to kMin..kMax; leaves "fit page width".
  void SetPercent(int percent);
  // "Fit page width": the percent that shows the page's width in
  // availablePixels, at baseScale pixels per unit at 100 %; kept until
  // another zoom is chosen.
  void SetFitWidth(bool on) { m_fitWidth = on; }
  void Fit(int availablePixels, double baseScale);

  // Ctrl+wheel: whole notches (120) of the accumulated delta become steps,
  // so a touchpad's small deltas do not zoom at every event. Returns the
  // steps, positive to zoom in.
  int WheelSteps(int angleDelta);

 private:
  int m_percent = kActual;
  bool m_fitWidth = false;
  int m_wheel = 0;
};

// The View menu's zoom commands on a view.
void OnZoomIn(CPlektrixView& view);
void OnZoomOut(CPlektrixView& view);
void OnZoomActualSize(CPlektrixView& view);
void OnZoomFitWidth(CPlektrixView& view);
