#include <gtest/gtest.h>

#include "data/ConditionTable.h"
#include "fit/ChiSquare.h"
#include "fit/DataFit.h"
#include "protocols/Params.h"
#include "tests/data/MeasuredDataBuilders.h"

namespace {
// A file of one sweep with the given samples and prediction.
ExportBinary Sweep(const std::vector<double>& data, const std::vector<double>& fit, int computed = 1) {
  ExportBinary file = MakeExportBinary(ExportBinary::IV, 1, static_cast<int>(data.size()));
  for (std::size_t k = 0; k < data.size(); ++k) {
    file.Data[0][static_cast<long>(k)] = data[k];
    file.Fit[0][static_cast<long>(k)] = fit[k];
  }
  file.Computed = computed;
  return file;
}

struct Objective : ::testing::Test {
  MeasuredData data;
  ConditionTable table;
  Params settings;
  DataFit fit{data, table, settings};

  MeasuredData& Data() { return data; }
  Params& Settings() { return settings; }

  Objective() {
    // Oocyte 0: D = (1, 2) under condition 0 and (3) under condition 2, all
    // predicted as 1: s = 6 / 3 = 2, Q = 1 + 0 + w x 1.
    DataSet& plain = AddDataSet(Data(), 0, 0, Sweep({1.0, 2.0}, {1.0, 1.0}));
    // A file without a prediction counts nowhere.
    AddFile(plain, Sweep({100.0}, {7.0}, 0));
    AddDataSet(Data(), 0, 2, Sweep({3.0}, {1.0}));
    Data().Oocytes[0].MaxAbsValue = 3.0;
    // Oocyte 1: D = (2, -4), F = (1, 1): s = -1, Q = 9 + 9.
    AddDataSet(Data(), 1, 0, Sweep({2.0, -4.0}, {1.0, 1.0}));
    Data().Oocytes[1].MaxAbsValue = 4.0;
  }
};
}  // namespace

TEST_F(Objective, HandComputedValue) {
  Settings().ScaleCond1 = 0.5;
  EXPECT_DOUBLE_EQ(fit.ChiSquare(), 1.5 / 9.0 + 18.0 / 16.0);
  EXPECT_DOUBLE_EQ(Data().Oocytes[0].Scale, 2.0);
  EXPECT_DOUBLE_EQ(Data().Oocytes[1].Scale, -1.0);

  // Weight 0: the condition-2 data set still sets the scale, but no longer
  // counts in the objective.
  Settings().ScaleCond1 = 0.0;
  EXPECT_DOUBLE_EQ(fit.ChiSquare(), 1.0 / 9.0 + 18.0 / 16.0);
  EXPECT_DOUBLE_EQ(Data().Oocytes[0].Scale, 2.0);

  const DataModelProducts sums = SumDataModelProducts(Data().Oocytes[0].DataSets[0]);
  EXPECT_EQ(sums.DF, 3.0);
  EXPECT_EQ(sums.FF, 2.0);
  EXPECT_EQ(CalcDataSetChiSquare(Data().Oocytes[1].DataSets[0], 0.5), 1.5 * 1.5 + 4.5 * 4.5);
}

TEST_F(Objective, PredictionsOrDataOfZero) {
  // Predictions all 0 give the scale 0 and leave the data's squares.
  for (DataSet& set : Data().Oocytes[1].DataSets)
    for (ExportBinary& file : set.Files) file.Fit[0][0] = file.Fit[0][1] = 0.0;
  Settings().ScaleCond1 = 1.0;
  EXPECT_DOUBLE_EQ(fit.ChiSquare(), 2.0 / 9.0 + 20.0 / 16.0);
  EXPECT_EQ(Data().Oocytes[1].Scale, 0.0);

  // Data all 0: scale and share 0, no division by the zero maximum.
  for (DataSet& set : Data().Oocytes[1].DataSets)
    for (ExportBinary& file : set.Files) file.Data[0][0] = file.Data[0][1] = 0.0, file.Fit[0][0] = 1.0;
  Data().Oocytes[1].MaxAbsValue = 0.0;
  EXPECT_DOUBLE_EQ(fit.ChiSquare(), 2.0 / 9.0);
  EXPECT_EQ(Data().Oocytes[1].Scale, 0.0);

  Data().Clear();
  EXPECT_EQ(fit.ChiSquare(), 0.0);
}
