/*
 * Writes the text line of a running search, redrawn for each new lowest value.
 */
#include "fit/FitProgress.h"

#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"
#include "fit/ParameterSearch.h"
#include "platform/CDC.h"

FitProgress::FitProgress(CDC* dc, const std::string& stopText) : dc_(dc), stopText_(stopText) {
  dc_->TextOut(10, 10, "     " + std::string(2, ' ') + stopText_ + " to stop" + std::string(19, ' '));
}

void FitProgress::Offer(int iteration, double value) {
  // The negated comparisons also refuse a NaN, which compares false with everything; values from
  // kRejectedPoint upward never count.
  if (!(value < lowest_) || !(value < kRejectedPoint)) return;
  lowest_ = value;
  dc_->TextOut(10, 10,
               IntToString(iteration) + " SD " + NumberText(value, 5) + "  " + stopText_ + " to stop" +
                   std::string(19, ' '));
}
