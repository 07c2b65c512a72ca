/*
 * Tests a view's properties inside a report: defaults, published names and the setters that reach
 * beyond one stored value. Printable is a flag of Visibility, a URL fills the hyperlink's kind and
 * value, and colour and brush style pass through to a brush fill. Setting another fill type
 * replaces the fill object and tells an open designer. The last test follows the dataset binding
 * through a rename, the dataset's end and an unknown name.
 */
#include <gtest/gtest.h>

#include "model/objects/kboStretcheable.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/model/objects/view_fixture.h"

namespace {

class Views : public ViewInReport {};

// The names in the order of Properties(), inherited ones first, joined by spaces so that one
// string comparison covers both names and order.
QString PublishedNames(const kbo::ClassInfo& cls) {
  QStringList names;
  for (const kbo::PropPtr& p : cls.Properties()) names << p->Name;
  return names.join(u' ');
}

}  // namespace

TEST_F(Views, DefaultsAndPublishedOrder) {
  EXPECT_TRUE(view->ComponentStyle().Contains(csDefaultDiff));
  EXPECT_EQ(view->Align(), baNone);
  EXPECT_EQ(view->Cursor(), crDefault);
  EXPECT_EQ(view->ShiftMode(), smAlways);
  EXPECT_EQ(view->Visibility(), (TkboVisibilityTypes{vsPreview, vsExport, vsPrint}));
  EXPECT_TRUE(view->GetPrintable());
  EXPECT_FALSE(view->ShowHint());
  EXPECT_EQ(view->GetFillType(), ftBrush);
  EXPECT_EQ(view->GetColor(), clNone);
  EXPECT_EQ(view->GetBrushStyle(), bsSolid);
  EXPECT_EQ(view->DataSet(), nullptr);
  EXPECT_FALSE(view->IsDataField());

  // After those of the component and the report component.
  EXPECT_EQ(
      PublishedNames(TkboView::StaticClassInfo()),
      "Name Tag Description Align Printable ShiftMode Left Top Width Height GroupIndex Restrictions "
      "Visible OnAfterData OnAfterPrint OnBeforePrint OnMouseEnter OnMouseLeave OnMouseDown OnMouseMove "
      "OnMouseUp OnPreviewClick OnPreviewDblClick Hyperlink Hint ShowHint Visibility");
  EXPECT_TRUE(PublishedNames(TkboStretcheable::StaticClassInfo()).endsWith(" Visibility StretchMode"));
  // The cursor gets the cursor editor in the inspector.
  EXPECT_EQ(TkboView::StaticClassInfo().FindDeclared("Cursor")->TypeName, "TCursor");
}

TEST_F(Views, PrintableIsThePrintFlagOfVisibility) {
  view->SetPrintable(false);
  EXPECT_EQ(view->Visibility(), (TkboVisibilityTypes{vsPreview, vsExport}));
  view->SetVisibility({vsPrint});
  EXPECT_TRUE(view->GetPrintable());
  view->SetPrintable(true);
  EXPECT_EQ(view->Visibility(), TkboVisibilityTypes{vsPrint});
  // Derived: never written to files.
  TkboXMLSerializer s(nullptr);
  // Print is the one flag left here, so taking it away leaves the empty set, written as 0.
  view->SetPrintable(false);
  EXPECT_FALSE(s.ObjToXML(view).contains("Printable"));
  EXPECT_TRUE(s.ObjToXML(view).contains(" Visibility=\"0\""));
}

TEST_F(Views, URLSetsTheHyperlink) {
  struct Case {
    const char* url;
    TkboHyperlinkKind kind;
    const char* value;
  };
  // Only the first character decides: @ gives a page and # an anchor, each stored without the
  // mark. Anything else is a URL kept whole, as a@b shows.
  const Case cases[] = {
      {"@12", hkPageNumber, "12"}, {"#Totals", hkAnchor, "Totals"},
      {"#", hkAnchor, ""},         {"https://example.org/?a=1#b", hkURL, "https://example.org/?a=1#b"},
      {"a@b", hkURL, "a@b"},
  };
  for (const Case& c : cases) {
    view->SetURL(QString::fromLatin1(c.url));
    EXPECT_EQ(view->Hyperlink()->Kind(), c.kind) << c.url;
    EXPECT_EQ(view->Hyperlink()->Value(), QLatin1String(c.value)) << c.url;
    EXPECT_EQ(view->GetURL(), "");
  }
  view->SetURL("@7");
  // An empty URL changes nothing, so page 7 from the call before stays.
  view->SetURL("");
  EXPECT_EQ(view->Hyperlink()->Kind(), hkPageNumber);
  EXPECT_EQ(view->Hyperlink()->Value(), "7");
}

TEST_F(Views, ColourAndBrushStyleReachOnlyABrushFill) {
  view->SetColor(clRed);
  view->SetBrushStyle(bsCross);
  auto* brush = kbo::As<TkboBrushFill>(view->Fill());
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->BackColor(), clRed);
  EXPECT_EQ(brush->Style(), bsCross);

  view->SetFillType(ftGradient);
  auto* gradient = kbo::As<TkboGradientFill>(view->Fill());
  ASSERT_TRUE(gradient);
  gradient->SetStartColor(clBlack);
  gradient->SetEndColor(clWhite);
  // For a gradient the view passes on the fill's own colour, but there is no brush style to report
  // and bsClear stands in.
  EXPECT_EQ(view->GetColor(), gradient->GetColor());
  EXPECT_EQ(view->GetBrushStyle(), bsClear);
  view->SetColor(clRed);  // ignored
  view->SetBrushStyle(bsSolid);
  EXPECT_EQ(gradient->StartColor(), clBlack);
  EXPECT_EQ(gradient->EndColor(), clWhite);

  view->SetFillType(ftGlass);
  EXPECT_EQ(view->GetColor(), clNone);
}

TEST_F(Views, FillTypeReplacesTheFillOnlyForAnotherKind) {
  struct Case {
    bool designerOpen;
    TkboFillType kind;
    bool replaced;
  };
  const Case cases[] = {
      {false, ftBrush, false}, {false, ftGlass, true}, {true, ftBrush, false}, {true, ftGradient, true}};
  for (const Case& c : cases) {
    view->SetFillType(ftBrush);
    view->SetColor(clRed);
    TkboCustomFill* before = view->Fill();
    TTestDesigner designer(nullptr, report);
    // Attached only after the fill is back to a brush, as that reset can replace a glass fill and
    // would then add a call of its own.
    report->SetDesigner(c.designerOpen ? &designer : nullptr);
    view->SetFillType(c.kind);
    EXPECT_EQ(view->GetFillType(), c.kind);
    EXPECT_EQ(view->Fill() != before, c.replaced);
    if (c.replaced) {
      // A new fill of that kind with its defaults.
      std::unique_ptr<TkboCustomFill> fresh(kboCreateFill(c.kind));
      EXPECT_EQ(view->Fill()->Diff(fresh.get(), "Fill"), "");
    } else {
      EXPECT_EQ(view->GetColor(), clRed);
    }
    const QStringList expected =
        c.designerOpen && c.replaced ? QStringList{"UpdateInspector"} : QStringList{};
    EXPECT_EQ(designer.Calls, expected);
    // The designer ends with this pass of the loop, so the report must let go of it first.
    report->SetDesigner(nullptr);
  }
}

TEST_F(Views, SetFillTakesKindAndValues) {
  TkboGradientFill gradient;
  gradient.SetStartColor(clRed);
  gradient.SetGradientStyle(gsElliptic);
  view->SetFill(&gradient);
  ASSERT_EQ(view->GetFillType(), ftGradient);
  EXPECT_EQ(view->Fill()->Diff(&gradient, "Fill"), "");
  // The source is a local, so the view must hold a fill of its own and not this pointer.
  EXPECT_NE(view->Fill(), &gradient);

  TkboFrame frame;
  frame.SetWidth(3);
  view->SetFrame(&frame);
  EXPECT_EQ(view->Frame()->Width(), 3);
  TkboHyperlink link;
  link.SetValue("x");
  view->SetHyperlink(&link);
  EXPECT_EQ(view->Hyperlink()->Value(), "x");
}

TEST_F(Views, AFillKindFromADamagedFileKeepsTheFill) {
  view->SetColor(clRed);
  TkboCustomFill* fill = view->Fill();
  EXPECT_THROW(view->SetFillType(TkboFillType(7)), EPropertyError);
  // Still the same object: a bad kind must be refused before the old fill is given up.
  EXPECT_EQ(view->Fill(), fill);

  // Read from a file, the error is collected and the rest still loads.
  auto* full = kbo::Create<TTestFullView>(band);
  TkboXMLSerializer s(nullptr);
  // The refused kind leaves the brush in place, so back colour 255, which is clRed, still has a
  // fill to land on.
  s.XMLToObj(R"( FillType="7" Fill.BackColor="255" TagStr="t")", full);
  EXPECT_EQ(s.Errors().Count(), 1);
  EXPECT_EQ(full->GetFillType(), ftBrush);
  EXPECT_EQ(full->GetColor(), clRed);
  EXPECT_EQ(full->TagStr(), "t");
}

TEST_F(Views, TheBindingFollowsTheDataSet) {
  auto* ds = kbo::Create<TkboUserDataSet>(report);
  ds->SetName("Customers1");
  ds->SetUserName("Customers");
  // Binds by the user name Customers, not by the component name Customers1.
  view->SetDataSetName("Customers");
  view->SetDataField("Name");
  EXPECT_EQ(view->DataSet(), ds);
  EXPECT_TRUE(view->IsDataField());
  ds->SetUserName("Clients");
  // While bound, the name comes from the dataset, so a rename shows without setting it again.
  EXPECT_EQ(view->GetDataSetName(), "Clients");

  TObject::Free(ds);
  EXPECT_EQ(view->DataSet(), nullptr);
  EXPECT_FALSE(view->IsDataField());
  // With the dataset gone, the view falls back to the name it was given, Customers, and not to the
  // later Clients.
  EXPECT_EQ(view->GetDataSetName(), "Customers");

  // An unknown name binds nothing; SetDataSet takes the dataset's name.
  view->SetDataSetName("Nobody");
  EXPECT_EQ(view->DataSet(), nullptr);
  auto* other = kbo::Create<TkboUserDataSet>(report);
  other->SetUserName("Orders");
  view->SetDataSet(other);
  EXPECT_EQ(view->GetDataSetName(), "Orders");
  // Null clears the name too, unlike the freed dataset above.
  view->SetDataSet(nullptr);
  EXPECT_EQ(view->GetDataSetName(), "");
}
