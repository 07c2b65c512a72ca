// The paper and bin tables of the printer layer.
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/kboPrinterTables.h"

// Checks the printer tables against fixed values: paper sizes looked up by id, the order of the
// size table, and the lists of paper and bin names. Sizes go by paper id and names by position, so
// the two paper tables have to be read differently.
TEST(PrinterTables, PaperDimensionsInMillimetres) {
  struct Case {
    int Id;
    double Width, Height;
  };
  for (const Case& c : {Case{9, 210, 297}, Case{70, 105, 148}, Case{1, 215.9, 279.4}, Case{4, 431.8, 279.4},
                        Case{11, 148, 210}, Case{68, 322, 445}, Case{35, 176, 125}}) {
    double w = 0, h = 0;
    EXPECT_TRUE(kboGetPaperDimensions(c.Id, w, h)) << c.Id;
    EXPECT_DOUBLE_EQ(w, c.Width) << c.Id;
    EXPECT_DOUBLE_EQ(h, c.Height) << c.Id;
  }
}

TEST(PrinterTables, IdsWithoutSizeLeaveTheOutputs) {
  for (int id : {48, 49, 69, 256, 0, -1, 71}) {
    double w = -7, h = -8;
    // A failed lookup must not touch the outputs; -7 and -8 are no real sizes and would reveal a
    // write.
    EXPECT_FALSE(kboGetPaperDimensions(id, w, h)) << id;
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -8);
  }
}

TEST(PrinterTables, SizeTableHoldsEachIdOnceInOrder) {
  std::set<int> ids;
  int last = 0;
  for (const TkboPaperInfo& paper : kboPaperSizes()) {
    EXPECT_GT(paper.Id, last);
    last = paper.Id;
    ids.insert(paper.Id);
  }
  // Ids 1 to 70 without the three below make 67.
  EXPECT_EQ(ids.size(), 67u);
  for (int missing : {48, 49, 69}) EXPECT_EQ(ids.count(missing), 0u) << missing;
}

TEST(PrinterTables, NamesFollowThePaperIds) {
  const auto names = kboPaperNames();
  // Again 67, but a different set: index is id - 1, so the reserved id 48 keeps its place at index
  // 47.
  ASSERT_EQ(names.size(), 67u);
  EXPECT_STREQ(names[0], "Letter 8 1/2 x 11 in");
  EXPECT_STREQ(names[8], "A4 210 x 297 mm");
  EXPECT_STREQ(names[47], "RESERVED--DO NOT USE");
  // The half sign is written as a backslash and three digits.
  EXPECT_STREQ(names[49], "Letter Extra 9 \\275 x 12 in");
  EXPECT_STREQ(names[28], "Envelope C3  324 x 458 mm");
  EXPECT_STREQ(names[66], "A3 Transverse 297 x 420 mm");
}

TEST(PrinterTables, BinsSkipTwelveAndThirteen) {
  const auto bins = kboBins();
  ASSERT_EQ(bins.size(), 12u);
  EXPECT_STREQ(bins[6].Name, "Auto");
  EXPECT_EQ(bins[6].Id, kboAutoBin);
  EXPECT_STREQ(bins.back().Name, "Cassette");
  EXPECT_EQ(bins.back().Id, 14);
  for (const TkboBinInfo& bin : bins) EXPECT_TRUE(bin.Id != 12 && bin.Id != 13);
}
