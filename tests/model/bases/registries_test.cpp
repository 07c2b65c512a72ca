/*
 * Checks the process-wide registries of objects, component editors, property editors, export
 * filters and wizards with small classes made for the purpose. The Registries fixture notes how
 * many entries each registry holds before a test, the tests address their own entries by offset
 * from those counts, and TearDown removes whatever lies beyond them. This relies on new entries
 * being appended at the end. ComponentEditors builds on the same fixture and adds a report in
 * which objects can be created.
 */
#include <gtest/gtest.h>

#include "model/bases/kboCustomExportFilter.h"
#include "model/bases/kboCustomWizard.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyEditors.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/test_doubles.h"

namespace {
// Gives a class an empty Draw, since these classes are there to be registered and created, not
// painted.
#define DRAWS_NOTHING \
  void Draw(TCanvas*, double, double, double, double) override {}

// The five classes from here to TRegMemo have different bases, because an object's category
// follows from its base when none is given: ctData for the dataset and the database, ctDialog for
// the dialog control and the dialog component, ctReport for the memo.
class TRegDataSet : public TkboDataSet {
  KBO_CLASS(TRegDataSet, TkboDataSet)
 public:
  using TkboDataSet::TkboDataSet;
  DRAWS_NOTHING
};
class TRegDatabase : public TkboCustomDatabase {
  KBO_CLASS(TRegDatabase, TkboCustomDatabase)
 public:
  using TkboCustomDatabase::TkboCustomDatabase;
  DRAWS_NOTHING
};
class TRegDialogControl : public TkboDialogControl {
  KBO_CLASS(TRegDialogControl, TkboDialogControl)
 public:
  using TkboDialogControl::TkboDialogControl;
  DRAWS_NOTHING
};
class TRegDialogComponent : public TkboDialogComponent {
  KBO_CLASS(TRegDialogComponent, TkboDialogComponent)
 public:
  using TkboDialogComponent::TkboDialogComponent;
  DRAWS_NOTHING
};
class TRegMemo : public TkboCustomMemoView {
  KBO_CLASS(TRegMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  DRAWS_NOTHING
};
// One step below TRegMemo, for the rules that reach descendants. It inherits the empty Draw.
class TRegDerivedMemo : public TRegMemo {
  KBO_CLASS(TRegDerivedMemo, TRegMemo)
 public:
  using TRegMemo::TRegMemo;
};
class TRegShape : public TkboView {
  KBO_CLASS(TRegShape, TkboView)
 public:
  using TkboView::TkboView;
  DRAWS_NOTHING
};

// The component editors add no behaviour. They differ only in class, which is how a test sees
// which registration was chosen, and two of them are registered for the same view class.
class TRegViewEditor : public TkboComponentEditor {
  KBO_CLASS(TRegViewEditor, TkboComponentEditor)
};
class TRegViewEditor2 : public TkboComponentEditor {
  KBO_CLASS(TRegViewEditor2, TkboComponentEditor)
};
class TRegMemoEditor : public TkboComponentEditor {
  KBO_CLASS(TRegMemoEditor, TkboComponentEditor)
};

// This editor has a class of its own because TearDown unregisters it by class, and that must not
// touch other entries.
class TRegEventEditor : public TkboPropertyEditor {
  KBO_CLASS(TRegEventEditor, TkboPropertyEditor)
};
class TRegEditorA : public TkboPropertyEditor {
  KBO_CLASS(TRegEditorA, TkboPropertyEditor)
};
class TRegEditorB : public TkboPropertyEditor {
  KBO_CLASS(TRegEditorB, TkboPropertyEditor)
};

class TRegFilter : public TkboCustomExportFilter {
  KBO_CLASS(TRegFilter, TkboCustomExportFilter)
 public:
  using TkboCustomExportFilter::TkboCustomExportFilter;
  void ExportObject(TkboComponent*) override {}
};

// Also used as a class that is not an export filter, to see it refused where a filter class is
// required.
class TRegWizard : public TkboCustomWizard {
  KBO_CLASS(TRegWizard, TkboCustomWizard)
 public:
  using TkboCustomWizard::TkboCustomWizard;
  bool Execute() override { return true; }
};
#undef DRAWS_NOTHING
}  // namespace

KBO_CLASS_INFO(TRegDataSet, c) {}
KBO_CLASS_INFO(TRegDatabase, c) {}
KBO_CLASS_INFO(TRegDialogControl, c) {}
KBO_CLASS_INFO(TRegDialogComponent, c) {}
KBO_CLASS_INFO(TRegMemo, c) {}
KBO_CLASS_INFO(TRegDerivedMemo, c) {}
KBO_CLASS_INFO(TRegShape, c) {}
KBO_CLASS_INFO(TRegViewEditor, c) {}
KBO_CLASS_INFO(TRegViewEditor2, c) {}
KBO_CLASS_INFO(TRegMemoEditor, c) {}
KBO_CLASS_INFO(TRegEventEditor, c) {}
KBO_CLASS_INFO(TRegEditorA, c) {}
KBO_CLASS_INFO(TRegEditorB, c) {}
KBO_CLASS_INFO(TRegFilter, c) {}
KBO_CLASS_INFO(TRegWizard, c) {}

namespace {

// Every registry is process-wide: each test leaves them as it found them.
class Registries : public ::testing::Test {
 protected:
  // The counts double as the index of the first entry a test adds, which is why they are taken
  // before anything is registered.
  void SetUp() override {
    objects = kboObjects().Count();
    componentEditors = kboComponentEditors().Count();
    propertyEditors = kboPropertyEditors().Count();
    eventEditor = kboPropertyEditors().EventEditorIndex();
    filters = kboExportFilters().Count();
    wizards = kboWizards().Count();
  }
  void TearDown() override {
    // Objects need more than a trim: their class can also be looked up by name and has to be
    // withdrawn, or a later test would find it with GetClass. Category buttons have no class,
    // hence the null check.
    while (kboObjects().Count() > objects) {
      if (TkboClassRef cls = kboObjects().Items(objects)->ClassRef) kbo::UnRegisterClass(*cls);
      kboObjects().Delete(objects);
    }
    TrimTo(kboComponentEditors(), componentEditors);
    // Done by class and before the trim, because Unregister also sets the event editor's index
    // back, and that is checked at the end.
    kboPropertyEditors().Unregister(TRegEventEditor::StaticClassInfo());
    TrimTo(kboPropertyEditors(), propertyEditors);
    TrimTo(kboExportFilters(), filters);
    TrimTo(kboWizards(), wizards);
    EXPECT_EQ(kboPropertyEditors().EventEditorIndex(), eventEditor);
  }
  // Deletes at the same index each time while the later entries move down, so the first count
  // entries stay where they are.
  static void TrimTo(TCollection& c, int count) {
    while (c.Count() > count) c.Delete(count);
  }
  // The items this test added.
  TkboObjectItem* NewObject(int i) { return kboObjects().Items(objects + i); }
  int NewObjects() const { return kboObjects().Count() - objects; }
  // Turns the number of a registration made by the test, from 0, into an index of the whole
  // registry. Given the number of entries added, it is also the expected total.
  int NewPropertyEditor(int i) const { return propertyEditors + i; }

  int objects = 0, componentEditors = 0, propertyEditors = 0, eventEditor = -1, filters = 0, wizards = 0;
};

// An entry is identified by its class and flags. The second call repeats flags 1 with another hint
// and image and is ignored, so the first hint stays, while flags 2 makes a second entry.
TEST_F(Registries, ObjectOfOneClassIsListedOncePerFlags) {
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "hint", "", 1, 5);
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "other", "", 1, 6);
  EXPECT_EQ(NewObjects(), 1);
  EXPECT_EQ(NewObject(0)->ButtonHint, "hint");
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "", "", 2);
  EXPECT_EQ(NewObjects(), 2);
  // With two entries for the class, the earlier one is returned.
  EXPECT_EQ(kboObjects().ItemOfClass(TRegShape::StaticClassInfo()), NewObject(0));
}

TEST_F(Registries, ObjectClassesAreLoadableByNameUntilUnregistered) {
  // Fails if an earlier test left the class registered by name.
  ASSERT_EQ(kbo::GetClass("TRegShape"), nullptr);
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "", "", 0);
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "", "", 3);
  EXPECT_EQ(kbo::GetClass("TRegShape"), &TRegShape::StaticClassInfo());
  // One call removes both entries of the class, the one with flags 0 and the one with flags 3, and
  // the name with them.
  kboObjects().Unregister(&TRegShape::StaticClassInfo());
  EXPECT_EQ(NewObjects(), 0);
  EXPECT_EQ(kbo::GetClass("TRegShape"), nullptr);
}

TEST_F(Registries, ObjectCategoryIsDerivedOnlyWhenNoneIsGiven) {
  struct Case {
    const kbo::ClassInfo& Class;
    TkboObjectCategories Given, Expected;
  };
  const Case cases[] = {
      {TRegDataSet::StaticClassInfo(), {}, {ctData}},
      {TRegDatabase::StaticClassInfo(), {}, {ctData}},
      {TRegDialogControl::StaticClassInfo(), {}, {ctDialog}},
      {TRegDialogComponent::StaticClassInfo(), {}, {ctDialog}},
      {TRegMemo::StaticClassInfo(), {}, {ctReport}},
      {TRegShape::StaticClassInfo(), {ctDMP}, {ctDMP}},
      {TRegDataSet::StaticClassInfo(), {ctReport, ctDialog}, {ctReport, ctDialog}},
  };
  for (const Case& c : cases) {
    // The number of new objects serves as the flags, so they run from 0 to 6. TRegDataSet comes
    // twice, and with equal flags its second registration would be ignored.
    kboObjects().RegisterObject(&c.Class, nullptr, "", "", NewObjects(), -1, c.Given);
    EXPECT_EQ(NewObject(NewObjects() - 1)->Category, c.Expected) << c.Class.Name().toStdString();
  }
}

TEST_F(Registries, CategoryButtonsAreNeverDuplicatesAndGoTogether) {
  kboObjects().RegisterCategory("Draw", nullptr, "obCatDraw", 1);
  kboObjects().RegisterCategory("Draw", nullptr, "obCatDraw", 1);
  kboObjects().RegisterObject(&TRegShape::StaticClassInfo(), nullptr, "", "Draw");
  // The object and both category buttons: equal categories are not merged, unlike objects with
  // equal flags.
  ASSERT_EQ(NewObjects(), 3);
  EXPECT_EQ(NewObject(0)->ClassRef, nullptr);
  EXPECT_TRUE(NewObject(0)->Category.Empty());
  // Every category button goes, those of the start-up too; these come back
  // at their places for the other tests.
  struct Button {
    int Index;
    QString Name, Hint;
    int ImageIndex;
  };
  std::vector<Button> startUp;
  for (int i = 0; i < objects; ++i)
    if (const TkboObjectItem* item = kboObjects().Items(i); !item->ClassRef)
      startUp.push_back({i, item->CategoryName, item->ButtonHint, item->ImageIndex});
  // A category button is an entry with no class, so null selects them all and leaves the objects.
  kboObjects().Unregister(nullptr);
  for (int i = 0; i < kboObjects().Count(); ++i) EXPECT_NE(kboObjects().Items(i)->ClassRef, nullptr) << i;
  // The buttons were collected in rising index order and go back in that order. Each Insert thus
  // finds everything before it in place, and the button lands at its old index.
  for (const Button& b : startUp) {
    auto* item = static_cast<TkboObjectItem*>(kboObjects().Insert(b.Index));
    item->CategoryName = b.Name;
    item->ButtonHint = b.Hint;
    item->ImageIndex = b.ImageIndex;
  }
  // Holds only once the start-up buttons are back, since NewObjects subtracts the count taken in
  // SetUp. TearDown depends on that count as well.
  ASSERT_EQ(NewObjects(), 1);
  EXPECT_EQ(NewObject(0)->ClassRef, &TRegShape::StaticClassInfo());
}

class ComponentEditors : public Registries {
 protected:
  void SetUp() override {
    Registries::SetUp();
    report = kbo::Create<TkboReport>(nullptr);
  }
  // The report goes first, before the base fixture takes its objects' editors out of the registry.
  void TearDown() override {
    TObject::Free(report);
    Registries::TearDown();
  }
  // The class of the editor that an object of the class gets; null for none.
  const kbo::ClassInfo* EditorOf(const kbo::ClassInfo& cls) {
    // The class is known only at run time, so the object is made through its class info. The cast
    // requires that cls is a component class.
    auto* obj = static_cast<TkboComponent*>(cls.Create(report));
    TkboComponentEditor* editor = kboComponentEditors().GetComponentEditor(obj, nullptr, nullptr);
    // Read before the editor is freed. The class info is static, so the pointer stays good after
    // that.
    const kbo::ClassInfo* result = editor ? &editor->ClassType() : nullptr;
    if (editor) {
      EXPECT_EQ(editor->Component(), obj);
    }
    // The editor refers to the object, so it is freed first.
    TObject::Free(editor);
    TObject::Free(obj);
    return result;
  }
  TkboReport* report = nullptr;
};

TEST_F(ComponentEditors, ExactClassFirstElseTheLatestAncestor) {
  EXPECT_EQ(EditorOf(TRegMemo::StaticClassInfo()), nullptr);
  kboComponentEditors().Register(TRegMemo::StaticClassInfo(), TRegMemoEditor::StaticClassInfo());
  kboComponentEditors().Register(TkboView::StaticClassInfo(), TRegViewEditor::StaticClassInfo());
  // TRegMemo has an entry of its own, which wins although the one for its ancestor TkboView came
  // later.
  EXPECT_EQ(EditorOf(TRegMemo::StaticClassInfo()), &TRegMemoEditor::StaticClassInfo());
  EXPECT_EQ(EditorOf(TRegShape::StaticClassInfo()), &TRegViewEditor::StaticClassInfo());
  // Among ancestors the latest registration wins, even over a closer one.
  EXPECT_EQ(EditorOf(TRegDerivedMemo::StaticClassInfo()), &TRegViewEditor::StaticClassInfo());

  // A second editor for the same class takes over from the first, but does not replace the entry:
  // the exact match for TRegMemo is untouched.
  kboComponentEditors().Register(TkboView::StaticClassInfo(), TRegViewEditor2::StaticClassInfo());
  EXPECT_EQ(EditorOf(TRegShape::StaticClassInfo()), &TRegViewEditor2::StaticClassInfo());
  EXPECT_EQ(EditorOf(TRegMemo::StaticClassInfo()), &TRegMemoEditor::StaticClassInfo());

  // The argument is the editor's class, not the component's. The earlier entry for TkboView is
  // still there and serves again.
  kboComponentEditors().Unregister(TRegViewEditor2::StaticClassInfo());
  EXPECT_EQ(EditorOf(TRegShape::StaticClassInfo()), &TRegViewEditor::StaticClassInfo());
}

// The type name must begin with Tkbo and end with Event in any case of letters. TkboEventThing and
// TkboEvents have the wrong end, TNotifyEvent the wrong start, and TkboEventEvent is refused
// although both its ends fit.
TEST_F(Registries, PropertyEditorsServeEventTypesByTheirName) {
  const char* types[] = {"TkboNotifyEvent", "tkbopreviewclickevent", "TkboEventThing",
                         "TkboEventEvent",  "TNotifyEvent",          "TkboEvents"};
  const bool isEvent[] = {true, true, false, false, false, false};
  // With no event editor registered, even the names that qualify find nothing, which is reported
  // as -1.
  for (const char* type : types)
    EXPECT_EQ(kboPropertyEditors().GetPropertyEditor(type, static_cast<TObject*>(nullptr), "OnX"), -1)
        << type;
  kboPropertyEditors().RegisterEventEditor(TRegEventEditor::StaticClassInfo());
  const int index = kboPropertyEditors().EventEditorIndex();
  EXPECT_EQ(index, NewPropertyEditor(0));
  for (size_t i = 0; i < std::size(types); ++i)
    EXPECT_EQ(
        kboPropertyEditors().GetPropertyEditor(types[i], static_cast<TObject*>(nullptr), "OnX") == index,
        isEvent[i])
        << types[i];
}

// The entries get the numbers 0 and 1 for the type alone, 2 and 3 for the type with a name, and 4
// for the class with a name. Types and names are compared without regard to case.
TEST_F(Registries, PropertyEditorsAreFoundFromTheLastRegistrationBack) {
  auto& reg = kboPropertyEditors();
  TRegMemo memo(nullptr);
  TRegShape shape(nullptr);
  reg.Register("TkboTestType", nullptr, "", &TRegEditorA::StaticClassInfo());
  reg.Register("TkboTestType", nullptr, "", &TRegEditorB::StaticClassInfo());
  // Among editors for a type alone the earliest is used.
  EXPECT_EQ(reg.GetPropertyEditor("TkboTestType", &memo, "Any"), NewPropertyEditor(0));
  // A type with a name beats the type alone, and a later one an earlier one.
  reg.Register("TkboTestType", nullptr, "Special", &TRegEditorA::StaticClassInfo());
  reg.Register("tkbotesttype", nullptr, "SPECIAL", &TRegEditorB::StaticClassInfo());
  EXPECT_EQ(reg.GetPropertyEditor("TkboTestType", &memo, "special"), NewPropertyEditor(3));
  // A class with a name applies to the class and its descendants, whatever the type.
  reg.Register("", &TkboCustomMemoView::StaticClassInfo(), "Any", &TRegEditorA::StaticClassInfo());
  EXPECT_EQ(reg.GetPropertyEditor("Integer", &memo, "any"), NewPropertyEditor(4));
  // A shape is no memo, so entry 4 does not apply to it and the search falls back to the first
  // entry for the type alone.
  EXPECT_EQ(reg.GetPropertyEditor("TkboTestType", &shape, "Any"), NewPropertyEditor(0));
  EXPECT_EQ(reg.GetPropertyEditor("Integer", &shape, "Any"), -1);
}

TEST_F(Registries, BaseEditorsAreRegisteredAtStartUp) {
  // OnFont selects the object asked about. The same type and name can lead to different editors: a
  // String called Name has one on a font and another on a component. A null Editor means that none
  // is expected.
  struct Case {
    const char* Type;
    bool OnFont;
    const char* Name;
    const kbo::ClassInfo* Editor;
  };
  const Case cases[] = {
      {"String", false, "Name", &TkboNameProperty::StaticClassInfo()},
      {"String", true, "Name", &TkboFontNameProperty::StaticClassInfo()},
      {"Integer", true, "Charset", &TkboFontCharsetProperty::StaticClassInfo()},
      {"Integer", false, "Charset", nullptr},
      {"TColor", false, "Color", &TkboColorProperty::StaticClassInfo()},
      {"TFont", false, "Font", &TkboFontProperty::StaticClassInfo()},
      {"TModalResult", false, "ModalResult", &TkboModalResultProperty::StaticClassInfo()},
      {"TShortCut", false, "ShortCut", &TkboShortCutProperty::StaticClassInfo()},
      {"TCursor", false, "Cursor", &TkboCursorProperty::StaticClassInfo()},
      {"TDateTime", false, "Stamp", &TkboDateTimeProperty::StaticClassInfo()},
      {"TDate", false, "Day", &TkboDateProperty::StaticClassInfo()},
      {"TTime", false, "Hour", &TkboTimeProperty::StaticClassInfo()},
      {"String", false, "Caption", nullptr},
  };
  TFont font;
  TRegShape shape(nullptr);
  for (const Case& c : cases) {
    const int i = kboPropertyEditors().GetPropertyEditor(
        c.Type, c.OnFont ? static_cast<TObject*>(&font) : &shape, c.Name);
    // Items may be asked only for an index that was found. The null used otherwise would also
    // match a hidden entry, so this check does not tell the two apart.
    EXPECT_EQ(i < 0 ? nullptr : kboPropertyEditors().Items(i)->EditorClass, c.Editor)
        << c.Type << " " << c.Name;
  }
  kbo::Owned<TkboPropertyEditor> editor(
      TkboPropertyEditor::Create(TkboNameProperty::StaticClassInfo(), nullptr));
  EXPECT_FALSE(editor->GetAttributes().Contains(paMultiSelect));
}

TEST_F(Registries, HiddenPropertiesForAClassAndItsDescendants) {
  // The empty piece between the two semicolons makes an entry, but nothing follows from the last
  // semicolon, so three entries are added.
  kboHideProperties(TRegMemo::StaticClassInfo(), "A;;B;");
  ASSERT_EQ(kboPropertyEditors().Count(), NewPropertyEditor(3));
  TRegDerivedMemo derived(nullptr);
  TRegShape shape(nullptr);
  for (const char* name : {"A", "b", ""}) {
    const int i = kboPropertyEditors().GetPropertyEditor("Integer", &derived, name);
    // A hidden property is found, with an entry whose editor class is null. That sets it apart
    // from a property without an entry, for which the index is -1.
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(kboPropertyEditors().Items(i)->EditorClass, nullptr) << name;
  }
  EXPECT_EQ(kboPropertyEditors().GetPropertyEditor("Integer", &shape, "A"), -1);
  // Hiding beats a type's editor.
  EXPECT_EQ(kboPropertyEditors()
                .Items(kboPropertyEditors().GetPropertyEditor("TColor", &derived, "A"))
                ->EditorClass,
            nullptr);
}

// Showing takes back only the hidden entries of that class and name; the
// event editor's index follows its item.
TEST_F(Registries, ShownPropertiesLeaveTheOtherEntries) {
  auto& reg = kboPropertyEditors();
  kboHideProperties(TRegMemo::StaticClassInfo(), "A;B");
  reg.Register("", &TRegMemo::StaticClassInfo(), "A", &TRegEditorA::StaticClassInfo());
  kboHideProperties(TRegShape::StaticClassInfo(), "A");
  reg.RegisterEventEditor(TRegEventEditor::StaticClassInfo());
  // Before this call the new entries are hidden A and B for TRegMemo at 0 and 1, an editor for A
  // at 2, hidden A for TRegShape at 3 and the event editor at 4. Removing the first two leaves
  // three and moves the event editor to 2.
  kboShowProperties(TRegMemo::StaticClassInfo(), "a;B");
  EXPECT_EQ(reg.Count(), NewPropertyEditor(3));
  EXPECT_EQ(reg.EventEditorIndex(), NewPropertyEditor(2));
  TRegMemo memo(nullptr);
  TRegShape shape(nullptr);
  EXPECT_EQ(reg.GetPropertyEditor("Integer", &memo, "B"), -1);
  EXPECT_EQ(reg.Items(reg.GetPropertyEditor("Integer", &memo, "A"))->EditorClass,
            &TRegEditorA::StaticClassInfo());
  EXPECT_EQ(reg.Items(reg.GetPropertyEditor("Integer", &shape, "A"))->EditorClass, nullptr);
}

TEST_F(Registries, UnregisteringAnEditorKeepsTheEventEditorIndexOnItsItem) {
  auto& reg = kboPropertyEditors();
  reg.Register("TkboTestType", nullptr, "", &TRegEditorA::StaticClassInfo());
  reg.RegisterEventEditor(TRegEventEditor::StaticClassInfo());
  // The removed entry stands before the event editor, which moves down by one. An index left
  // unchanged would point past it.
  reg.Unregister(TRegEditorA::StaticClassInfo());
  EXPECT_EQ(reg.Items(reg.EventEditorIndex())->EditorClass, &TRegEventEditor::StaticClassInfo());
  reg.Unregister(TRegEventEditor::StaticClassInfo());
  EXPECT_EQ(reg.EventEditorIndex(), eventEditor);
}

TEST_F(Registries, ExportFiltersListThemselvesUnlessMadeWithoutRegistration) {
  auto* filter = kbo::Create<TRegFilter>(nullptr);
  EXPECT_TRUE(filter->ShowDialog());
  EXPECT_TRUE(filter->UseFileCache());
  // Creating the filter has put it on the list, with no call to Register.
  ASSERT_EQ(kboExportFilters().Count(), filters + 1);
  EXPECT_EQ(kboExportFilters().Items(filters)->Filter.get(), filter);
  // Neither a filter already listed nor null adds an entry.
  kboExportFilters().Register(filter);
  kboExportFilters().Register(nullptr);
  EXPECT_EQ(kboExportFilters().Count(), filters + 1);
  // Unregistering drops the entry, not the filter.
  kboExportFilters().Unregister(filter);
  EXPECT_EQ(kboExportFilters().Count(), filters);
  kboExportFilters().Register(filter);
  // Freeing a listed filter takes its entry away, so the list keeps no pointer to it.
  TObject::Free(filter);
  EXPECT_EQ(kboExportFilters().Count(), filters);

  auto* unlisted = TkboCustomExportFilter::CreateNoRegister<TRegFilter>();
  EXPECT_TRUE(unlisted->NoRegister());
  EXPECT_TRUE(unlisted->ShowDialog());
  // A listed filter of the same class is made alongside, so that freeing the unlisted one shows
  // whether the wrong entry is removed.
  auto* listed = kbo::Create<TRegFilter>(nullptr);
  EXPECT_EQ(kboExportFilters().Count(), filters + 1);
  TObject::Free(unlisted);
  EXPECT_EQ(kboExportFilters().Count(), filters + 1);
  TObject::Free(listed);
  // The class passed at run time is checked, and one that is no export filter ends in an
  // exception.
  EXPECT_THROW(TkboCustomExportFilter::CreateNoRegister(TRegWizard::StaticClassInfo()), EComponentError);
}

TEST_F(Registries, WizardsAreListedOnceAndMadeForADesigner) {
  kboWizards().Register(TRegWizard::StaticClassInfo(), 4);
  // The class is already listed, so this call is ignored as a whole: the image index stays 4 and
  // the toolbar flag stays false.
  kboWizards().RegisterWithBitmaps(TRegWizard::StaticClassInfo(), nullptr, true, nullptr);
  ASSERT_EQ(kboWizards().Count(), wizards + 1);
  EXPECT_EQ(kboWizards().Items(wizards)->ImageIndex, 4);
  EXPECT_FALSE(kboWizards().Items(wizards)->IsToolbarWizard);
  kboWizards().Unregister(TRegWizard::StaticClassInfo());
  // With the old entry gone the same call now takes effect. No bitmaps are given, so the button
  // has no image and its index is -1.
  kboWizards().RegisterWithBitmaps(TRegWizard::StaticClassInfo(), nullptr, true, nullptr);
  EXPECT_EQ(kboWizards().Items(wizards)->ButtonImageIndex, -1);
  EXPECT_TRUE(kboWizards().Items(wizards)->IsToolbarWizard);

  auto* report = kbo::Create<TkboReport>(nullptr);
  {
    // The inner scope destroys the designer before the report it was made for is freed.
    TTestDesigner designer(nullptr, report);
    // Only the designer is passed, so the wizard has to get its report from there.
    TkboCustomWizard* wizard = TkboCustomWizard::Create(TRegWizard::StaticClassInfo(), &designer);
    EXPECT_EQ(wizard->Designer(), &designer);
    EXPECT_EQ(wizard->Report(), report);
    TObject::Free(wizard);
  }
  TObject::Free(report);
}

}  // namespace
