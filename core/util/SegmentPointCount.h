#pragma once

// The number of whole sample intervals in a segment of the given duration,
// with a duration that is a multiple of the interval up to a few rounding
// errors counting as that multiple: 0.3 ms at 0.1 ms gives 3, not the 2 of
// truncating 2.9999999999999996. 0 when the duration or the interval is not
// positive or not a number; the largest int for a quotient beyond it.
int SegmentPointCount(double duration, double interval);
