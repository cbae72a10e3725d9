/*
 * Scales predictions to data and sums the squared differences. CalcOocyteChiSquare goes over the
 * data sets twice: first to add up their products, because one scale serves the whole oocyte, then
 * to take the differences at that scale. Both passes skip files that are not Computed, so the
 * scale and the sum rest on the same samples.
 */
#include "fit/ChiSquare.h"

DataModelProducts SumDataModelProducts(const DataSet& set) {
  DataModelProducts sums;
  for (int f = 0; f < set.NFiles; ++f) {
    const DataFile& file = set.File(f);
    if (!file.Computed) continue;
    for (int i = 0; i < file.NTraces; ++i) {
      const double* D = file.Data[i].Data();
      const double* F = file.Fit[i].Data();
      for (int k = 0; k < file.NPoints; ++k) {
        sums.DF += D[k] * F[k];
        sums.FF += F[k] * F[k];
      }
    }
  }
  return sums;
}

double CalcDataSetChiSquare(const DataSet& set, double scale) {
  double sum = 0.0;
  for (int f = 0; f < set.NFiles; ++f) {
    const DataFile& file = set.File(f);
    if (!file.Computed) continue;
    for (int i = 0; i < file.NTraces; ++i) {
      const double* D = file.Data[i].Data();
      const double* F = file.Fit[i].Data();
      for (int k = 0; k < file.NPoints; ++k) {
        const double r = scale * F[k] - D[k];
        sum += r * r;
      }
    }
  }
  return sum;
}

double CalcOocyteChiSquare(Oocyte& oocyte, double scaleCond1) {
  DataModelProducts sums;
  for (const DataSet& set : oocyte.DataSets) {
    const DataModelProducts s = SumDataModelProducts(set);
    sums.DF += s.DF;
    sums.FF += s.FF;
  }
  // The sum of (s F - D)^2 is least at s = DF / FF: data 2, 4 against predictions 1, 2 give 10 / 5
  // = 2. The condition weight enters only the sum below, not the scale.
  oocyte.Scale = sums.FF > 0.0 ? sums.DF / sums.FF : 0.0;
  double weighted = 0.0;
  for (const DataSet& set : oocyte.DataSets)
    weighted += (set.Condition != 0 ? scaleCond1 : 1.0) * CalcDataSetChiSquare(set, oocyte.Scale);
  return weighted;
}
