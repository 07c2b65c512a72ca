/*
 * Checks the rows that kboCreatePropertyList builds for the selected objects: which properties get
 * one, which editor class it carries, and how nested lists hang below sets and held objects. For
 * several objects the rows are reduced to what they share, and ExpectShared works out the same
 * result from the list of each object alone. Editor registration is process-wide, so the fixture
 * notes the registry's size in SetUp and cuts it back in TearDown.
 */
#include <QSet>

#include "model/bases/kboRegistries.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyList.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/propedit/propedit_fixture.h"

namespace {

// An editor that keeps its row out of a multiple selection.
class TPeSingleEditor : public TkboIntegerProperty {
  KBO_CLASS(TPeSingleEditor, TkboIntegerProperty)
 public:
  // Without paMultiSelect the row appears for a single object and drops out as soon as a second
  // one is selected.
  TkboPropertyAttributes GetAttributes() const override { return {}; }
};

}  // namespace

// Publishes no properties of its own; the entry supplies the class info under which the editor is
// registered.
KBO_CLASS_INFO(TPeSingleEditor, c) {}

namespace {

// Keeps the order of the rows, so comparing two results checks the sorting as well as the names.
QStringList Names(const TkboPropertyList& list) {
  QStringList names;
  for (int i = 0; i < list.Count(); ++i) names << list.Items(i)->Editor()->GetName();
  return names;
}

// Property lists leave the process-wide editor registry as they found it.
class PropertyLists : public PropertyEditing {
 protected:
  void SetUp() override {
    PropertyEditing::SetUp();
    // Taken before the test body can register anything; TearDown cuts the registry back to this
    // size.
    registered = kboPropertyEditors().Count();
  }
  // Deletes at the same index until the old size is reached, as later entries move down into the
  // gap. With 12 entries at the start and 14 now, index 12 is deleted twice. This relies on new
  // entries being added at the end.
  void TearDown() override {
    while (kboPropertyEditors().Count() > registered) kboPropertyEditors().Delete(registered);
    PropertyEditing::TearDown();
  }
  template <class T>
  T* Make(const QString& name) {
    T* obj = kbo::Create<T>(band);
    obj->SetName(name);
    return obj;
  }
  static const kbo::ClassInfo& EditorClass(const TkboPropertyItem* row) { return row->Editor()->ClassType(); }

  int registered = 0;
};

TEST_F(PropertyLists, OneObjectHasARowPerPropertySortedWithTheEditorOfItsKind) {
  TPeSubject* s = Subject(QStringLiteral("One"));
  auto list = kboCreatePropertyList(QList<TObject*>{s}, nullptr);
  ASSERT_TRUE(list);
  const QStringList names = Names(*list);
  QStringList sorted = names;
  // Rows are sorted without regard to case, so the copy is sorted by the same rule; a plain sort
  // would put capitals before all small letters.
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(names, sorted);
  // Events of the method kind and variants have no row; the name stays with
  // one object.
  EXPECT_FALSE(names.contains("OnPoke"));
  EXPECT_FALSE(names.contains("Any"));
  struct Case {
    const char* Name;
    const kbo::ClassInfo& Editor;
  };
  // A property with a type name gets the editor of that type, though it is a plain number
  // underneath: Result is an int, yet doesn't get the integer editor that Count gets. The others
  // go by their kind, so the 64-bit Big shares the integer editor and the boolean Flag the one for
  // enumerations.
  const Case cases[] = {
      {"Count", TkboIntegerProperty::StaticClassInfo()},
      {"Big", TkboIntegerProperty::StaticClassInfo()},
      {"Letter", TkboCharProperty::StaticClassInfo()},
      {"Kind", TkboEnumProperty::StaticClassInfo()},
      {"Flag", TkboEnumProperty::StaticClassInfo()},
      {"Ratio", TkboFloatProperty::StaticClassInfo()},
      {"Text", TkboStringProperty::StaticClassInfo()},
      {"Letters", TkboSetProperty::StaticClassInfo()},
      {"Link", TkboComponentProperty::StaticClassInfo()},
      {"Typeface", TkboFontProperty::StaticClassInfo()},
      {"Shade", TkboColorProperty::StaticClassInfo()},
      {"Result", TkboModalResultProperty::StaticClassInfo()},
      {"Keys", TkboShortCutProperty::StaticClassInfo()},
      {"Pointer", TkboCursorProperty::StaticClassInfo()},
      {"Stamp", TkboDateTimeProperty::StaticClassInfo()},
      {"Day", TkboDateProperty::StaticClassInfo()},
      {"Hour", TkboTimeProperty::StaticClassInfo()},
      {"Name", TkboNameProperty::StaticClassInfo()},
  };
  for (const Case& c : cases) {
    const TkboPropertyItem* row = list->Find(QLatin1String(c.Name));
    ASSERT_TRUE(row) << c.Name;
    // Compares the addresses of the class infos, so an editor of a descendant class doesn't pass
    // for the expected one.
    EXPECT_EQ(&EditorClass(row), &c.Editor) << c.Name;
    EXPECT_EQ(row->Editor()->GetComponent(), s) << c.Name;
    EXPECT_EQ(row->Editor()->Count(), 1) << c.Name;
  }
  EXPECT_EQ(list->Designer(), nullptr);
  EXPECT_EQ(list->Parent(), nullptr);
  EXPECT_EQ(list->Component(), s);
  // An empty selection gives no list at all, not a list without rows.
  EXPECT_FALSE(kboCreatePropertyList(QList<TObject*>{}, nullptr));
}

// The rows may outlive what they show: a script of the designer's run frees
// objects the inspector lists, whose rows still paint. A freed object reads
// as nothing and a write leaves it out.
TEST_F(PropertyLists, AFreedObjectReadsAsNothingAndAWriteLeavesItOut) {
  TPeSubject* gone = Subject(QStringLiteral("Gone"));
  TPeSubject* kept = Subject(QStringLiteral("Kept"));
  gone->FText = QStringLiteral("old");
  auto list = kboCreatePropertyList(QList<TObject*>{gone, kept}, nullptr);
  ASSERT_TRUE(list);
  TkboPropertyItem* text = list->Find(QStringLiteral("Text"));
  ASSERT_TRUE(text);
  // Freed while the list is still alive, which leaves its rows with an object that no longer
  // exists.
  TObject::Free(gone);
  EXPECT_EQ(text->Editor()->GetComponent(), nullptr);
  // The freed object's place stays and reads as null, so Kept is still at index 1 and has not
  // moved up.
  EXPECT_EQ(text->Editor()->Components(1), kept);
  EXPECT_EQ(text->Editor()->GetValue(), "");
  // The write goes past the empty first place and on to the objects that are left.
  text->Editor()->SetValue(QStringLiteral("new"));
  EXPECT_EQ(kept->FText, "new");
}

// A set gets one nested row for each possible element, and a held object gets the rows of its own
// properties, which may be nested again.
TEST_F(PropertyLists, SetsAndHeldObjectsHaveNestedRows) {
  TPeSubject* s = Subject(QStringLiteral("One"));
  s->FLetters = {pe::a, pe::c};
  TTestDesigner designer(nullptr, report);
  auto list = kboCreatePropertyList(QList<TObject*>{s}, &designer);
  TkboPropertyItem* letters = list->Find(QStringLiteral("Letters"));
  ASSERT_TRUE(letters && letters->SubProperty());
  TkboPropertyList& members = *letters->SubProperty();
  EXPECT_EQ(members.Parent(), list.get());
  // There is a row for b though it isn't in the set: the rows come from the element type, and the
  // set's contents only decide whether each shows True or False.
  EXPECT_EQ(Names(members), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(letters->Editor()->GetValue(), "[a,c]");
  EXPECT_EQ(members.Items(1)->Editor()->GetValue(), "False");
  members.Items(1)->Editor()->SetValue(QStringLiteral("true"));
  // The parent row shows the change at once, as both rows read the same field and nothing has to
  // be rebuilt.
  EXPECT_EQ(letters->Editor()->GetValue(), "[a,b,c]");

  TkboPropertyItem* font = list->Find(QStringLiteral("Typeface"));
  ASSERT_TRUE(font && font->SubProperty());
  TkboPropertyList& nested = *font->SubProperty();
  // The nested list is about the font itself, so its editors write straight into the object the
  // subject holds.
  EXPECT_EQ(nested.Component(), s->Typeface());
  EXPECT_EQ(nested.Designer(), &designer);
  EXPECT_EQ(font->Editor()->GetValue(), "(TFont)");
  struct Case {
    const char* Name;
    const kbo::ClassInfo& Editor;
  };
  // The same property name can lead to different editors: Name in a font gets the font name
  // editor, while the subject's Name gets the one for object names.
  for (const Case& c : {Case{"Name", TkboFontNameProperty::StaticClassInfo()},
                        Case{"Charset", TkboFontCharsetProperty::StaticClassInfo()},
                        Case{"Color", TkboColorProperty::StaticClassInfo()},
                        Case{"Size", TkboIntegerProperty::StaticClassInfo()},
                        Case{"Style", TkboSetProperty::StaticClassInfo()}}) {
    const TkboPropertyItem* row = nested.Find(QLatin1String(c.Name));
    ASSERT_TRUE(row) << c.Name;
    EXPECT_EQ(&EditorClass(row), &c.Editor) << c.Name;
  }
  TkboPropertyItem* style = nested.Find(QStringLiteral("Style"));
  ASSERT_TRUE(style->SubProperty());
  // Each list points to the one directly above it, so the style's parent is the font's list and
  // not the top one.
  EXPECT_EQ(style->SubProperty()->Parent(), &nested);
  style->SubProperty()->Find(QStringLiteral("fsBold"))->Editor()->SetValue(QStringLiteral("True"));
  EXPECT_EQ(s->Typeface()->Style(), TFontStyles{fsBold});
  // Rows without nested ones have none.
  EXPECT_EQ(list->Find(QStringLiteral("Count"))->SubProperty(), nullptr);
}

// The hidden names are separated by semicolons and match in any case, so "left" hides Left. The
// call names TkboCustomMemoView, and the memo is affected as its descendant, while the line is not
// and keeps its Left.
TEST_F(PropertyLists, AHiddenPropertyHasNoRowForItsClassAndDescendants) {
  kboHideProperties(TkboCustomMemoView::StaticClassInfo(), QStringLiteral("Font;left"));
  auto* memo = Make<TkboMemoView>(QStringLiteral("Memo1"));
  auto* line = Make<TkboLineView>(QStringLiteral("Line1"));
  auto memoRows = kboCreatePropertyList(QList<TObject*>{memo}, nullptr);
  EXPECT_FALSE(memoRows->Find(QStringLiteral("Font")));
  EXPECT_FALSE(memoRows->Find(QStringLiteral("Left")));
  EXPECT_TRUE(memoRows->Find(QStringLiteral("Top")));
  auto lineRows = kboCreatePropertyList(QList<TObject*>{line}, nullptr);
  EXPECT_TRUE(lineRows->Find(QStringLiteral("Left")));
}

TEST_F(PropertyLists, TwoMemosShareTheirRowsButTheirNamesAndWriteBoth) {
  auto* first = Make<TkboMemoView>(QStringLiteral("Memo1"));
  auto* second = Make<TkboMemoView>(QStringLiteral("Memo2"));
  RecordingDesigner designer(nullptr, report);
  auto list = kboCreatePropertyList(QList<TkboComponent*>{first, second}, &designer);
  // One name can't be written to two objects, so this row exists for a single object only.
  EXPECT_FALSE(list->Find(QStringLiteral("Name")));
  TkboPropertyItem* font = list->Find(QStringLiteral("Font"));
  ASSERT_TRUE(font && font->SubProperty());
  TkboPropertyEditor& fontColor = *font->SubProperty()->Find(QStringLiteral("Color"))->Editor();
  // Both fonts have to be there before index 1 is read below. They are separate objects, one for
  // each memo, held by the same nested editor.
  ASSERT_EQ(fontColor.Count(), 2);
  EXPECT_EQ(fontColor.Components(0), first->Font());
  EXPECT_EQ(fontColor.Components(1), second->Font());
  fontColor.SetValue(QStringLiteral("clRed"));
  EXPECT_EQ(first->Font()->Color(), clRed);
  EXPECT_EQ(second->Font()->Color(), clRed);
  // One write over two fonts holds the inspector once, not once for each object.
  EXPECT_EQ(designer.Calls.join(u' '), "Disable Enable");
  EXPECT_FALSE(designer.InspectorLocked);
  // The first object's value is shown.
  first->Font()->SetColor(clBlue);
  EXPECT_EQ(fontColor.GetValue(), "clBlue");
  // Nested set members hold both fonts too.
  TkboPropertyItem* style = font->SubProperty()->Find(QStringLiteral("Style"));
  ASSERT_TRUE(style->SubProperty());
  style->SubProperty()->Find(QStringLiteral("fsItalic"))->Editor()->SetValue(QStringLiteral("True"));
  EXPECT_EQ(second->Font()->Style(), TFontStyles{fsItalic});
}

// Both memos start with a fill of the same class and so share the row. The gradient gives the
// second a fill of another class, whose nested rows would no longer match, and Fill drops out.
// FillType is a plain value: different values don't matter, so it stays.
TEST_F(PropertyLists, HeldObjectsOfDifferentClassesLeaveTheSelection) {
  auto* first = Make<TkboMemoView>(QStringLiteral("Memo1"));
  auto* second = Make<TkboMemoView>(QStringLiteral("Memo2"));
  EXPECT_TRUE(
      kboCreatePropertyList(QList<TkboComponent*>{first, second}, nullptr)->Find(QStringLiteral("Fill")));
  second->SetFillType(ftGradient);
  auto list = kboCreatePropertyList(QList<TkboComponent*>{first, second}, nullptr);
  EXPECT_FALSE(list->Find(QStringLiteral("Fill")));
  EXPECT_TRUE(list->Find(QStringLiteral("FillType")));
}

// Each list of a selection, compared with the lists of its objects alone:
// the rows kept are exactly those all objects have with the same kind and
// type and that allow several objects, and each editor holds every object.
void ExpectShared(const QList<TkboComponent*>& objects) {
  // Only this list goes through the reduction. The lists of single objects built next have nothing
  // to be compared with and show all the rows each object offers.
  auto shared = kboCreatePropertyList(objects, nullptr);
  std::vector<kbo::Owned<TkboPropertyList>> alone;
  for (TkboComponent* obj : objects)
    alone.push_back(kboCreatePropertyList(QList<TkboComponent*>{obj}, nullptr));
  QStringList expected;
  const TkboPropertyList& first = *alone.front();
  // Walking the first object's rows is enough, since a row missing there can't be shared by all.
  // Their order is also the order expected of the shared list.
  for (int i = 0; i < first.Count(); ++i) {
    const TkboPropertyEditor& e = *first.Items(i)->Editor();
    // Once false this stays false, as each later step only adds a condition with &&.
    bool everywhere = e.GetAttributes().Contains(paMultiSelect);
    for (const auto& other : alone) {
      const TkboPropertyItem* row = other->Find(e.GetName());
      // The row is tested before it is used, so an object without this property ends the condition
      // instead of following a null pointer.
      everywhere = everywhere && row && row->Editor()->GetPropInfo()->Type() == e.GetPropInfo()->Type() &&
                   row->Editor()->GetPropInfo()->Kind == e.GetPropInfo()->Kind &&
                   row->Editor()->GetAttributes().Contains(paMultiSelect);
    }
    // Held objects of different classes part too.
    if (everywhere && first.Items(i)->SubProperty() && e.GetPropInfo()->Kind == kbo::TypeKind::Class)
      for (const auto& other : alone)
        if (const TkboPropertyList* sub = other->Find(e.GetName())->SubProperty())
          everywhere = everywhere && &sub->Component()->ClassType() ==
                                         &first.Items(i)->SubProperty()->Component()->ClassType();
    if (everywhere) expected << e.GetName();
  }
  EXPECT_EQ(Names(*shared), expected);
  for (int i = 0; i < shared->Count(); ++i) {
    const TkboPropertyEditor& e = *shared->Items(i)->Editor();
    // Stops here on a wrong count, as the loop below reads one place for each selected object. The
    // objects must stand in the order of the selection, because the first one's value is shown.
    ASSERT_EQ(e.Count(), objects.size()) << e.GetName().toStdString();
    for (int k = 0; k < objects.size(); ++k)
      EXPECT_EQ(e.Components(k), objects[k]) << e.GetName().toStdString();
  }
}

// Both orders are tried because the reduction must not depend on whose rows it starts from.
TEST_F(PropertyLists, AMemoAndALineKeepOnlyWhatTheyShareWithEqualTypes) {
  auto* memo = Make<TkboMemoView>(QStringLiteral("Memo1"));
  auto* line = Make<TkboLineView>(QStringLiteral("Line1"));
  ExpectShared({memo, line});
  ExpectShared({line, memo});
  auto list = kboCreatePropertyList(QList<TkboComponent*>{memo, line}, nullptr);
  EXPECT_TRUE(list->Find(QStringLiteral("Left")));
  EXPECT_FALSE(list->Find(QStringLiteral("Font")));  // a memo's alone
  EXPECT_FALSE(list->Find(QStringLiteral("Name")));
}

// The memos' Top still allows several objects; only the line's editor refuses. With the line first
// the row fails by its own editor, with a memo first it has to be dropped because of an object
// further on. TearDown removes the registration.
TEST_F(PropertyLists, TheReductionRunsBothWays) {
  // An editor for the lines' Top alone keeps that row out of any selection
  // with a line, whichever object comes first.
  kboPropertyEditors().Register(QString(), &TkboLineView::StaticClassInfo(), QStringLiteral("Top"),
                                &TPeSingleEditor::StaticClassInfo());
  auto* memo = Make<TkboMemoView>(QStringLiteral("Memo1"));
  auto* line = Make<TkboLineView>(QStringLiteral("Line1"));
  auto* other = Make<TkboMemoView>(QStringLiteral("Memo2"));
  // The third selection has two memos before the line, so Top is still shared after the second
  // object and has to fall at the third.
  for (const QList<TkboComponent*>& objects :
       {QList<TkboComponent*>{memo, line}, QList<TkboComponent*>{line, memo},
        QList<TkboComponent*>{memo, other, line}}) {
    auto list = kboCreatePropertyList(objects, nullptr);
    EXPECT_FALSE(list->Find(QStringLiteral("Top")));
    // Left has no such editor and stays, so the refusal costs the one row and not the whole
    // selection.
    EXPECT_TRUE(list->Find(QStringLiteral("Left")));
    ExpectShared(objects);
  }
}

}  // namespace
