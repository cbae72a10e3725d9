/*
 * Finds the state or the pair of states under a client point. It uses the same state centres as
 * the drawing, so the client size must have been taken before a test can give a meaningful answer.
 * A pair counts whether or not a transition joins its states; the caller has to ask the model
 * which directions exist.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/PointInTriangle.h"
#include "app/diagram/StateDiagram.h"
#include "app/diagram/TransitionGeometry.h"
#include "core/model/Model.h"

namespace {

struct StatePair {
  int first;
  int second;
  // Squared distance of the two states in model coordinates; +infinity for
  // positions that give no number, so that the pair sorts last.
  double distance;
};

double SquaredDistance(const State& a, const State& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y;
  const double d = dx * dx + dy * dy;
  // Two states at the same infinite X give infinity minus infinity, which is not a number; left as
  // it is, it would break the consistent ordering that the sort requires.
  return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
}

}  // namespace

bool StateDiagram::FindStateAt(int x, int y, int* state) const {
  assert(state != nullptr);
  const int n = pModel->GetNStates();
  // Where boxes overlap, the state with the lowest index wins.
  for (int k = 0; k < n; ++k) {
    RECT box;
    if (GetStateRect(k, &box) && BoxContains(box, x, y)) {
      *state = k;
      return true;
    }
  }
  return false;
}

bool StateDiagram::GetTransitionBand(int i, int j, int corners[8]) const {
  assert(corners != nullptr);
  const int n = pModel->GetNStates();
  if (i < 0 || i >= n || j < 0 || j >= n) return false;
  POINT c[4];
  GetBandCorners(StateCentre(i), StateCentre(j), c);
  for (int k = 0; k < 4; ++k) {
    corners[2 * k] = c[k].x;
    corners[2 * k + 1] = c[k].y;
  }
  return true;
}

bool StateDiagram::PointInTransitionBand(int i, int j, int x, int y) const {
  int corners[8];
  if (!GetTransitionBand(i, j, corners)) return false;
  const POINT c1{corners[0], corners[1]}, c2{corners[2], corners[3]};
  const POINT c3{corners[4], corners[5]}, c4{corners[6], corners[7]};
  const POINT p{x, y};
  // The diagonal from c1 to c3 splits the band into two triangles, and a hit in either is enough.
  return PointInTriangle(c1, c2, c3, p) || PointInTriangle(c3, c4, c1, p);
}

bool StateDiagram::FindTransitionAt(int x, int y, int* first, int* second) const {
  assert(first != nullptr && second != nullptr);
  const int n = pModel->GetNStates();
  std::vector<StatePair> pairs;
  // Room for n(n - 1)/2 pairs, so 4 states reserve 6; max keeps the second factor from going
  // negative when n is 0.
  pairs.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(std::max(n - 1, 0)) / 2);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) pairs.push_back({i, j, SquaredDistance(pModel->States[i], pModel->States[j])});
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const StatePair& a, const StatePair& b) { return a.distance < b.distance; });
  for (const StatePair& pair : pairs) {
    if (PointInTransitionBand(pair.first, pair.second, x, y)) {
      *first = pair.first;
      *second = pair.second;
      return true;
    }
  }
  return false;
}
