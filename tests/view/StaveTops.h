#pragma once
// The y of the top line of every stave a recording drew, from the left end
// line each stave starts with at x 50.
#include <vector>

#include "view/RecordingSurface.h"

inline std::vector<int> StaveTops(const CRecordingSurface& dc) {
  std::vector<int> tops;
  for (const auto& l : dc.lines)
    if (l.x1 == 50 && l.x2 == 50) tops.push_back(l.y1);
  return tops;
}
