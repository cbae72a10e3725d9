/*
 * Fixes the exact texts and small rules that the model text commands rely on, by calling each
 * formatting function directly with no window or document.
 */
#include "app/text/ModelTextFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(ModelTextFormat, WriteEquationsProposesTheDocumentsPathWithTxt) {
  struct Case {
    const char* path;
    const char* proposed;
  };
  // The last four characters give way to .txt whatever they are: a.b has just three and leaves
  // nothing, where a search for the extension would give a.txt.
  for (const Case& c :
       {Case{"C:\\m\\model.mod", "C:\\m\\model.txt"}, Case{"/home/u/models/gate.mod", "/home/u/models/gate.txt"},
        Case{"model.mod", "model.txt"}, Case{"", ".txt"}, Case{"a.b", ".txt"}})
    EXPECT_EQ(EquationsFileName(c.path), c.proposed) << c.path;
}

TEST(ModelTextFormat, TheWindowTextEndsEveryLineWithCrLf) {
  const std::string lines[] = {"FUNCTIONS:", "", "w[0]=1"};
  EXPECT_EQ(JoinModelText(lines, 3), "FUNCTIONS:\r\n\r\nw[0]=1\r\n");
  EXPECT_EQ(JoinModelText(lines, 0), "");
}

TEST(ModelTextFormat, TheFailingLineGetsNineMarkersBeforeItsText) {
  EXPECT_EQ(ErrorLineMarker.size(), 9u);
  EXPECT_EQ(MarkedErrorLine("w[1]=2*"), ">>>>>>>>>w[1]=2*");
  EXPECT_EQ(MarkedErrorLine(""), ">>>>>>>>>");
}

TEST(ModelTextFormat, LoopReportTexts) {
  EXPECT_EQ(LoopCountText(3, 5), "3 loops; 5 subloops.");
  EXPECT_EQ(LoopIndexText(12), "12" + std::string(27, ' '));
  EXPECT_FALSE(ListsLoopIndices(0));
  EXPECT_TRUE(ListsLoopIndices(1));
  EXPECT_TRUE(ListsLoopIndices(19));
  EXPECT_FALSE(ListsLoopIndices(20));
  EXPECT_FALSE(ListsLoopIndices(25));
}

TEST(ModelTextFormat, AnIndexPromptOffersTheLastChoiceClampedToTheEntries) {
  struct Case {
    int last;
    int count;
    int offered;
  };
  // The choice is held between 0 and count - 1, so 3 of 2 offers 1. With no entries the upper
  // bound would be -1, and 0 is offered instead.
  for (const Case& c : {Case{3, 5, 3}, Case{3, 2, 1}, Case{7, 1, 0}, Case{-4, 3, 0}, Case{0, 0, 0}, Case{5, 0, 0}})
    EXPECT_EQ(OfferedIndex(c.last, c.count), c.offered) << c.last << " of " << c.count;
}
