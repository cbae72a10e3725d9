#include "platform/qt/FileFilter.h"

#include <gtest/gtest.h>

TEST(FileFilterTest, PairsBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    const char* names;
    const char* suffix;
  };
  for (Case c : {Case{"Models (*.mod)|*.mod|All files (*.*)|*.*||", "Models (*.mod);;All files (*)", "mod"},
                 Case{"Data|*.dat;*.all|", "Data (*.dat *.all)", "dat"},
                 Case{"All files (*.*)|*.*", "All files (*)", ""}, Case{"", "", ""}}) {
    EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.names) << c.filter;
    EXPECT_EQ(DefaultSuffix(c.filter).toStdString(), c.suffix) << c.filter;
  }
}
