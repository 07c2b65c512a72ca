/*
 * Checks what the property inspector shows for a selection of report objects: its rows, the
 * current row, the object box and the hint labels. Most tests hand objects to Select and read the
 * result back from the fixture's inspector, finding rows by name through RowOf, which gives -1 for
 * a name that is not listed. Row numbers hold only until the selection, the tab or an expanded row
 * changes, so they are looked up again after such a step. Two tests create inspectors of their own
 * and delete them while the owning designer still lives.
 */
#include <QTabBar>
#include <algorithm>

#include "designtools/properties/kboPropertyRows.h"
#include "model/kernel/kboComponent.h"
#include "platform/kernel/kboReflection.h"
#include "tests/designtools/properties/property_window_fixture.h"
#include "tests/exception_message.h"

namespace {

// The memo is selected first so that there are rows, an edit and hint texts to clear; without it
// the test would pass even if clearing did nothing.
TEST_F(InspectorTest, AnEmptySelectionShowsNothing) {
  Select({Memo});
  Select({});
  EXPECT_EQ(Inspector->Count(), 0);
  EXPECT_EQ(Inspector->ItemIndex(), -1);
  EXPECT_FALSE(Edit()->isVisible());
  EXPECT_EQ(Inspector->ObjectsBox()->currentIndex(), -1);
  EXPECT_TRUE(Inspector->PropL()->text().isEmpty());
  EXPECT_TRUE(Inspector->DescrL()->text().isEmpty());
}

TEST_F(InspectorTest, OneMemoListsItsPropertiesSortedAndItsEventsOnTheirTab) {
  Select({Memo});
  const QStringList names = Names();
  QStringList sorted = names;
  // The sort is stable so that names differing only in case keep the order the inspector gave them
  // and cannot fail the comparison.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(names, sorted);
  for (const char* held : {"Font", "Frame"}) {
    const int at = RowOf(QLatin1String(held));
    ASSERT_GE(at, 0) << held;
    // A property that holds an object has a SubProperty, and it must appear in the sorted list
    // like the plain ones.
    EXPECT_NE(Inspector->Row(at)->Item->SubProperty(), nullptr) << held;
  }
  EXPECT_EQ(RowOf(QStringLiteral("OnBeforePrint")), -1);
  EXPECT_EQ(Inspector->ItemIndex(), 0);
  EXPECT_TRUE(Edit()->isVisible());
  EXPECT_EQ(Inspector->ObjectsBox()->currentText(), "Memo1: TkboMemoView");

  Inspector->SetActiveTab(1);
  EXPECT_GE(RowOf(QStringLiteral("OnBeforePrint")), 0);
  for (const TkboInspectorRow& row : Inspector->Rows())
    EXPECT_TRUE(kboIsEventType(row.Item->Editor()->GetPropInfo()->Type()))
        << row.Item->Editor()->GetName().toStdString();
  EXPECT_EQ(RowOf(QStringLiteral("Width")), -1);
}

// The prefix and the ending alone do not decide: TkboEventHandlerEvent has both but holds Event
// twice and is expected to be false, while TkboEvent, with nothing in between, is true.
TEST_F(InspectorTest, EventTypesAreNamedTkboAndEndInEvent) {
  struct Case {
    const char* type;
    bool event;
  } const cases[] = {{"TkboNotifyEvent", true}, {"TkboPreviewClickEvent", true},
                     {"TNotifyEvent", false},   {"TkboEventHandlerEvent", false},
                     {"TkboEvents", false},     {"TkboEvent", true},
                     {"Event", false}};
  for (const Case& c : cases) EXPECT_EQ(kboIsEventType(QLatin1String(c.type)), c.event) << c.type;
}

TEST_F(InspectorTest, ANewSelectionKeepsTheCurrentPropertyWhereItHasIt) {
  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("Left")));
  Select({Line});
  EXPECT_EQ(Current(), "Left");

  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("WordWrap")));
  Select({Band});
  EXPECT_EQ(Inspector->ItemIndex(), 0);
  // The band has no WordWrap row, so row 0 becomes current, but the wanted name is kept. That is
  // how the next memo gets back to WordWrap.
  EXPECT_EQ(Inspector->LastProp(), "WordWrap");
  Select({Memo2});
  EXPECT_EQ(Current(), "WordWrap");
}

TEST_F(InspectorTest, SeveralObjectsShareOnlyTheirMultiSelectProperties) {
  Select({Memo, Picture});
  const QStringList shared = Names();
  EXPECT_FALSE(shared.isEmpty());
  // Both objects have a name, yet the row is left out: having a property in common is not enough,
  // its editor must also carry paMultiSelect.
  EXPECT_FALSE(shared.contains(QStringLiteral("Name")));
  EXPECT_FALSE(shared.contains(QStringLiteral("WordWrap")));
  EXPECT_TRUE(shared.contains(QStringLiteral("Width")));
  for (const TkboInspectorRow& row : Inspector->Rows()) {
    EXPECT_TRUE(row.Item->Editor()->GetAttributes().Contains(paMultiSelect));
    // A count of 2 means that the row's one editor stands for both objects.
    EXPECT_EQ(row.Item->Editor()->Count(), 2) << row.Item->Editor()->GetName().toStdString();
  }
  EXPECT_EQ(Inspector->ObjectsBox()->currentIndex(), -1);
  // The events both have, and only those.
  Inspector->SetActiveTab(1);
  EXPECT_GE(RowOf(QStringLiteral("OnBeforePrint")), 0);
}

TEST_F(InspectorTest, TheObjectBoxListsSortedEntriesAndSelectsThePickedObject) {
  QComboBox& box = *Inspector->ObjectsBox();
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  EXPECT_TRUE(entries.contains(QStringLiteral("Memo2: TkboMemoView")));
  EXPECT_LT(entries.indexOf(QStringLiteral("Line1: TkboLineView")),
            entries.indexOf(QStringLiteral("Memo1: TkboMemoView")));
  int changes = 0;
  Inspector->OnSelectionChanged = [&](TObject*) { ++changes; };
  Select({Memo});
  EXPECT_EQ(changes, 0);  // the designer's own selection
  const int picked = int(entries.indexOf(QStringLiteral("Memo2: TkboMemoView")));
  box.setCurrentIndex(picked);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sets the index and then emits the signal itself.
  emit box.activated(picked);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Designer.SelectedObjects(), QList<TkboComponent*>{Memo2});
  EXPECT_EQ(Inspector->Row(RowOf(QStringLiteral("Name")))->Item->Editor()->GetComponent(), Memo2);
}

TEST_F(InspectorTest, APreparedPageKeepsThePropertiesTab) {
  TTestDesigner preview(nullptr, Designer.Report(), true);
  TkboObjectInspector* inspector = TkboObjectInspector::Create(&preview);
  inspector->SetSelectedObjects({Memo});
  const int rows = inspector->Count();
  inspector->SetActiveTab(1);
  // The request for the events tab is refused without an error: tab 0 stays active and its rows
  // stay as they were.
  EXPECT_EQ(inspector->ActiveTab(), 0);
  EXPECT_EQ(inspector->Count(), rows);
  delete inspector;
}

TEST_F(InspectorTest, OnlyTheDesignerOwnsAnInspector) {
  QWidget stranger;
  EXPECT_EQ(MessageOf<Exception>([&] { TkboObjectInspector::Create(&stranger); }),
            "The Owner of the object inspector should be TkboCustomDesigner");
  // The refused call must not leave a half-made inspector behind as a child of the widget.
  EXPECT_TRUE(stranger.findChildren<TkboObjectInspector*>().isEmpty());
  // The designer finds it through its tool factories.
  ASSERT_NE(kboToolFactories().Inspector, nullptr);
  TkboCustomInspector* made = kboToolFactories().Inspector(&Designer);
  EXPECT_NE(dynamic_cast<TkboObjectInspector*>(made), nullptr);
  EXPECT_EQ(made->parentWidget(), &Designer);
  delete made;
}

TEST_F(InspectorTest, TheHintNamesTheRowAndExplainsIt) {
  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("Name")));
  EXPECT_EQ(Inspector->PropL()->text(), "Name");
  EXPECT_EQ(Inspector->DescrL()->text(), "The name of the object");
  Select({Memo, Memo2});
  Inspector->SetActiveTab(0);
  const int fontRow = RowOf(QStringLiteral("Font"));
  // Sub-rows are in the row list only while their parent is expanded, so Charset can be looked up
  // only after this call.
  Inspector->ToggleExpanded(fontRow);
  // A sub-row explains its property too.
  const int charset = RowOf(QStringLiteral("Charset"));
  ASSERT_GT(charset, fontRow);
  EXPECT_EQ(Inspector->Row(charset)->Level, 1);
  Inspector->SetItemIndex(charset);
  EXPECT_EQ(Inspector->DescrL()->text(), "The character set of the font");
}

// Every row the inspector shows for a report object, sub-rows included,
// explains its property in the hint panel: no row shows its bare key.
TEST_F(InspectorTest, EveryRowOfEveryReportObjectHasAHint) {
  QStringList missing;
  // Going through the registry covers a newly registered component class without a change here.
  // Abstract classes are skipped because no object can be made of them.
  for (const kbo::ClassInfo* cls : kbo::RegisteredClasses()) {
    if (cls->IsAbstract() || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) continue;
    kbo::Owned<TObject> obj(cls->Create(nullptr));
    Select({obj.get()});
    for (int tab : {0, 1}) {
      // Count is read again on each pass, so rows inserted by an expansion are visited in their
      // turn and opened as well.
      Inspector->SetActiveTab(tab);
      // Every row opened, sub-rows of sub-rows too.
      for (int i = 0; i < Inspector->Count(); ++i)
        if (Inspector->Row(i)->Item->SubProperty() && !Inspector->Row(i)->Item->Expanded)
          Inspector->ToggleExpanded(i);
      for (int i = 0; i < Inspector->Count(); ++i) {
        Inspector->SetItemIndex(i);
        const QString name = Inspector->PropL()->text();
        // A property without a hint text shows its key, for example propWidth for Width. Names are
        // collected once each so that a failure lists them all together.
        if (Inspector->DescrL()->text() == QStringLiteral("prop") + name && !missing.contains(name))
          missing << name;
      }
    }
    // The object is freed at the end of this pass, so the inspector has to let go of it first.
    Select({});
  }
  missing.sort();
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

}  // namespace
