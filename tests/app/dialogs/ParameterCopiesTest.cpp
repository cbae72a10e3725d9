/*
 * Checks the two copies between a parameter and its alternative, which lies 64 entries higher in
 * the same array A. Entries start as 1000 plus their index, so a value found in the wrong place
 * tells where it came from.
 */
#include "app/dialogs/ParameterCopies.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/model/Model.h"

namespace {
std::unique_ptr<Model> NumberedModel() {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < MAXPARAMETERS; ++i) model->A[i] = 1000.0 + i;
  return model;
}
}  // namespace

TEST(CopyUsedAltParams, TakesTheAlternativeValueOfFlaggedParametersOnly) {
  auto model = NumberedModel();
  model->UseAltParam[3] = 1;
  model->A[67] = 2.5;
  // The last parameter whose alternative slot lies in the array, and the first beyond.
  model->UseAltParam[435] = 1;
  // 435 + 64 = 499 is the last index of the array, so entry 435 takes 1499; entry 436 would need
  // index 500 and keeps 1436.
  model->UseAltParam[436] = 1;
  CopyUsedAltParams(*model);

  EXPECT_EQ(model->A[3], 2.5);
  EXPECT_EQ(model->A[4], 1004.0);
  EXPECT_EQ(model->A[435], 1499.0);
  EXPECT_EQ(model->A[436], 1436.0);
  EXPECT_EQ(model->A[67], 2.5);
}

TEST(CopyUsedAltParams, CopiesInAscendingOrder) {
  auto model = NumberedModel();
  // A[0] takes A[64] before A[64] takes A[128].
  model->UseAltParam[0] = 1;
  model->UseAltParam[64] = 1;
  CopyUsedAltParams(*model);
  EXPECT_EQ(model->A[64], 1128.0);
  EXPECT_EQ(model->A[0], 1064.0);
}

TEST(CopyArrayToAltArray, GivesEachAlternativeThePresentValue) {
  auto model = NumberedModel();
  CopyArrayToAltArray(*model);
  for (int i = 0; i < NALTPARAMETERS; ++i) {
    EXPECT_EQ(model->A[NALTPARAMETERS + i], 1000.0 + i) << i;
    EXPECT_EQ(model->A[i], 1000.0 + i) << i;
  }
  // The alternatives fill 64 to 127, so 128 is the first entry the copy must leave alone.
  EXPECT_EQ(model->A[128], 1128.0);
}
