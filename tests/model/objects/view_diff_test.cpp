/*
 * Checks the attribute text that a full view writes for its differences from a reference view.
 * MadeView builds the views, Diff is compared with the expected text, and the XML reader then
 * applies that text to another view built like the reference. A further Diff must come out empty,
 * so writer and reader have to agree on names and number formats.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/model/test_objects.h"

namespace {

// A null change leaves the view at its defaults. Unless empty, the text starts with a space, as
// Diff puts one before each attribute.
struct ViewDiffCase {
  const char* what;
  std::function<void(TTestFullView&)> change;
  QByteArray text;
};

// A view of the defaults changed by the case.
std::unique_ptr<TTestFullView, void (*)(TObject*)> MadeView(
    const std::function<void(TTestFullView&)>& change) {
  std::unique_ptr<TTestFullView, void (*)(TObject*)> view(kbo::Create<TTestFullView>(nullptr),
                                                          &TObject::Free);
  if (change) change(*view);
  return view;
}

}  // namespace

TEST(ViewDiff, EachAttributeAndItsReadBack) {
  const QString tag = QStringLiteral("say \"hi\" & <go>");
  const ViewDiffCase cases[] = {
      {"nothing", nullptr, ""},
      {"Align", [](TTestFullView& v) { v.SetAlign(baClient); }, R"( Align="6")"},
      {"Frame",
       [](TTestFullView& v) {
         // A set is written as the sum of its bits: 5 is 1 + 4 for two sides.
         v.Frame()->SetTyp({ftLeft, ftTop});
       },
       R"( Frame.Typ="5")"},
      {"Cursor", [](TTestFullView& v) { v.SetCursor(crHandPoint); }, R"( Cursor="-21")"},
      {"Visibility",
       [](TTestFullView& v) {
         v.SetVisibility({vsPreview, vsPrint});
       },
       R"( Visibility="5")"},
      {"no visibility", [](TTestFullView& v) { v.SetVisibility({}); }, R"( Visibility="0")"},
      {"TagStr", [&](TTestFullView& v) { v.SetTagStr(tag); }, " TagStr=\"" + kboStrToXML(tag.toUtf8()) + '"'},
      {"FillType", [](TTestFullView& v) { v.SetFillType(ftGlass); },
       R"( FillType="2" Fill.Color="8421504" Fill.Blend="0.5" Fill.Hatch="0" Fill.Orientation="1")"},
      {"Fill", [](TTestFullView& v) { v.SetColor(clRed); }, R"( Fill.BackColor="255")"},
      {"Hyperlink", [](TTestFullView& v) { v.SetURL("#Totals"); },
       R"( Hyperlink.Kind="1" Hyperlink.Value="Totals")"},
      {"in order after the inherited text",
       [](TTestFullView& v) {
         // The setters run in the reverse of the expected order, so the text comes out right only
         // if Diff follows its own order.
         v.Hyperlink()->SetTabCaption("T");
         v.SetBrushStyle(bsClear);
         v.SetTagStr("x");
         v.SetVisibility({vsExport});
         v.SetCursor(crIBeam);
         v.Frame()->SetWidth(2);
         v.SetAlign(baLeft);
         v.SetLeft(3);
       },
       R"( l="3" Align="1" Frame.Width="2" Cursor="-4" Visibility="2" TagStr="x" Fill.Style="1")"
       R"( Hyperlink.TabCaption="T")"},
  };
  for (const ViewDiffCase& c : cases) {
    auto reference = MadeView(nullptr);
    auto view = MadeView(c.change);
    const QByteArray text = view->Diff(reference.get());
    EXPECT_EQ(text, c.text) << c.what;

    // Read back onto a copy of the reference, the text gives the view again.
    auto copy = MadeView(nullptr);
    TkboXMLSerializer s(nullptr);
    s.XMLToObj(text, copy.get());
    EXPECT_EQ(s.Errors().Count(), 0) << c.what;
    EXPECT_EQ(copy->Diff(view.get()), "") << c.what;
    EXPECT_EQ(view->Diff(copy.get()), "") << c.what;
  }
}

TEST(ViewDiff, FillAndHyperlinkAreAskedAgainstTheReferencesOwn) {
  // A reference with a gradient: the view's brush fill writes all its values.
  auto reference = MadeView([](TTestFullView& v) {
    v.SetFillType(ftGradient);
    v.Hyperlink()->SetValue("old");
  });
  auto view = MadeView([](TTestFullView& v) { v.Hyperlink()->SetValue("old"); });
  // The kinds differ, so every brush value is written, even those of an untouched brush; 536870911
  // is clNone. The link value is "old" on both sides and stays out.
  EXPECT_EQ(view->Diff(reference.get()),
            R"( FillType="0" Fill.BackColor="536870911" Fill.ForeColor="0" Fill.Style="0")");
  // Starts from the reference's state, because the text holds only differences. FillType comes
  // first in it, ahead of the brush values that need a brush fill.
  auto copy = MadeView([](TTestFullView& v) {
    v.SetFillType(ftGradient);
    v.Hyperlink()->SetValue("old");
  });
  TkboXMLSerializer s(nullptr);
  s.XMLToObj(view->Diff(reference.get()), copy.get());
  EXPECT_EQ(view->Diff(copy.get()), "");
}
