#pragma once

// The number of sample points of a segment of the given duration at the given
// sample interval: the integer part (towards zero) of duration / interval,
// where a quotient within a few ulps of a whole number counts as that number,
// so that 0.3 ms at 0.1 ms gives 3 (not the 2 of 2.9999999999999996) and n
// samples at their own interval give n. Negative for a negative duration;
// saturates at the int range; 0 when interval is not above 0 or either value
// is not finite.
int SegmentPointCount(double duration, double interval);
