#pragma once

#include <set>
#include <string>

// The program's usual report of an error: a modal box captioned "Alert" with
// an OK button, no icon and no owner window.
void Alert(const std::string& text);

// While one exists, an alert whose text was shown during its life is not
// shown again: a search that meets the same failure at many points reports
// it once instead of stopping at a box per point. Scopes nest.
class AlertsShownOnce {
 public:
  AlertsShownOnce();
  ~AlertsShownOnce();
  AlertsShownOnce(const AlertsShownOnce&) = delete;
  AlertsShownOnce& operator=(const AlertsShownOnce&) = delete;

  // False when the text was shown already in this scope; otherwise it is noted.
  bool FirstTime(const std::string& text) { return shown_.insert(text).second; }

 private:
  std::set<std::string> shown_;
  // The enclosing scope, not owned; null outside any other.
  AlertsShownOnce* outer_;
};
