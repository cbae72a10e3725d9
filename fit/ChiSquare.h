#pragma once

#include "data/DataSet.h"
#include "data/Oocyte.h"

// The parts of the fit objective over the predictions in hand. Only files
// that hold a prediction count.

struct DataModelProducts {
  // Sum of data x prediction and of prediction x prediction.
  double DF = 0.0;
  double FF = 0.0;
};
DataModelProducts SumDataModelProducts(const DataSet& set);
// The sum of (scale x prediction - data)^2.
double CalcDataSetChiSquare(const DataSet& set, double scale);
// Sets the oocyte's least-squares Scale (0 when its predictions are all 0)
// and returns the sum over its data sets, those of a condition other than 0
// weighted by scaleCond1.
double CalcOocyteChiSquare(Oocyte& oocyte, double scaleCond1);
