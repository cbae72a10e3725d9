#include <memory>
#include <vector>

#include "core/engine/HaveSameSign.h"
#include "core/engine/Simplex.h"
#include "core/util/Alert.h"
#include "core/util/Keyboard.h"
#include "fit/FitProgress.h"
#include "runs/PlotView.h"

namespace {
// The value of a point whose parameters change sign, and the best value
// before any point was taken, so that every evaluated point improves on it.
constexpr double kRejected = 1e300;
constexpr double kNoBestYet = 1e299;
}  // namespace

bool PlotView::SearchParameters(const double* start, int n, int limit, int stopKey, const std::string& stopText,
                                const std::function<double(const double* x)>& objective, std::vector<double>& best) {
  std::vector<double> x(start, start + n);
  best = x;
  auto simplex = std::make_unique<Simplex>();
  simplex->Init(SimplexStep, x.data(), n);
  double bestValue = kNoBestYet;
  int counter = 0;
  FlushKeys(100);
  // A point whose predictions fail is rejected; its reason is told once.
  AlertsShownOnce failures;
  FitProgress progress(pDC, stopText);
  while (PollKey() != stopKey) {
    if (counter > limit) {
      counter = 0;
      x = best;
      simplex->Init(SimplexStep, x.data(), n);
      bestValue = kNoBestYet;
    }
    const double value = HaveSameSign(x.data(), start, n) ? objective(x.data()) : kRejected;
    if (value < bestValue) {
      if (!WriteParameterBackup()) {
        Alert("Could not write the parameter backup " + ParameterBackupPath());
        return false;
      }
      bestValue = value;
      progress.Offer(counter, value);
      best = x;
    }
    simplex->NextPoint(x.data(), value);
    ++counter;
  }
  return true;
}
