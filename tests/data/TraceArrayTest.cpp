/*
 * Checks that growing trace and sample arrays keeps their contents and that shrinking the size
 * keeps the storage.
 */
#include "data/TraceArray.h"

#include <gtest/gtest.h>

TEST(TraceArrayTest, GrowthKeepsRecordsAndAppendsConstructedOnes) {
  TraceArray traces;
  traces.SetSize(100, false);
  traces.SetSize(1, true);
  Trace& first = traces[1];
  first.Gain = 2e-13;
  first.Coeffs[999] = 0.5;
  first.SetSize(3);
  first.Samples.Data[2] = -9;
  first.Levels.Data[1] = 4;
  EXPECT_EQ(traces.Capacity, 100);
  // 101 exceeds the capacity of 100, so the storage must grow, and the record's own sample arrays
  // must survive with it.
  traces.SetSize(101, true);
  EXPECT_EQ(traces.Capacity, 101);
  EXPECT_EQ(traces[1].Gain, 2e-13);
  EXPECT_EQ(traces[1].Coeffs[999], 0.5);
  ASSERT_EQ(traces[1].Samples.Count, 3);
  EXPECT_EQ(traces[1].Samples.Data[2], -9);
  EXPECT_EQ(traces[1].Levels.Data[1], 4);
  EXPECT_EQ(traces[1].Display.Count, 3);
  const Trace& appended = traces[101];
  EXPECT_EQ(appended.Gain, 0.0);
  EXPECT_FALSE(appended.Filtered);
  EXPECT_EQ(appended.Samples.Count, 0);
}

TEST(TraceArrayTest, SampleArrayNeverShrinks) {
  SampleArray a;
  a.SetSize(4, false);
  a.Data[3] = 11;
  a.SetSize(2, true);
  EXPECT_EQ(a.Capacity, 4);
  // Element 3 lay beyond the size of 2 but stayed in storage, so it reappears.
  a.SetSize(4, true);
  EXPECT_EQ(a.Data[3], 11);
  a.SetSize(6, true);
  EXPECT_EQ(a.Capacity, 6);
  EXPECT_EQ(a.Data[3], 11);
}
