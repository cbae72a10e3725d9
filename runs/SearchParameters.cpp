/*
 * Connects the general parameter search to the plot view through hooks for stopping, evaluating a
 * point, saving an improvement and showing progress. The hooks refer to local objects and to the
 * view, so they are valid only until the search returns.
 */
#include "core/util/Alert.h"
#include "core/util/Keyboard.h"
#include "fit/FitProgress.h"
#include "fit/ParameterSearch.h"
#include "runs/PlotView.h"

bool PlotView::SearchParameters(const double* start, int n, int limit, int stopKey, const std::string& stopText,
                                const std::function<double(const double* x)>& objective, std::vector<double>& best) {
  FlushKeys(100);
  // A point whose predictions fail is rejected; its reason is told once.
  AlertsShownOnce failures;
  FitProgress progress(pDC, stopText);
  ParameterSearchHooks hooks;
  hooks.Stop = [stopKey] { return PollKey() == stopKey; };
  hooks.Objective = objective;
  hooks.Improved = [this] {
    if (WriteParameterBackup()) return true;
    Alert("Could not write the parameter backup " + ParameterBackupPath());
    return false;
  };
  hooks.Progress = [&progress](int iteration, double value) { progress.Offer(iteration, value); };
  // The leading :: is needed, since the member function of the same name would hide the free one.
  return ::SearchParameters(start, n, limit, SimplexStep, hooks, best);
}
