// The designer's editors in the registry: every registration as a table of
// property type, class and name against the editor and its attributes; the
// registry's precedence on real properties; hidden properties in the
// inspector; and the registrations taken back at shut-down.
#include <gtest/gtest.h>

#include "designtools/propeditors/kboPropertyEditorRegistry.h"
#include "model/bases/kboRegistries.h"
#include "model/propedit/kboPropertyEditors.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

// The owner-drawn lists leave out paSortList (2): their order is the
// declaration order.
constexpr int ValueList = 1, Dialog = 4, MultiSelect = 8, ReadOnly = 32, OwnerDraw = 64;

// Packs an attribute set into one number, so that two sets compare with a single EXPECT_EQ and a
// failure prints both. Bit i stands for the enumerator of ordinal i, which is what the constants
// above rely on: a set of paValueList and paMultiSelect gives 1 + 8 = 9. Reordering the
// enumeration shifts the bits and breaks the table below.
int Bits(TkboPropertyAttributes attributes) {
  int bits = 0;
  // The loop ends at paOwnerDraw, ordinal 6 and bit 64. An enumerator declared after it would be
  // left out of the number without any failure.
  for (int i = 0; i <= int(paOwnerDraw); ++i)
    if (attributes.Contains(TkboPropertyAttribute(i))) bits |= 1 << i;
  return bits;
}

// The editor class the registry names for a property, null for none.
const kbo::ClassInfo* EditorClass(const char* type, const kbo::ClassInfo* cls, const char* name) {
  // A negative index means that no entry fits, so it has to be tested before Items is indexed with
  // it.
  const int index = kboPropertyEditors().GetPropertyEditor(QLatin1String(type), cls, QLatin1String(name));
  return index >= 0 ? kboPropertyEditors().Items(index)->EditorClass : nullptr;
}

// Gives an empty string when there is no editor class, so a missing registration can be compared
// with "" and no null is dereferenced.
QString Registered(const char* type, const kbo::ClassInfo* cls, const char* name) {
  const kbo::ClassInfo* editor = EditorClass(type, cls, name);
  return editor ? editor->Name() : QString();
}

// The lookups use only a type name, a class and a property name; no object is built and no
// property table is read. A row therefore proves what the registry answers, while the fixture test
// below proves that real properties ask with these same keys.
TEST(InspectorRegistrations, EveryRowNamesItsEditorWithItsAttributes) {
  const struct {
    const char* Type;
    // Null asks without any class, as the Glyph and NextCrossGap rows do.
    const kbo::ClassInfo* Class;
    const char* Name;
    const char* Editor;
    int Attributes;  // -1: the float editor's
  } cases[] = {
      {"Extended", &TkboMemoView::StaticClassInfo(), "Left", "TkboLocSizeXProperty", -1},
      {"Extended", &TkboMemoView::StaticClassInfo(), "Top", "TkboLocSizeYProperty", -1},
      {"Extended", &TkboMasterData::StaticClassInfo(), "Width", "TkboLocSizeXProperty", -1},
      {"Extended", &TkboMemoView::StaticClassInfo(), "Height", "TkboLocSizeYProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "PaperWidth", "TkboPaperXProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "PaperHeight", "TkboPaperYProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "LeftMargin", "TkboPaperXProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "RightMargin", "TkboPaperXProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "TopMargin", "TkboPaperYProperty", -1},
      {"Extended", &TkboReportPage::StaticClassInfo(), "BottomMargin", "TkboPaperYProperty", -1},
      {"Integer", &TkboReportPage::StaticClassInfo(), "PaperSize", "TkboPaperProperty", ValueList},
      {"TkboNotifyEvent", &TkboMemoView::StaticClassInfo(), "OnBeforePrint", "TkboEventProperty",
       ValueList | MultiSelect},
      {"Boolean", &TkboMemoView::StaticClassInfo(), "Visible", "TkboBooleanProperty",
       ValueList | MultiSelect | OwnerDraw},
      {"TkboFrame", &TkboMemoView::StaticClassInfo(), "Frame", "TkboFrameProperty",
       Dialog | MultiSelect | ReadOnly},
      {"TkboCustomFill", &TkboMemoView::StaticClassInfo(), "Fill", "TkboFillProperty",
       Dialog | MultiSelect | ReadOnly},
      {"TPicture", &TkboPictureView::StaticClassInfo(), "Picture", "TkboPictureProperty", Dialog | ReadOnly},
      {"TBitmap", nullptr, "Glyph", "TkboBitmapProperty", Dialog | ReadOnly},
      {"TkboDataSet", &TkboMasterData::StaticClassInfo(), "DataSet", "TkboDataSetProperty",
       ValueList | MultiSelect},
      {"String", &TkboMemoView::StaticClassInfo(), "DataField", "TkboDataFieldProperty",
       ValueList | MultiSelect},
      {"TStrings", &TkboReportOptions::StaticClassInfo(), "Description", "TkboStringsProperty",
       Dialog | ReadOnly},
      {"TWideStrings", &TkboMemoView::StaticClassInfo(), "Memo", "TkboMemoProperty", Dialog | ReadOnly},
      {"TBrushStyle", nullptr, "Style", "TkboBrushProperty", ValueList | MultiSelect | OwnerDraw},
      {"TkboFrameStyle", &TkboFrame::StaticClassInfo(), "Style", "TkboFrameStyleProperty",
       ValueList | MultiSelect | OwnerDraw},
      {"TkboFormat", &TkboMemoView::StaticClassInfo(), "DisplayFormat", "TkboDisplayFormatProperty",
       Dialog | MultiSelect | ReadOnly},
      {"TkboFormat", &TkboDMPMemoView::StaticClassInfo(), "DisplayFormat", "TkboDisplayFormatProperty",
       Dialog | MultiSelect | ReadOnly},
      {"String", &TkboMemoView::StaticClassInfo(), "Style", "TkboStyleProperty", ValueList | MultiSelect},
      {"Extended", &TkboMasterData::StaticClassInfo(), "ColumnWidth", "TkboLocSizeXProperty", -1},
      {"Extended", &TkboMasterData::StaticClassInfo(), "ColumnGap", "TkboLocSizeXProperty", -1},
      {"String", &TkboPrintOptions::StaticClassInfo(), "Printer", "TkboPrinterProperty", ValueList},
      {"Integer", &TkboPrintOptions::StaticClassInfo(), "PrintOnSheet", "TkboPaperProperty", ValueList},
      {"Extended", nullptr, "NextCrossGap", "TkboLocSizeXProperty", -1},
      {"Extended", &TkboMemoView::StaticClassInfo(), "AddWidth", "TkboLocSizeXProperty", -1},
      {"Extended", nullptr, "AddHeight", "TkboLocSizeYProperty", -1},
  };
  // Read from the float editor itself, so the rows marked -1 follow it when its attributes change.
  // The mark cannot clash with a real set, since Bits returns 0 to 127.
  const int floatBits = Bits(kbo::MakeOwned<TkboFloatProperty>()->GetAttributes());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Name);
    const kbo::ClassInfo* editor = EditorClass(c.Type, c.Class, c.Name);
    // The class is dereferenced on the next line, so a missing editor ends the whole test here and
    // the rows after it are not tried. The trace names the row that failed.
    ASSERT_TRUE(editor);
    // A wrong editor also stops the test, because comparing the attributes of a different class
    // would only add a misleading second failure.
    ASSERT_EQ(editor->Name(), QLatin1String(c.Editor));
    // Created with a null designer, so GetAttributes of every editor in the table has to work
    // without one. The owner frees the editor at the end of each row.
    kbo::Owned<TkboPropertyEditor> made(TkboPropertyEditor::Create(*editor, nullptr));
    EXPECT_EQ(Bits(made->GetAttributes()), c.Attributes < 0 ? floatBits : c.Attributes);
  }
  // A length of a class without a registration of its own keeps the float
  // editor; a page's width is its paper's.
  EXPECT_EQ(Registered("Extended", &TkboMemoView::StaticClassInfo(), "PaperWidth"), "");
  EXPECT_EQ(Registered("Extended", &TkboReportPage::StaticClassInfo(), "Width"), "TkboLocSizeXProperty");
}

// Goes through EditorOf, which finds the property in the object's own class and passes its real
// type on. A type name spelled differently in a registration and in the class would pass the table
// above and fail here.
TEST_F(InspectorEditorsTest, TheExactClassAndNameWinOnRealProperties) {
  const struct {
    // A plain TObject, because some rows inspect parts of an object, such as the memo's frame or
    // the report's print options. The table is filled inside the body, after SetUp has created the
    // objects.
    TObject* Object;
    const char* Prop;
    const char* Editor;
  } cases[] = {
      {Memo, "Left", "TkboLocSizeXProperty"},
      {Memo, "Height", "TkboLocSizeYProperty"},
      {Page, "PaperWidth", "TkboPaperXProperty"},
      {Page, "PaperSize", "TkboPaperProperty"},
      {Band, "ColumnGap", "TkboLocSizeXProperty"},
      {Band, "DataSet", "TkboDataSetProperty"},
      {Memo, "OnBeforePrint", "TkboEventProperty"},
      {Memo, "DataField", "TkboDataFieldProperty"},
      {Memo, "Memo", "TkboMemoProperty"},
      {Memo, "Visible", "TkboBooleanProperty"},
      {Memo->Frame(), "Style", "TkboFrameStyleProperty"},
      {Report->PrintOptions(), "PrintOnSheet", "TkboPaperProperty"},
      {Report->ReportOptions(), "Description", "TkboStringsProperty"},
      {Picture, "Picture", "TkboPictureProperty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop);
    const auto editor = EditorOf(c.Object, QLatin1String(c.Prop));
    // EditorOf returns an empty owner when the property or its editor class is missing, and the
    // next line dereferences it.
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->ClassType().Name(), QLatin1String(c.Editor));
  }
}

// Each row pairs a hidden property with a shown one of the same object. The hidden one alone
// proves little: an inspector with no rows at all would also give -1.
TEST_F(InspectorEditorsTest, HiddenPropertiesHaveNoRows) {
  const struct {
    TObject* Object;
    const char* Hidden;
    const char* Shown;
  } cases[] = {
      {Report, "ScriptText", "PrintOptions"}, {Page, "HGuides", "PaperWidth"},
      {Page, "VGuides", "Orientation"},       {Memo, "GroupIndex", "Left"},
      {Memo, "BrushStyle", "Frame"},          {Band, "DataSetName", "DataSet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Hidden);
    // RowOf searches the rows of the latest Inspect call, so this has to come before both lookups.
    Inspect({c.Object});
    EXPECT_EQ(RowOf(QLatin1String(c.Hidden)), -1);
    EXPECT_GE(RowOf(QLatin1String(c.Shown)), 0);
  }
}

// The registry is shared by the whole process, so the test must find the editors registered and
// must leave them so. The checks are EXPECT and not ASSERT for that reason: a failure in the
// middle still reaches the call that registers everything again.
TEST(InspectorRegistrations, ShutDownTakesEveryEntryBack) {
  auto& registry = kboPropertyEditors();
  // Count and event index are taken while the editors are registered; they are the reference for
  // the state after the second registration.
  const int count = registry.Count();
  const int eventEditor = registry.EventEditorIndex();
  kboUnregisterPropertyEditors();
  EXPECT_EQ(registry.EventEditorIndex(), -1);
  EXPECT_EQ(Registered("Extended", &TkboMemoView::StaticClassInfo(), "Left"), "");
  // Asks for the index itself, since Registered returns "" both for no entry and for an entry
  // whose EditorClass is null. Only -1 proves that the entry is gone.
  EXPECT_EQ(registry.GetPropertyEditor(QStringLiteral("Integer"), &TkboMemoView::StaticClassInfo(),
                                       QStringLiteral("GroupIndex")),
            -1);
  kboRegisterPropertyEditors();
  // An entry that survived the removal and was then added again would make this count larger than
  // the first one.
  EXPECT_EQ(registry.Count(), count);
  // The same index as before also means that the event editor came back at its old position in the
  // list.
  EXPECT_EQ(registry.EventEditorIndex(), eventEditor);
}

}  // namespace
