/*
 * Checks property editors on the way from typed text to the fields of the edited objects and back
 * to the text shown. Most value tests feed a table to RunTextCases, which writes through one
 * editor over two subjects and reads back through a second editor over the latter alone. Further
 * tests cover value lists and cycling, writes over several objects with the inspector held,
 * references, dialogs answered by a callback, and drawing on a small surface. Number and date
 * texts depend on the format settings installed in SetUp and reset by the base TearDown.
 */
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>

#include "model/report/kboDataBand.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboFontColorDialog.h"
#include "tests/exception_message.h"
#include "tests/model/propedit/propedit_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// Expected of a refused text whose case names no error of its own. Characters, enumerations,
// shortcuts, set elements and references are refused with it, while failed number, colour and date
// conversions quote the text in their own message.
const QString kInvalid = QStringLiteral("Invalid property value");

// Editors read and show numbers and dates with fixed settings here, whatever
// the machine's locale.
class Editors : public PropertyEditing {
 protected:
  // The base call has to come first, as Subject creates its objects in the band made there. The
  // base TearDown takes the format settings away again by passing null.
  void SetUp() override {
    PropertyEditing::SetUp();
    kboSetInspectorFormatSettings(&DefaultFormatSettings());
    one = Subject(QStringLiteral("One"));
    two = Subject(QStringLiteral("Two"));
  }
  TPeSubject* one = nullptr;
  TPeSubject* two = nullptr;
};

// One text typed into an editor: the value shown afterwards, or the error.
struct TextCase {
  const kbo::ClassInfo& Editor;
  const char* Prop;
  // Read as UTF-8, unlike Prop, so the two bytes C3 A9 make the single character U+00E9.
  const char* Text;
  const char* Shown;  // null: the text is refused
  // Left null, a refusal must carry kInvalid. It has no effect in a case that sets Shown.
  const char* Error = nullptr;
};

// Types each text into an editor of both objects; a good text shows on both,
// a refused one raises its error and leaves both as they were.
void RunTextCases(const std::vector<TextCase>& cases, TPeSubject* one, TPeSubject* two) {
  // The editors are new for each case but the subjects are not, so a case starts from the value
  // the last accepted one left. Reordering a table changes what its refused cases are compared
  // with.
  for (const TextCase& c : cases) {
    kbo::Owned<TkboPropertyEditor> e(TkboPropertyEditor::Create(c.Editor, nullptr));
    // Needed because an editor over several objects shows the first one's value: a write that
    // reached only the first object would go unnoticed through e.
    kbo::Owned<TkboPropertyEditor> second(TkboPropertyEditor::Create(c.Editor, nullptr));
    const kbo::PropInfo* prop = one->ClassType().FindProperty(QLatin1String(c.Prop));
    e->Add(one, prop);
    e->Add(two, prop);
    second->Add(two, prop);
    // Serves as the expected text for both editors after a refusal. That works because the two
    // subjects start with equal defaults and each accepted case writes both, so they agree here.
    const QString before = e->GetValue();
    const QString where = QStringLiteral("%1 <- '%2'").arg(QLatin1String(c.Prop), QString::fromUtf8(c.Text));
    if (c.Shown) {
      EXPECT_NO_THROW(e->SetValue(QString::fromUtf8(c.Text))) << where.toStdString();
      EXPECT_EQ(e->GetValue(), QString::fromUtf8(c.Shown)) << where.toStdString();
      EXPECT_EQ(second->GetValue(), QString::fromUtf8(c.Shown)) << where.toStdString();
    } else {
      // The write runs inside MessageOf, which hands back the text of the exception it raised.
      const QString message = MessageOf<Exception>([&] { e->SetValue(QString::fromUtf8(c.Text)); });
      EXPECT_EQ(message, c.Error ? QString::fromUtf8(c.Error) : kInvalid) << where.toStdString();
      EXPECT_EQ(e->GetValue(), before) << where.toStdString();
      EXPECT_EQ(second->GetValue(), before) << where.toStdString();
    }
  }
}

// Digits after # are a decimal code, leading zeros allowed: "#065" is 65 and shows as A. A lone #
// is the character itself, a blank shows as #32, and an empty text stores code 0. A sign, a letter
// or a blank after # is refused. The range ends at 255, so "#300" and the euro sign, U+20AC, fail,
// while U+00E9 passes and shows as itself.
TEST_F(Editors, CharactersShowControlCodesAsNumbersAndTakeOnlyTheCharacterRange) {
  const auto& E = TkboCharProperty::StaticClassInfo();
  RunTextCases({{E, "Letter", " ", "#32"},
                {E, "Letter", "A", "A"},
                {E, "Letter", "#9", "#9"},
                {E, "Letter", "", "#0"},
                {E, "Letter", "#065", "A"},
                {E, "Letter", "\xC3\xA9", "\xC3\xA9"},
                {E, "Letter", "#", "#"},
                {E, "Letter", "#255", "\xC3\xBF"},
                {E, "Letter", "AB", nullptr},
                {E, "Letter", "#300", nullptr},
                {E, "Letter", "#-1", nullptr},
                {E, "Letter", "#1a", nullptr},
                {E, "Letter", "# 9", nullptr},
                {E, "Letter", "#99999999999", nullptr},
                {E, "Letter", "\xE2\x82\xAC", nullptr}},
               one, two);
  // "#255" is the last accepted case; the seven refused ones after it must have left the field
  // alone.
  EXPECT_EQ(two->FLetter, QChar(255));
}

// The float editor drops blanks around the text and takes a comma as decimal separator, so " 2,25
// " is stored as 2.25 and shown with the point of the default settings. An empty text is an error
// for a float, not zero. The integer editor refuses a fraction instead of rounding it.
TEST_F(Editors, NumbersAreTypedAsTheirKindAndRefusedOtherwise) {
  const auto& I = TkboIntegerProperty::StaticClassInfo();
  const auto& F = TkboFloatProperty::StaticClassInfo();
  RunTextCases({{I, "Count", "42", "42"},
                {I, "Count", "-7", "-7"},
                {I, "Count", "abc", nullptr, "\"abc\" is an invalid integer"},
                {I, "Count", "1.5", nullptr, "\"1.5\" is an invalid integer"},
                {I, "Big", "9000000000", "9000000000"},
                {F, "Ratio", "1.5", "1.5"},
                {F, "Ratio", " 2,25 ", "2.25"},
                {F, "Ratio", "-1E-5", "-1E-5"},
                {F, "Ratio", "abc", nullptr, "\"abc\" is an invalid float"},
                {F, "Ratio", "", nullptr, "\"\" is an invalid float"}},
               one, two);
  // The number is above 2147483647, the largest 32-bit value, so a write narrowed to int on its
  // way would fail here.
  EXPECT_EQ(two->FBig, int64_t(9000000000));
}

// Under these settings the point separates thousands, yet "1.5" must still read as 1.5 and not as
// 15. Reading takes either separator, while showing uses the comma alone.
TEST_F(Editors, NumbersUnderACommaLocaleTakeBothSeparators) {
  TFormatSettings comma = DefaultFormatSettings();
  comma.DecimalSeparator = u',';
  comma.ThousandSeparator = u'.';
  // Replaces the settings from SetUp for the rest of this test; TearDown clears them.
  kboSetInspectorFormatSettings(&comma);
  struct Case {
    const char* Text;
    double Value;
  };
  for (const Case& c : {Case{"1.5", 1.5}, Case{"1,5", 1.5}, Case{" -0,25 ", -0.25}, Case{"7", 7}})
    EXPECT_DOUBLE_EQ(kboInspectorStrToFloat(QLatin1String(c.Text)), c.Value) << c.Text;
  // One separator is the limit: a second one makes the text invalid rather than being skipped.
  EXPECT_THROW(kboInspectorStrToFloat(QStringLiteral("1,5,0")), EConvertError);
  auto e = Editor<TkboFloatProperty>("Ratio", {one});
  e->SetValue(QStringLiteral("3.75"));
  EXPECT_EQ(one->FRatio, 3.75);
  EXPECT_EQ(e->GetValue(), "3,75");
  // Writing back the shown text must not alter the value: 3.75 shows as "3,75", and that has to
  // read as 3.75 again.
  e->SetValue(e->GetValue());
  EXPECT_EQ(one->FRatio, 3.75);
}

// Names match in any case and show in their declared spelling, so "PKALPHA" shows as pkAlpha. An
// ordinal such as "1" is not a name and is refused, as is an empty text. The same editor class
// serves booleans, whose names are True and False.
TEST_F(Editors, EnumerationsAndBooleansByTheirNames) {
  const auto& E = TkboEnumProperty::StaticClassInfo();
  RunTextCases({{E, "Kind", "pkMid", "pkMid"},
                {E, "Kind", "PKALPHA", "pkAlpha"},
                {E, "Kind", "pkOmega", nullptr},
                {E, "Kind", "1", nullptr},
                {E, "Kind", "", nullptr},
                {E, "Flag", "true", "True"},
                {E, "Flag", "False", "False"},
                {E, "Flag", "yes", nullptr}},
               one, two);
  auto e = Editor<TkboEnumProperty>("Kind", {one});
  e->GetValues();
  // The list is sorted by name and not by ordinal: pkAlpha has ordinal 1 but comes first, and
  // pkZeta has 0 but comes last. The assertion stops the test before an index past the end could
  // be read.
  ASSERT_EQ(e->Values().Count(), 3);
  EXPECT_EQ(e->Values()[0], "pkAlpha");
  EXPECT_EQ(e->Values()[2], "pkZeta");
}

// Edit finds the current text in the sorted list, writes the entry after it to all objects, and
// goes back to the first entry after the last.
TEST_F(Editors, EditCyclesThroughTheSortedValuesAndWraps) {
  auto kind = Editor<TkboEnumProperty>("Kind", {one, two});
  // pkZeta comes first by ordinal but last by name.
  const char* expected[] = {"pkAlpha", "pkMid", "pkZeta", "pkAlpha"};
  // Both subjects start at pkZeta, the last name, so the first step already wraps to pkAlpha; the
  // fourth step wraps once more.
  for (const char* name : expected) {
    EXPECT_TRUE(kind->Edit());
    EXPECT_EQ(kind->GetValue(), name);
    EXPECT_EQ(two->FKind, one->FKind);
  }
  // A value not offered starts again at the first.
  one->FResult = 11;
  // The value 11 has no name and shows as a number that is no entry of the list. The first Edit
  // therefore takes entry 0, mrNone, and the second goes on to entry 1, mrOk.
  auto result = Editor<TkboModalResultProperty>("Result", {one});
  EXPECT_TRUE(result->Edit());
  EXPECT_EQ(result->GetValue(), "mrNone");
  EXPECT_TRUE(result->Edit());
  EXPECT_EQ(result->GetValue(), "mrOk");
  // Nothing offered: nothing changes.
  auto count = Editor<TkboIntegerProperty>("Count", {one});
  one->FCount = 5;
  EXPECT_FALSE(count->Edit());
  EXPECT_EQ(one->FCount, 5);
}

// Results and cursors take a name in any case or a number. A number that has a name shows as the
// name, 7 as mrNo; one without stays a number, such as 11 or -5. Shortcut modifiers may be typed
// in any order and case but show as Ctrl, Shift, Alt. A modifier given twice, a missing key or an
// unknown key is refused. An empty text means mrNone for a result and (None) for a shortcut.
TEST_F(Editors, ModalResultsShortcutsAndCursorsByTheirNames) {
  const auto& M = TkboModalResultProperty::StaticClassInfo();
  const auto& S = TkboShortCutProperty::StaticClassInfo();
  const auto& C = TkboCursorProperty::StaticClassInfo();
  // The name shown may differ from the name typed: "crsize" is taken, but the stored cursor shows
  // as crSizeAll.
  RunTextCases({{M, "Result", "mrOk", "mrOk"},
                {M, "Result", "11", "11"},
                {M, "Result", "", "mrNone"},
                {M, "Result", "MRYESTOALL", "mrYesToAll"},
                {M, "Result", "7", "mrNo"},
                {M, "Result", "mrMaybe", nullptr, "\"mrMaybe\" is an invalid integer"},
                {S, "Keys", "Ctrl+A", "Ctrl+A"},
                {S, "Keys", "shift+alt+backspace", "Shift+Alt+Backspace"},
                {S, "Keys", "Alt+Shift+Ctrl+F5", "Ctrl+Shift+Alt+F5"},
                {S, "Keys", "(none)", "(None)"},
                {S, "Keys", "Del", "Del"},
                {S, "Keys", "", "(None)"},
                {S, "Keys", "Ctrl+Banana", nullptr},
                {S, "Keys", "Ctrl+", nullptr},
                {S, "Keys", "Ctrl+Ctrl+A", nullptr},
                {C, "Pointer", "crHandPoint", "crHandPoint"},
                {C, "Pointer", "crsize", "crSizeAll"},
                {C, "Pointer", "-5", "-5"},
                {C, "Pointer", "crBogus", nullptr, "\"crBogus\" is an invalid integer"}},
               one, two);
  EXPECT_EQ(two->FPointer, -5);
}

// Values reads what GetValues has filled in, so GetValues is called first on each editor.
TEST_F(Editors, ValueListsOfModalResultsShortcutsCursorsAndColours) {
  auto result = Editor<TkboModalResultProperty>("Result", {one});
  result->GetValues();
  EXPECT_EQ(result->Values().Count(), 11);
  EXPECT_EQ(result->Values()[1], "mrOk");
  EXPECT_EQ(result->Values()[10], "mrYesToAll");

  auto keys = Editor<TkboShortCutProperty>("Keys", {one});
  keys->GetValues();
  const TStringList& k = keys->Values();
  // The count is the sum of the runs in the list: 1 for (None), 26 letters with Ctrl, 26 with
  // Ctrl+Alt, 12 function keys in 4 forms and 8 editing keys, so 1 + 52 + 48 + 8 = 109. The
  // positions checked below are mostly the ends of these runs, where a run of the wrong length
  // would shift the entries after it.
  ASSERT_EQ(k.Count(), 109);
  const std::pair<int, const char*> at[] = {{0, "(None)"},
                                            {1, "Ctrl+A"},
                                            {26, "Ctrl+Z"},
                                            {27, "Ctrl+Alt+A"},
                                            {53, "F1"},
                                            {64, "F12"},
                                            {65, "Ctrl+F1"},
                                            {77, "Shift+F1"},
                                            {89, "Ctrl+Shift+F1"},
                                            {100, "Ctrl+Shift+F12"},
                                            {101, "Ins"},
                                            {102, "Shift+Ins"},
                                            {103, "Ctrl+Ins"},
                                            {104, "Del"},
                                            {107, "Alt+Backspace"},
                                            {108, "Shift+Alt+Backspace"}};
  for (const auto& [index, text] : at) EXPECT_EQ(k[index], text) << index;
  // Every choice is taken back as it is offered.
  for (int i = 0; i < k.Count(); ++i) {
    // Goes from text to stored code and back, so an entry whose code shows under another entry's
    // text fails.
    keys->SetValue(k[i]);
    EXPECT_EQ(keys->GetValue(), k[i]);
  }

  auto cursor = Editor<TkboCursorProperty>("Pointer", {one});
  cursor->GetValues();
  EXPECT_EQ(cursor->Values().Count(), 22);
  EXPECT_EQ(cursor->Values()[0], "crAppStart");
  // IndexOf gives -1 for a missing name; where the name stands doesn't matter here.
  EXPECT_GE(cursor->Values().IndexOf(QStringLiteral("crHandPoint")), 0);

  auto shade = Editor<TkboColorProperty>("Shade", {one});
  shade->GetValues();
  // The choices follow the colour name table entry by entry, so the expected count is asked for
  // instead of written as a number.
  EXPECT_EQ(shade->Values().Count(), ColorNameCount());
  EXPECT_EQ(shade->Values()[0], ColorNameAt(0));
}

// A colour keeps blue in its high byte, so 16711680, which is $FF0000, is clBlue and not red. A
// number without a name shows as $ and eight hex digits.
TEST_F(Editors, ColoursAndCharacterSetsByNameOrNumber) {
  const auto& C = TkboColorProperty::StaticClassInfo();
  RunTextCases({{C, "Shade", "clRed", "clRed"},
                {C, "Shade", "$00123456", "$00123456"},
                {C, "Shade", "16711680", "clBlue"},
                {C, "Shade", "clbtnface", "clBtnFace"},
                {C, "Shade", "reddish", nullptr, "\"reddish\" is an invalid color value"}},
               one, two);
  // Charset is a property of the font and not of the subject, so the editor is made on the TFont
  // itself.
  auto charset = Editor<TkboFontCharsetProperty>("Charset", {one->Typeface()});
  charset->SetValue(QStringLiteral("russian_charset"));
  EXPECT_EQ(one->Typeface()->Charset(), 204);
  EXPECT_EQ(charset->GetValue(), "RUSSIAN_CHARSET");
  // The number 3 has no character set name, so it is stored and shown as a number. An unknown name
  // is an error.
  charset->SetValue(QStringLiteral("3"));
  EXPECT_EQ(charset->GetValue(), "3");
  EXPECT_THROW(charset->SetValue(QStringLiteral("KLINGON_CHARSET")), EConvertError);
  charset->GetValues();
  EXPECT_EQ(charset->Values()[0], "ANSI_CHARSET");
}

// In all three kinds an empty text stores 0, and 0 shows as an empty text. A date-time without a
// time part shows its date alone, so "2024-03-01" gets no zeros after it. 2024 is a leap year,
// which lets 29 February pass there and not in 2023.
TEST_F(Editors, EmptyDatesAndTimesAreZero) {
  const auto& DT = TkboDateTimeProperty::StaticClassInfo();
  const auto& D = TkboDateProperty::StaticClassInfo();
  const auto& T = TkboTimeProperty::StaticClassInfo();
  RunTextCases({{D, "Day", "", ""},
                {D, "Day", "2024-02-29", "2024-02-29"},
                {D, "Day", "2023-02-29", nullptr, "\"2023-02-29\" is not a valid date"},
                {T, "Hour", "13:45:30", "13:45:30"},
                {T, "Hour", "", ""},
                {T, "Hour", "25:00", nullptr, "\"25:00\" is not a valid time"},
                {DT, "Stamp", "2024-02-29 13:45:30", "2024-02-29 13:45:30"},
                {DT, "Stamp", "2024-03-01", "2024-03-01"},
                {DT, "Stamp", "", ""},
                {DT, "Stamp", "soon", nullptr, "\"soon\" is not a valid date and time"}},
               one, two);
  EXPECT_EQ(one->FDay, EncodeDate(2024, 2, 29));
  // The empty text came after 2024-03-01, so it really replaced a value; the refused "soon" then
  // left the 0 in place.
  EXPECT_EQ(two->FStamp, 0);
}

// The set editor shows the whole set, while an element editor works on one member of the same
// property. Writing true or false to it adds or removes that member and must keep the others.
TEST_F(Editors, SetsShowTheirMembersAndTheirElementsIncludeAndExclude) {
  one->FLetters = {pe::a, pe::c};
  two->FLetters = {pe::a, pe::c};
  auto set = Editor<TkboSetProperty>("Letters", {one, two});
  EXPECT_EQ(set->GetValue(), "[a,c]");
  auto b = Editor<TkboSetElementProperty>("Letters", {one, two});
  // The element has to be chosen before the editor is used, as its name and value depend on it.
  // The cast holds because Editor makes an object of exactly the class it is given.
  static_cast<TkboSetElementProperty&>(*b).Element = pe::b;
  EXPECT_EQ(b->GetName(), "b");
  EXPECT_EQ(b->GetValue(), "False");
  b->SetValue(QStringLiteral("true"));
  EXPECT_EQ(set->GetValue(), "[a,b,c]");
  EXPECT_EQ(two->FLetters, (pe::TPeLetters{pe::a, pe::b, pe::c}));
  EXPECT_EQ(MessageOf<Exception>([&] { b->SetValue(QStringLiteral("maybe")); }), kInvalid);
  b->SetValue(QStringLiteral("FALSE"));
  EXPECT_EQ(set->GetValue(), "[a,c]");
  one->FLetters = {};
  // The field was changed without the editor, so this shows that GetValue reads the object each
  // time and keeps no text of its own.
  EXPECT_EQ(set->GetValue(), "[]");
}

TEST_F(Editors, BaseBehaviourOfTheSlots) {
  auto base = Editor<TkboPropertyEditor>("Count", {one});
  EXPECT_EQ(base->GetValue(), "(Unknown)");
  EXPECT_EQ(base->GetName(), "Count");
  // Several objects are allowed by default. An editor meant for one object at a time has to
  // override GetAttributes and leave paMultiSelect out.
  EXPECT_EQ(base->GetAttributes(), TkboPropertyAttributes{paMultiSelect});
  base->SetItemHeight(16);
  EXPECT_EQ(base->GetExtraLBSize(), 18);
  EXPECT_FALSE(base->Edit());
  EXPECT_EQ(base->GetReportComponent(), one);
  auto font = Editor<TkboClassProperty>("Typeface", {one});
  EXPECT_EQ(font->GetValue(), "(TFont)");
  EXPECT_EQ(font->GetReportComponent(), one);
  auto onFont = Editor<TkboIntegerProperty>("Size", {one->Typeface()});
  // A font is no component of the report, so there is no report component to name, though
  // GetComponent still gives the font.
  EXPECT_EQ(onFont->GetReportComponent(), nullptr);
  EXPECT_EQ(onFont->GetComponent(), one->Typeface());
}

// ---- Writes over several objects ----------------------------------------

TEST_F(Editors, AWriteChangesEveryObjectWithAWriterAndHoldsTheInspectorUntilTheLast) {
  // The designer logs each switch of the inspector, and each subject logs whether the lock was on
  // when its setter ran. Together they prove the order: Disable, write One, write Two, Enable,
  // write Three. The last write thus runs with updates on.
  RecordingDesigner designer(nullptr, report);
  TPeSubject* three = Subject(QStringLiteral("Three"));
  for (TPeSubject* s : {one, two, three}) s->Designer = &designer;
  auto e = Editor<TkboIntegerProperty>("Fragile", {one, two, three}, &designer);
  e->SetValue(QStringLiteral("5"));
  for (TPeSubject* s : {one, two, three}) EXPECT_EQ(s->FFragile, 5);
  EXPECT_EQ(designer.Calls.join(u' '), "Disable Enable");
  // Held for the first two, free for the last.
  EXPECT_EQ(one->Writes, QList<bool>{true});
  EXPECT_EQ(two->Writes, QList<bool>{true});
  EXPECT_EQ(three->Writes, QList<bool>{false});

  // A property without a writer is passed over.
  auto fixed = Editor<TkboIntegerProperty>("Fixed", {one, two});
  // The skipped write raises nothing: 9 is typed and the 7 set at construction remains.
  EXPECT_NO_THROW(fixed->SetValue(QStringLiteral("9")));
  EXPECT_EQ(fixed->GetValue(), "7");
  // Text and floats write without holding the inspector.
  designer.Calls.clear();
  // The log was emptied just before, so it speaks for this write alone. The editor is a temporary
  // that ends with the statement.
  Editor<TkboStringProperty>("Text", {one, two}, &designer)->SetValue(QStringLiteral("x"));
  EXPECT_EQ(two->FText, "x");
  EXPECT_TRUE(designer.Calls.isEmpty());
}

// One has already taken the 5 when Two refuses, so the editor has to put the old 1 back, leave
// Three alone, switch the inspector on again and still pass the exception to the caller.
TEST_F(Editors, AFailingSetterLeavesUpdatesOnAndNoObjectChanged) {
  RecordingDesigner designer(nullptr, report);
  TPeSubject* three = Subject(QStringLiteral("Three"));
  for (TPeSubject* s : {one, two, three}) {
    s->Designer = &designer;
    s->FFragile = 1;
  }
  two->FailWrites = true;
  auto e = Editor<TkboIntegerProperty>("Fragile", {one, two, three}, &designer);
  EXPECT_EQ(MessageOf<Exception>([&] { e->SetValue(QStringLiteral("5")); }), "write refused");
  EXPECT_FALSE(designer.InspectorLocked);
  EXPECT_EQ(designer.Calls.join(u' '), "Disable Enable");
  for (TPeSubject* s : {one, two, three}) EXPECT_EQ(s->FFragile, 1) << s->Name().toStdString();
  // SetFragile logs before it refuses, so an empty log means that the setter was not called at
  // all.
  EXPECT_TRUE(three->Writes.isEmpty());

  // The same for the last object, and for a font held by value.
  two->FailWrites = false;
  three->FailWrites = true;
  // The last object is written after the lock is released, so this failure takes another path than
  // the one above. One and Two both hold 6 by then, and both must go back to 1.
  EXPECT_THROW(e->SetValue(QStringLiteral("6")), Exception);
  for (TPeSubject* s : {one, two, three}) EXPECT_EQ(s->FFragile, 1) << s->Name().toStdString();
  EXPECT_FALSE(designer.InspectorLocked);
}

// SetTypeface assigns into the font that each subject owns, so the font pointer is the same before
// and after a write. Remembering the pointer would therefore not bring back the old contents; a
// copy of the font is needed.
TEST_F(Editors, HeldObjectsAreCopiedBackWhenALaterWriteFails) {
  // A font editor writes by value: the first object's font is put back
  // from a copy when the second refuses.
  one->Typeface()->SetName(QStringLiteral("First"));
  auto e = Editor<TkboClassProperty>("Typeface", {one, two});
  TFont chosen;
  chosen.SetName(QStringLiteral("Chosen"));
  e->SetObjValue(&chosen);
  EXPECT_EQ(two->Typeface()->Name(), "Chosen");
  // The write above has left "Chosen" here. Another name is needed, or a restored font would look
  // the same as one never restored.
  one->Typeface()->SetName(QStringLiteral("First"));
  // The second object's property refuses the value.
  auto refusing = Editor<TkboClassProperty>("Typeface", {one});
  const kbo::PropInfo* prop = one->ClassType().FindProperty(QStringLiteral("Typeface"));
  // Only this copy of the property description gets the throwing writer, so the class's own
  // description stays intact. The editor is handed its address, so the copy has to be alive when
  // SetObjValue runs.
  kbo::PropInfo failing = *prop;
  failing.SetObj = [](TObject*, TObject*) { throw Exception(QStringLiteral("refused")); };
  // Added after One, so that One is already written when this object refuses and there is
  // something to undo.
  refusing->Add(two, &failing);
  EXPECT_THROW(refusing->SetObjValue(&chosen), Exception);
  EXPECT_EQ(one->Typeface()->Name(), "First");
}

// ---- References ---------------------------------------------------------

TEST_F(Editors, ReferencesTakeOnlyObjectsOfTheirClassOtherThanTheEditedOnes) {
  TTestMemo* memo = kbo::Create<TTestMemo>(band);
  memo->SetName(QStringLiteral("Memo1"));
  auto e = Editor<TkboComponentProperty>("Link", {one, two});
  e->GetValues();
  // Views of the page other than the edited ones; the band is no view.
  ASSERT_EQ(e->Values().Count(), 1);
  EXPECT_EQ(e->Values()[0], "Memo1");
  // Names match in any case, and both links receive the same pointer.
  e->SetValue(QStringLiteral("memo1"));
  EXPECT_EQ(one->Link(), memo);
  EXPECT_EQ(two->Link(), memo);
  EXPECT_EQ(e->GetValue(), "Memo1");
  // A band is no view; an edited object can't refer to itself or to its
  // fellow; an unknown name is refused too.
  for (const char* name : {"Band1", "One", "Two", "Nobody"}) {
    // Each refused name finds both links at memo, and the checks after it make sure that the next
    // one does too.
    EXPECT_EQ(MessageOf<Exception>([&] { e->SetValue(QLatin1String(name)); }), kInvalid) << name;
    EXPECT_EQ(one->Link(), memo) << name;
    EXPECT_EQ(two->Link(), memo) << name;
  }
  // An empty text is not a failed search for a name: it clears the reference, which then shows as
  // empty.
  e->SetValue(QString());
  EXPECT_EQ(one->Link(), nullptr);
  EXPECT_EQ(e->GetValue(), "");
}

// Band1 exists on the page, but it is no data set, so the class that the property asks for decides
// and not whether the name is found. The reference written before has to survive the refusal.
TEST_F(Editors, ADataBandRefusesABandAsItsDataSet) {
  auto* data = kbo::Create<TkboDataBand>(page);
  data->SetName(QStringLiteral("MasterData1"));
  auto* ds = kbo::Create<TTestDataSet>(page);
  ds->SetName(QStringLiteral("Data1"));
  auto e = Editor<TkboComponentProperty>("DataSet", {data});
  e->SetValue(QStringLiteral("Data1"));
  EXPECT_EQ(data->DataSet(), ds);
  EXPECT_EQ(MessageOf<Exception>([&] { e->SetValue(QStringLiteral("Band1")); }), kInvalid);
  EXPECT_EQ(data->DataSet(), ds);
}

// ---- Dialogs and drawing ------------------------------------------------

TEST_F(Editors, TheColourDialogIsPresetAndWritesWhenConfirmed) {
  // Stands in for the display of modal dialogs: OnShowModal receives the dialog as the editor
  // prepared it, may change it as a user would, and returns the modal result.
  TestDialogService dialogs;
  one->FShade = clRed;
  auto e = Editor<TkboColorProperty>("Shade", {one, two});
  QColor preset;
  dialogs.OnShowModal = [&](QDialog& d) {
    // A cast to a reference throws if the editor opened any other kind of dialog.
    auto& colour = dynamic_cast<QColorDialog&>(d);
    preset = colour.currentColor();
    colour.setCurrentColor(QColor(0, 0, 255));
    return int(mrOk);
  };
  EXPECT_TRUE(e->Edit());
  // The preset comes from One's red; Two was still black, yet the confirmed colour goes to both.
  EXPECT_EQ(preset, QColor(255, 0, 0));
  EXPECT_EQ(one->FShade, clBlue);
  EXPECT_EQ(two->FShade, clBlue);
  dialogs.OnShowModal = [](QDialog& d) {
    dynamic_cast<QColorDialog&>(d).setCurrentColor(Qt::green);
    return int(mrCancel);
  };
  // Green was picked in the dialog, but mrCancel makes Edit return false and write nothing.
  EXPECT_FALSE(e->Edit());
  EXPECT_EQ(two->FShade, clBlue);
}

// The first object's font presets the dialog. On confirmation name, size, style and colour go into
// the fonts of both objects, whatever the second held before.
TEST_F(Editors, TheFontDialogWritesTheChosenFontIntoEveryObject) {
  TestDialogService dialogs;
  one->Typeface()->SetName(QStringLiteral("Liberation Serif"));
  one->Typeface()->SetSize(11);
  one->Typeface()->SetColor(clRed);
  auto e = Editor<TkboFontProperty>("Typeface", {one, two});
  EXPECT_TRUE(e->GetAttributes().Contains(paDialog));
  QFont preset;
  // Starts as clNone, so the clRed checked below can have come only from the dialog.
  TColor presetColor = clNone;
  dialogs.OnShowModal = [&](QDialog& d) {
    auto& font = dynamic_cast<TkboFontColorDialog&>(d);
    preset = font.Fonts().currentFont();
    presetColor = font.CurrentColor();
    QFont chosen(QStringLiteral("Liberation Sans"), 14);
    chosen.setBold(true);
    font.Fonts().setCurrentFont(chosen);
    // A QFont carries no colour, so the dialog takes it through a call of its own.
    font.SetCurrentColor(clBlue);
    return int(mrOk);
  };
  EXPECT_TRUE(e->Edit());
  EXPECT_EQ(preset.pointSize(), 11);
  EXPECT_EQ(presetColor, clRed);
  for (TPeSubject* s : {one, two}) {
    EXPECT_EQ(s->Typeface()->Name(), "Liberation Sans");
    EXPECT_EQ(s->Typeface()->Size(), 14);
    EXPECT_EQ(s->Typeface()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(s->Typeface()->Color(), clBlue);
  }
  dialogs.OnShowModal = [](QDialog&) { return int(mrCancel); };
  EXPECT_FALSE(e->Edit());
}

// Rows takes x, y, width and height and gives one letter per pixel, with a line break after each
// row. The same colour is drawn once as the value of a row and once as an entry of the drop-down
// list, with a swatch of different size and place.
TEST_F(Editors, ColourSwatchesFollowTheTextsRoom) {
  one->FShade = clRed;
  auto e = Editor<TkboColorProperty>("Shade", {one});
  e->SetItemHeight(20);
  {
    kbotest::Surface s(60, 20);
    e->DrawValue(*s.Canvas, TRect(0, 0, 60, 20));
    // From (0, 1) to (15, 16): outlined in grey, filled red.
    EXPECT_EQ(s.Rows(0, 1, 1, 1), "o\n");
    // The swatch is 15 pixels wide, x from 0 to 14, and its outline takes both ends. That leaves
    // 13 red pixels, x from 1 to 13.
    EXPECT_EQ(s.Rows(1, 2, 13, 1), QString(13, u'r') + u'\n');
    // The right edge is exclusive: x 15 is the first pixel outside the swatch.
    EXPECT_EQ(s.Rows(15, 8, 1, 1), ".\n");
    // The same canvas goes on to draw other things, so the brush must not stay red.
    EXPECT_EQ(s.Canvas->Brush()->Color(), clWhite);
  }
  {
    kbotest::Surface s(60, 20);
    e->GetValues();
    const int blue = e->Values().IndexOf(QStringLiteral("clBlue"));
    // A colour that is neither the swatch's nor the default brush, so that pixels of the row can
    // be told from both.
    s.Canvas->Brush()->SetColor(clLime);
    e->DrawListItem(*s.Canvas, blue, TRect(0, 0, 60, 20));
    // The row in the list's brush, the swatch from (2, 2) to (18, 18).
    EXPECT_EQ(s.Rows(0, 0, 1, 1), "g\n");
    // The outline stands at x 2 and 17, which leaves the 14 blue pixels from 3 to 16.
    EXPECT_EQ(s.Rows(3, 10, 14, 1), QString(14, u'b') + u'\n');
    EXPECT_EQ(s.Rows(19, 10, 1, 1), "g\n");
    EXPECT_EQ(s.Canvas->Pen()->Color(), 0x808080);
  }
}

// A component editor that overrides nothing reports no editor, runs no command and adds no menu
// items. AddItem appends an action to the menu given at creation and keeps the command number as
// the action's data.
TEST_F(Editors, TheComponentEditorsDefaultsAndMenuItems) {
  // Declared before the editor, which is given its address, so the menu is destroyed after it.
  QMenu menu;
  kbo::Owned<TkboComponentEditor> e(
      TkboComponentEditor::Create(TkboComponentEditor::StaticClassInfo(), one, nullptr, &menu));
  EXPECT_FALSE(e->Edit());
  EXPECT_FALSE(e->HasEditor());
  EXPECT_FALSE(e->Execute(1, false));
  e->GetMenuItems();
  EXPECT_TRUE(menu.actions().isEmpty());
  QAction* item = e->AddItem(QStringLiteral("Edit..."), 7, true);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0], item);
  // As a child of the menu, the action is deleted together with it and needs no other owner.
  EXPECT_EQ(item->parent(), &menu);
  EXPECT_EQ(item->text(), "Edit...");
  EXPECT_EQ(item->data().toInt(), 7);
  EXPECT_TRUE(item->isChecked());
  EXPECT_FALSE(e->AddItem(QStringLiteral("Other"), 8, false)->isChecked());
}

}  // namespace
