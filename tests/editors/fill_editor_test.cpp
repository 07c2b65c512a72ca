/*
 * Exercises the fill dialog, first by driving the form directly and then through the opener that
 * the designer calls. SetFill picks the page that fits the kind of fill and loads its controls,
 * while GetFill builds its answer from whichever page is shown, so switching pages changes the
 * kind of the result. The opener copies that answer to the object only when the dialog ends with
 * OK. In the opener test a handler stands in for the user: it edits the form and returns the modal
 * result.
 */
#include <gtest/gtest.h>

#include "editors/common/kboNumberField.h"
#include "editors/fill/kboEditFill.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

TEST(FillEditorTest, EachKindOpensItsPageAndTheShownPageGivesTheResult) {
  TkboBrushFill brush;
  TkboGradientFill gradient;
  gradient.SetGradientStyle(gsElliptic);
  TkboGlassFill glass;
  glass.SetBlend(0.25);
  const struct {
    TkboCustomFill* Fill;
    const char* Page;
  } cases[] = {{&brush, "BrushTS"}, {&gradient, "GradientTS"}, {&glass, "GlassTS"}};
  for (const auto& c : cases) {
    TkboFillEditorForm form;
    form.SetFill(c.Fill);
    EXPECT_EQ(form.PageControl->currentWidget()->objectName(), QLatin1String(c.Page));
    // Compares the class, not the object: the result must have the kind of the fill that was put
    // in.
    EXPECT_EQ(&form.GetFill()->ClassType(), &c.Fill->ClassType());
  }
  TkboFillEditorForm form;
  form.SetFill(&gradient);
  EXPECT_EQ(form.GradientStyleCB->currentIndex(), int(gsElliptic));
  form.SetFill(&glass);
  EXPECT_EQ(form.GlassBlendE->text(), QStringLiteral("0.25"));
  // No brush was ever given to this form. Turning to the brush page is enough to make the result a
  // brush, although the last fill set was glass.
  form.PageControl->setCurrentWidget(form.BrushTS);
  EXPECT_NE(kbo::As<TkboBrushFill>(form.GetFill()), nullptr);
}

TEST(FillEditorTest, ListIndexesAreTheOrdinalsOfTheirValues) {
  TkboFillEditorForm form;
  EXPECT_EQ(form.BrushStyleCB->count(), 8);
  // Indexes run from 0 to 7 for the eight styles. They are cast straight to and from the enum, so
  // reordering the list would change which style is stored.
  EXPECT_EQ(form.BrushStyleCB->itemText(7), QStringLiteral("Diagonal cross"));
  form.BrushStyleCB->setCurrentIndex(int(bsCross));
  form.GlassOrientationCB->setCurrentIndex(int(foHorizontalMirror));
  form.GlassHatchCB->setChecked(true);
  // No SetFill has been called, so this also shows that a new form opens on the brush page.
  EXPECT_EQ(kbo::As<TkboBrushFill>(form.GetFill())->Style(), bsCross);
  form.PageControl->setCurrentWidget(form.GlassTS);
  auto* glass = kbo::As<TkboGlassFill>(form.GetFill());
  EXPECT_EQ(glass->Orientation(), foHorizontalMirror);
  EXPECT_TRUE(glass->Hatch());
}

TEST(FillEditorTest, ASimpleFillOffersBrushesOnly) {
  TkboFillEditorForm form;
  form.SetIsSimpleFill(true);
  EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.BrushTS)));
  EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.GradientTS)));
  EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.GlassTS)));
  TkboGradientFill gradient;
  // In simple mode a gradient cannot bring up its own page, which is hidden; the brush page stays
  // current.
  form.SetFill(&gradient);
  EXPECT_EQ(form.PageControl->currentWidget(), form.BrushTS);
}

// The blend must be a number from 0 to 1; a bad one marks the field, keeps
// the fill, and keeps the dialog open on OK while the glass page is shown.
TEST(FillEditorTest, TheBlendIsCheckedAndBlocksOkOnlyOnItsPage) {
  const struct {
    // Both a comma and a point work as the decimal sign: "0,25" gives 0.25. The ends 0 and 1 are
    // allowed, and -1 can mark refusal because it lies outside that range.
    const char* Text;
    double Blend;  // -1: refused
  } cases[] = {{"0,25", 0.25}, {"1", 1}, {"0", 0}, {"abc", -1}, {"-0.5", -1}, {"2", -1}, {"1e300", -1}};
  for (const auto& c : cases) {
    TkboFillEditorForm form;
    TkboGlassFill glass;
    form.SetFill(&glass);
    form.show();
    form.GlassBlendE->setText(QLatin1String(c.Text));
    form.done(mrOk);
    auto* result = kbo::As<TkboGlassFill>(form.GetFill());
    // A new glass fill has a blend of 0.5, so that value after "abc" or "2" means the bad text
    // never reached the result.
    EXPECT_EQ(result->Blend(), c.Blend < 0 ? 0.5 : c.Blend) << c.Text;
    EXPECT_EQ(form.isVisible(), c.Blend < 0) << c.Text;
    EXPECT_EQ(kboNumberFieldMarked(*form.GlassBlendE), c.Blend < 0) << c.Text;
    if (c.Blend >= 0) continue;
    // Only the refused texts get this far, with the dialog still open. With the brush page shown,
    // the same bad blend no longer matters and OK closes the dialog.
    form.PageControl->setCurrentWidget(form.BrushTS);
    form.done(mrOk);
    EXPECT_FALSE(form.isVisible()) << c.Text;
  }
}

// Through the designer's opener: OK writes the shown page's fill, kind
// included, and drops what was typed on the other pages; Cancel writes
// nothing; a shape gets only the brush page.
TEST(FillEditorTest, TheOpenerWritesTheObjectsFillOnOkOnly) {
  TestDesigner designer;
  TestDialogService dialogs;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->SetFillType(ftGradient);
  dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboFillEditorForm&>(dialog);
    EXPECT_EQ(form.PageControl->currentWidget(), form.GradientTS);
    form.GradientStyleCB->setCurrentIndex(int(gsRectangle));
    return int(mrCancel);
  };
  EXPECT_FALSE(kboOpenFillEditor(designer, memo.get()));
  // gsHorizontal is the style the memo had after SetFillType, so the gsRectangle chosen in the
  // dialog was dropped.
  EXPECT_EQ(kbo::As<TkboGradientFill>(memo->Fill())->GradientStyle(), gsHorizontal);

  dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboFillEditorForm&>(dialog);
    form.GradientStyleCB->setCurrentIndex(int(gsRectangle));
    // The order counts: the gradient style is edited first, then the page is left. The result is
    // taken from the brush page, and the gradient edit is lost with its page.
    form.PageControl->setCurrentWidget(form.BrushTS);
    form.BrushStyleCB->setCurrentIndex(int(bsCross));
    return int(mrOk);
  };
  EXPECT_TRUE(kboOpenFillEditor(designer, memo.get()));
  // The fill is read from the memo again because OK changed its kind from gradient to brush; a
  // pointer fetched before the call must not be relied on.
  auto* brush = kbo::As<TkboBrushFill>(memo->Fill());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->Style(), bsCross);

  auto shape = kbo::MakeOwned<TkboShapeView>(nullptr);
  // Starts as false, so the check below also fails if the opener never shows the dialog.
  bool simple = false;
  dialogs.OnShowModal = [&simple](QDialog& dialog) {
    auto& form = dynamic_cast<TkboFillEditorForm&>(dialog);
    simple = !form.PageControl->isTabVisible(form.PageControl->indexOf(form.GlassTS));
    return int(mrCancel);
  };
  kboOpenFillEditor(designer, shape.get());
  EXPECT_TRUE(simple);
  // A fill is itself an object but has no fill to edit, so the opener must return false for it.
  TkboBrushFill notAnObjectWithAFill;
  EXPECT_FALSE(kboOpenFillEditor(designer, &notAnObjectWithAFill));
}

}  // namespace
