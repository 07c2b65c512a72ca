#include <gtest/gtest.h>

#include "script/sysfuncs/zq_imasktext.h"

namespace {

TEST(ZqMaskText, ValuesAreLaidOutByTheMask) {
  const struct {
    const char* Mask;
    const char* Value;
    const char* Text;
  } cases[] = {
      {"", "as it is", "as it is"},
      // literals inserted into a value that has none ...
      {"(000) 000-0000;0", "5551234567", "(555) 123-4567"},
      // ... or taken from a value that has them (the default)
      {"(000) 000-0000", "(555) 123-4567", "(555) 123-4567"},
      {"00/00/0000;1", "12/03/2024", "12/03/2024"},
      // missing characters show the blank, of the mask's choice
      {"000-000;0;_", "12", "12_-___"},
      {"000-000;0", "12", "12 -   "},
      // a character that does not fit shows the blank and uses its place
      {"0000;0;*", "1a34", "1*34"},
      {"LLL;0;_", "a1b", "a_b"},
      {"AAA;0;_", "a1-", "a1_"},
      {"###;0;_", "+1x", "+1_"},
      {"ccc", "a-b", "a-b"},
      {"99;0", "", "  "},
      // case
      {">LL<LL<>LL", "abCDeF", "ABcdeF"},
      {">ccc", "äbc", "ÄBC"},
      // an escaped literal and an escaped field separator
      {"\\0\\L00;0", "12", "0L12"},
      {"0\\;0;0", "12", "1;2"},
      {"!000;0", "123", "123"},
      // what the mask has no place for is left out
      {"00;0", "12345", "12"},
      // a lone escape at the end stands for itself
      {"0\\", "1", "1\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zqFormatMaskText(QString::fromUtf8(c.Mask), QString::fromUtf8(c.Value)),
              QString::fromUtf8(c.Text))
        << c.Mask << " / " << c.Value;
}

}  // namespace
