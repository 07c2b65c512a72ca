/*
 * Checks how a hyperlink is copied, turned into difference text and XML and read back, and how its
 * value is split over report variables, using link objects on the stack without any report.
 */
#include <gtest/gtest.h>

#include "model/data/kboVariables.h"
#include "model/objects/kboHyperlink.h"
#include "model/xml/kboXMLSerializer.h"

TEST(Hyperlinks, AssignCopiesEveryField) {
  TkboHyperlink link, copy;
  link.SetKind(hkDetailPage);
  link.SetDetailReport("r.kbt");
  link.SetDetailPage("Page2");
  link.SetExpression("[x]");
  link.SetReportVariable("a");
  link.SetValue("1");
  link.SetValuesSeparator(",");
  link.SetTabCaption("Tab");
  copy.Assign(&link);
  // An empty difference text stands for equal fields; the expression does not enter that text, so
  // it gets its own check below.
  EXPECT_EQ(copy.Diff(&link, "Hyperlink"), "");
  EXPECT_EQ(copy.Expression(), "[x]");
}

TEST(Hyperlinks, DifferenceTextsLeaveOutTheExpression) {
  TkboHyperlink link, ref;
  link.SetExpression("[Changed]");
  EXPECT_EQ(link.Diff(&ref, "Hyperlink"), "");
  link.SetKind(hkAnchor);
  link.SetValue("a<b");
  link.SetTabCaption("T");
  link.SetValuesSeparator("|");
  link.SetReportVariable("v");
  EXPECT_EQ(link.Diff(&ref, "Hyperlink"),
            " Hyperlink.Kind=\"1\" Hyperlink.ReportVariable=\"v\" Hyperlink.TabCaption=\"T\""
            " Hyperlink.Value=\"a&#60;b\" Hyperlink.ValuesSeparator=\"|\"");
  EXPECT_EQ(link.Diff(nullptr, "H"), link.Diff(&ref, "H"));
}

TEST(Hyperlinks, SeparatorStoredOnlyWhenChanged) {
  TkboHyperlink link;
  TkboXMLSerializer s(nullptr);
  EXPECT_EQ(s.ObjToXML(&link), "");
  link.SetValuesSeparator("#");
  link.SetKind(hkURL);
  // The kind hkURL adds no attribute, so the separator is all that is written.
  EXPECT_EQ(s.ObjToXML(&link), " ValuesSeparator=\"#\"");
  TkboHyperlink loaded;
  s.XMLToObj(s.ObjToXML(&link), &loaded);
  EXPECT_EQ(loaded.ValuesSeparator(), "#");
}

// Names and values are split at the separator and paired by position: "b;a" with "1;2;3" gives b 1
// and a 2, and the 3 is dropped. A lone value goes to both names, a lone name takes the whole
// text, and a separator that is empty or two characters long changes nothing.
TEST(Hyperlinks, AssignVariablesSetsExistingVariables) {
  const struct {
    const char* names;
    const char* value;
    const char* separator;
    const char* a;
    const char* b;
  } cases[] = {
      {"a;b", "1;2", ";", "1", "2"},   {"a;b", "1", ";", "1", "1"},     {"a;b", "", ";", "", ""},
      {"a;b;c", "1;2", ";", "1", "2"}, {"b;a", "1;2;3", ";", "2", "1"}, {"a", "x;y", ";", "x;y", "-"},
      {"a,b", "1,2", ",", "1", "2"},   {"a,b", "1,2", ",;", "-", "-"},  {"a;b", "1;2", "", "-", "-"},
  };
  for (const auto& c : cases) {
    TkboVariables vars;
    vars.SetVariable("A", Variant("-"));
    vars.SetVariable("B", Variant("-"));
    TkboHyperlink link;
    link.SetReportVariable(c.names);
    link.SetValue(c.value);
    link.SetValuesSeparator(c.separator);
    link.AssignVariables(vars);
    EXPECT_EQ(vars.GetVariable("a").AsString(), c.a) << c.names << " " << c.value;
    EXPECT_EQ(vars.GetVariable("b").AsString(), c.b) << c.names << " " << c.value;
    EXPECT_EQ(vars.Count(), 2) << c.names;  // "c" and the rest are not created
  }
}
