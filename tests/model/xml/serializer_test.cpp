#include <gtest/gtest.h>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboMath.h"
#include "tests/model/class_registration.h"
#include "tests/model/serializer_objects.h"

namespace {
class Serializer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const kbo::ClassInfo* ci : Classes())
      registered.push_back(std::make_unique<TempClassRegistration>(*ci));
    report = kbo::Create<TkboReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
    page->SetName("Page1");
    band = kbo::Create<TSerBand>(page);
    band->SetName("Band1");
    memo = kbo::Create<TSerMemo>(band);
    memo->SetName("Memo1");
  }
  void TearDown() override {
    TObject::Free(report);
    registered.clear();
  }
  // What the test reads by class name.
  static std::vector<const kbo::ClassInfo*> Classes() {
    return {&TSerMemo::StaticClassInfo(), &TSerBand::StaticClassInfo(), &TkboPage::StaticClassInfo(),
            &TkboReport::StaticClassInfo()};
  }
  // Reads a page element holding Band1 with one memo element per text.
  void ReadIntoPage(std::initializer_list<QByteArray> memoTexts) {
    TkboXMLDocument doc;
    TkboXMLItem* root = doc.Root();
    root->SetName("TkboPage");
    TkboXMLItem* b = root->Add("TSerBand");
    b->SetText("Name=\"Band1\"");
    for (const QByteArray& text : memoTexts) b->Add("TSerMemo")->SetText(text);
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    s.ReadRootComponent(page, root);
  }
  QByteArray Attrs(TPersistent* obj, TPersistent* ancestor = nullptr, bool defaults = false) {
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    s.SerializeDefaultValues = defaults;
    return s.ObjToXML(obj, {}, ancestor);
  }
  TkboReport* report;
  TkboPage* page;
  TSerBand* band;
  TSerMemo* memo;
  std::vector<std::unique_ptr<TempClassRegistration>> registered;
};
}  // namespace

TEST_F(Serializer, WritesWhatDiffersFromDefaults) {
  // Positions are always written; the empty string list too; the memo text
  // without the line end after its last line.
  memo->Memo()->SetText("Hello\nWorld\n");
  EXPECT_EQ(Attrs(memo),
            " Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Lines.Text=\"\" Text=\"Hello&#10;World\"");
  memo->FFlag = false;
  memo->FKind = skThree;
  memo->FCaption = "a<\"b\">";
  memo->SetLeft(37.7953);
  memo->FBuddy = band;
  memo->FExtra = 0x1234;
  TFont f;
  f.Assign(memo->Font());
  f.SetStyle({fsBold});
  memo->SetFont(&f);
  const QByteArray text = Attrs(memo);
  for (const char* part :
       {" Left=\"37.7953\"", " Font.Style=\"1\"", " ParentFont=\"0\"", " Flag=\"0\"", " Kind=\"skThree\"",
        " Caption=\"a&#60;&#34;b&#34;&#62;\"", " Buddy=\"Band1\"", " PropData=\"054578747261033412\""})
    EXPECT_TRUE(text.contains(part)) << part << " in " << text.constData();
}

TEST_F(Serializer, DefaultValuesWrittenOnRequestExceptEmptyOnes) {
  const QByteArray text = Attrs(memo, nullptr, true);
  EXPECT_TRUE(text.contains(" Flag=\"1\""));
  EXPECT_TRUE(text.contains(" Kind=\"skOne\""));
  EXPECT_FALSE(text.contains("Caption="));
  EXPECT_FALSE(text.contains("Buddy="));
}

TEST_F(Serializer, AncestorDecidesWhatIsWritten) {
  auto* anc = kbo::Create<TSerMemo>(nullptr);
  anc->FBuddy = band;
  anc->FCaption = "x";
  anc->Memo()->SetText("same");
  memo->Memo()->SetText("same");
  memo->FCaption = "x";
  memo->FBuddy = nullptr;  // cleared in the child: written as nil
  EXPECT_EQ(Attrs(memo, anc), " Buddy=\"nil\"");
  TObject::Free(anc);
}

TEST_F(Serializer, BinaryRecordsDifferingFromTheAncestorsAreWritten) {
  auto* anc = kbo::Create<TSerMemo>(nullptr);
  anc->FBlob = QByteArray::fromHex("0000000000000000");
  memo->FBlob = anc->FBlob;
  EXPECT_FALSE(Attrs(memo, anc).contains("PropData="));
  // Other bytes with the same CRC-32: still a difference.
  memo->FBlob = QByteArray::fromHex("410671DB01000000");
  const QByteArray text = Attrs(memo, anc);
  EXPECT_TRUE(text.contains("PropData=")) << text.constData();
  TkboXMLSerializer s(nullptr);
  s.XMLToObj(text, anc);
  EXPECT_EQ(anc->FBlob, memo->FBlob);
  TObject::Free(anc);
}

TEST_F(Serializer, ReadsAttributesByKindAndPath) {
  TkboXMLSerializer s(nullptr);
  s.SetOwner(report);
  s.XMLToObj(
      R"( Flag="0" Kind="2" Caption="&#60;q&#62;" Font.Name="Courier New" Nothing.Name="x" l="10.5" t="1,5")"
      R"( Lines.Text="a&#10;b" Buddy="band1" PropData="0545787472610207" Left="bad")",
      memo);
  s.FixupReferences();
  EXPECT_FALSE(memo->FFlag);
  EXPECT_EQ(memo->FKind, skThree);
  EXPECT_EQ(memo->FCaption, "<q>");
  EXPECT_EQ(memo->Font()->Name(), "Courier New");
  EXPECT_EQ(memo->Left(), 10.5);
  EXPECT_EQ(memo->Top(), 1.5);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->FBuddy, band);
  EXPECT_EQ(memo->FExtra, 7);
  EXPECT_EQ(s.Errors().Count(), 1);  // the bad number, and reading went on

  s.XMLToObj(R"( Kind="skTwo" Kind="skNone")", memo);  // a name the type lacks leaves the value
  EXPECT_EQ(memo->FKind, skTwo);
  s.XMLToObj(R"( Left="1e99999999999999999999")", memo);  // too large: an error, not 0
  EXPECT_EQ(memo->Left(), 10.5);
  EXPECT_EQ(s.Errors().Count(), 2);
}

// A number no drawing can take (a damaged file's 1e300) is held to the bound
// where it is read, through the property and through the short attributes
// alike; numbers within the bound read as written.
TEST_F(Serializer, NumbersBeyondTheDrawableBoundAreHeldToIt) {
  struct Case {
    const char* Text;
    double Left;
  };
  const Case cases[] = {{R"( Left="1e300")", kboMaxAttrNumber}, {R"( l="1E300")", kboMaxAttrNumber},
                        {R"( l="-1e300")", -kboMaxAttrNumber},  {R"( Left="-1.7e308")", -kboMaxAttrNumber},
                        {R"( l="9999999.5")", 9999999.5},       {R"( Left="-2958465.5")", -2958465.5}};
  for (const Case& c : cases) {
    TkboXMLSerializer s(nullptr);
    s.XMLToObj(c.Text, memo);
    EXPECT_EQ(memo->Left(), c.Left) << c.Text;
    EXPECT_EQ(s.Errors().Count(), 0) << c.Text;
  }
}

// Texts are written without the line end after their last line; the lines
// read back are the lines written, an empty last line included.
TEST_F(Serializer, LinesReadBackAsWritten) {
  const QStringList cases[] = {{}, {"a"}, {"a", ""}, {"a", "", ""}, {"", "a"}, {"a", "", "b"}};
  for (const QStringList& lines : cases) {
    SCOPED_TRACE(lines.join('|').toStdString());
    memo->Memo()->Clear();
    memo->Lines()->Clear();
    for (const QString& line : lines) {
      memo->Memo()->Add(line);
      memo->Lines()->Add(line);
    }
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    auto* copy = static_cast<TSerMemo*>(s.ReadComponentStr(report, s.WriteComponentStr(memo), true));
    EXPECT_EQ(copy->Memo()->Count(), lines.size());
    EXPECT_EQ(copy->Memo()->Text(), memo->Memo()->Text());
    EXPECT_EQ(copy->Lines()->Text(), memo->Lines()->Text());
    TObject::Free(copy);
  }
  // Stored values with line ends of every kind at their end.
  const struct {
    const char* value;
    QStringList lines;
  } stored[] = {{"", {}},
                {"a", {"a"}},
                {"a&#10;", {"a", ""}},
                {"a&#13;", {"a"}},
                {"a&#13;&#10;", {"a", ""}},
                {"a&#13;&#13;", {"a", ""}},
                {"a&#10;&#13;", {"a", ""}},
                {"&#10;", {"", ""}}};
  for (const auto& c : stored) {
    SCOPED_TRACE(c.value);
    TkboXMLSerializer s(nullptr);
    s.XMLToObj(" u=\"" + QByteArray(c.value) + '"', memo);  // the short form of page objects
    QStringList lines;
    for (int i = 0; i < memo->Memo()->Count(); ++i) lines << memo->Memo()->Get(i);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(Serializer, TemplateRoundTripAndUnknownClasses) {
  memo->Memo()->SetText("text");
  memo->FBuddy = band;
  TMemoryStream stream;
  page->SaveToStream(stream);
  const QByteArray xml = stream.Data();
  EXPECT_TRUE(xml.contains("<TkboPage"));
  EXPECT_TRUE(xml.contains("<TSerMemo Name=\"Memo1\""));

  // Into a fresh report: the tree is rebuilt and references resolved.
  auto* other = kbo::Create<TkboReport>(nullptr);
  auto* page2 = kbo::Create<TkboPage>(other);
  stream.SetPosition(0);
  page2->LoadFromStream(stream);
  auto* memo2 = dynamic_cast<TSerMemo*>(other->FindObject("Memo1"));
  ASSERT_NE(memo2, nullptr);
  EXPECT_EQ(memo2->Memo()->Text(), "text\n");
  EXPECT_EQ(memo2->FBuddy, other->FindObject("Band1"));
  EXPECT_EQ(memo2->Parent()->Name(), "Band1");

  // Unknown classes: one message per class, the subtree skipped, the rest read.
  QByteArray broken = xml;
  broken.replace("<TSerMemo", "<TNoSuchMemo").replace("</TSerMemo>", "</TNoSuchMemo>");
  broken.replace("<TSerBand Name=\"Band1\"",
                 "<TSerBand Name=\"Band1\"><TNoSuchMemo Name=\"X\"/></TSerBand><TSerBand Name=\"Band2\"");
  TMemoryStream in(broken);
  auto* page3 = kbo::Create<TkboPage>(other);
  page3->SetName("Page3");
  page3->LoadFromStream(in);
  EXPECT_NE(other->FindObject("Band2"), nullptr);
  EXPECT_EQ(other->Errors().Count(), 1);
  EXPECT_EQ(other->Errors().Get(0), kboResources().Get("xrCantFindClass") + " TNoSuchMemo");
  TObject::Free(other);
}

TEST_F(Serializer, ExistingComponentOfTheSameNameIsUpdated) {
  ReadIntoPage({"Name=\"Memo1\" Caption=\"updated\""});
  EXPECT_EQ(memo->FCaption, "updated");
  EXPECT_EQ(report->AllObjects().size(), 3);
}

// A reference in binary records may name an object that comes later in the
// file: it is resolved with the other references, once the tree is read.
TEST_F(Serializer, PropDataReferencesWaitForTheWholeTree) {
  // The record Buddy with the identifier Later.
  ReadIntoPage({"Name=\"Memo1\" PropData=\"05427564647907054C61746572\"", "Name=\"Later\""});
  ASSERT_NE(report->FindObject("Later"), nullptr);
  EXPECT_EQ(memo->FBuddy, report->FindObject("Later"));
}

TEST_F(Serializer, OneLineFormAndCustomData) {
  TkboXMLSerializer s(nullptr);
  TkboComponent* c = s.ReadComponentStr(report, "TSerMemo l=\"1\" t=\"2\" u=\"word\"");
  auto* m = dynamic_cast<TSerMemo*>(c);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Left(), 1);
  EXPECT_EQ(m->Top(), 2);
  EXPECT_EQ(m->Memo()->Text(), "word\n");
  EXPECT_EQ(s.ReadComponentStr(report, "   "), nullptr);
  EXPECT_THROW(s.ReadComponentStr(report, "TNoSuchClass a=\"1\""), EClassNotFound);

  TMemoryStream stream;
  TkboXMLSerializer w(&stream);
  int saved = 0;
  w.OnSaveCustomData = [&](TkboXMLItem* item) {
    ++saved;
    item->SetProp("Key", "v");
  };
  w.WriteRootComponent(page);
  EXPECT_EQ(saved, 1);
  stream.SetPosition(0);
  TkboXMLSerializer r(&stream);
  QByteArray got;
  r.OnGetCustomData = [&](TkboXMLItem* item) { got = item->Prop("Key"); };
  auto* other = kbo::Create<TkboReport>(nullptr);
  auto* page2 = kbo::Create<TkboPage>(other);
  r.SetOwner(other);
  r.ReadRootComponent(page2);
  EXPECT_EQ(got, "v");
  EXPECT_EQ(r.Errors().Count(), 0);
  EXPECT_NE(other->FindObject("Memo1"), nullptr);
  TObject::Free(other);
}

TEST_F(Serializer, AllDiffIsTheAttributeTextAndTheDifference) {
  auto* ref = kbo::Create<TSerMemo>(band);
  ref->SetLeft(5);
  memo->SetLeft(7);
  const QByteArray text = memo->AllDiff(ref);
  EXPECT_TRUE(text.startsWith("Left=\"7\""));
  EXPECT_TRUE(text.endsWith("  l=\"7\" u=\"\""));
}

// Templates and source pages hold the style set's own bits (strike-out 4,
// underline 8, as files of earlier versions do); the difference texts of page
// objects count underline 4 and strike-out 8. Each reads back as written.
TEST_F(Serializer, FontStylesReadBackInTheOrderOfTheirText) {
  struct Case {
    TFontStyles style;
    const char* templ;
    const char* diff;
  };
  const Case cases[] = {
      {{fsUnderline}, "8", "4"}, {{fsStrikeOut}, "4", "8"}, {{fsBold, fsUnderline}, "9", "5"}};
  auto* ref = kbo::Create<TSerMemo>(band);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    TFont f;
    f.Assign(memo->Font());
    f.SetStyle(c.style);
    memo->SetFont(&f);
    const QByteArray templ = Attrs(memo);
    EXPECT_TRUE(templ.contains(QByteArray(" Font.Style=\"") + c.templ + '"')) << templ.constData();
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    TkboComponent* fromTemplate = s.ReadComponentStr(report, "TSerMemo" + templ, true);
    EXPECT_EQ(fromTemplate->Font()->Style(), c.style);

    const QByteArray diff = memo->Diff(ref);
    EXPECT_TRUE(diff.contains(QByteArray(" Font.Style=\"") + c.diff + '"')) << diff.constData();
    // A page object: the source object's text, then its difference text.
    TkboComponent* fromDiff = s.ReadComponentStr(report, s.WriteComponentStr(ref) + ' ' + diff, true);
    EXPECT_EQ(fromDiff->Font()->Style(), c.style);
    // The full compact text: attributes and difference text together.
    TkboComponent* fromAll = s.ReadComponentStr(report, "TSerMemo " + memo->AllDiff(ref), true);
    EXPECT_EQ(fromAll->Font()->Style(), c.style);
    for (TkboComponent* o : {fromTemplate, fromDiff, fromAll}) TObject::Free(o);
  }
}

TEST_F(Serializer, InheritedObjectsCarryOnlyTheirDifferences) {
  auto* anc = kbo::Create<TSerMemo>(nullptr);
  anc->FCaption = "parent";
  anc->FBuddy = band;
  memo->FCaption = "";  // cleared in the child: written empty, not left out
  memo->FBuddy = band;
  memo->SetInheritedFlag(true);
  TMemoryStream stream;
  TkboXMLSerializer w(&stream);
  w.SetOwner(report);
  w.OnGetAncestor = [&](const QString& name, TPersistent*& a) {
    if (name == "Memo1") a = anc;
  };
  w.WriteRootComponent(band);
  const QByteArray xml = stream.Data();
  EXPECT_TRUE(xml.contains("<inherited Name=\"Memo1\" Caption=\"\""));
  EXPECT_FALSE(xml.contains("Buddy="));

  // Read back over the existing objects; an inherited element without a
  // match is skipped with everything under it.
  memo->FCaption = "again";
  QByteArray withOrphan = xml;
  withOrphan.replace("</TSerBand>",
                     "<inherited Name=\"Gone\"><TSerMemo Name=\"Child\"/></inherited></TSerBand>");
  TMemoryStream in(withOrphan);
  TkboXMLSerializer r(&in);
  r.SetOwner(report);
  r.ReadRootComponent(band);
  EXPECT_EQ(memo->FCaption, "");
  EXPECT_EQ(report->FindObject("Child"), nullptr);
  EXPECT_EQ(r.Errors().Count(), 0);
  TObject::Free(anc);
}

TEST_F(Serializer, FixupsRefuseComponentsOfTheWrongClass) {
  auto* other = kbo::Create<TSerMemo>(band);
  other->SetName("Memo2");
  TkboXMLSerializer s(nullptr);
  s.SetOwner(report);
  // Buddy takes any report object; a nested font can't take a component.
  s.XMLToObj(" Buddy=\"Memo2\" Font=\"Memo2\"", memo);
  s.FixupReferences();
  EXPECT_EQ(memo->FBuddy, other);
  EXPECT_EQ(memo->Font()->Name(), "Arial");
  s.XMLToObj(" Buddy=\"nil\"", memo);
  s.FixupReferences();
  EXPECT_EQ(memo->FBuddy, nullptr);
}

namespace {
// How a round trip treats a published property: a value it carries, a list
// of lines, an object the holder owns (font, frame, fill, highlight, display
// format ...) walked property by property, or neither: a component's name,
// events, references to other components, which are not owned, what a report
// load leaves to the running program (its parent template, read in as it
// loads; where settings and temporary files go; how errors are reported).
enum class TSerPropRole { Value, Lines, Owned, Skipped };

TSerPropRole SerPropRole(const TObject* holder, const kbo::PropInfo& p) {
  static const QStringList notCarried = {"ParentReport", "IniFile",    "TempDir",
                                         "UseFileCache", "SilentMode", "NewSilentMode"};
  if (notCarried.contains(p.Name) || p.Kind == kbo::TypeKind::Method ||
      (p.Name == "Name" && holder->InheritsFrom(TComponent::StaticClassInfo())))
    return TSerPropRole::Skipped;
  if (p.Kind != kbo::TypeKind::Class) return p.IsWritable() ? TSerPropRole::Value : TSerPropRole::Skipped;
  const kbo::ClassInfo* c = p.PropClass();
  if (!c || c->InheritsFrom(TComponent::StaticClassInfo())) return TSerPropRole::Skipped;
  return c->InheritsFrom(TStrings::StaticClassInfo()) ? TSerPropRole::Lines : TSerPropRole::Owned;
}

// Owned objects own objects in turn (a frame its lines); no deeper.
constexpr int kSerOwnedDepth = 4;

// Gives every published property of Obj, and of the objects it owns, a value
// other than the one it has; an enumeration moves Step names on. Round 4
// empties the texts, which for a text that starts with one is a change.
void SerChangeEveryProperty(TObject* obj, int step, int depth = 0) {
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    switch (SerPropRole(obj, *p)) {
      case TSerPropRole::Owned:
        if (TObject* sub = p->GetObj(obj); sub && depth < kSerOwnedDepth)
          SerChangeEveryProperty(sub, step, depth + 1);
        break;
      case TSerPropRole::Lines:
        if (auto* lines = kbo::As<TStrings>(p->GetObj(obj))) lines->Add("line \"<&");
        break;
      case TSerPropRole::Value:
        switch (p->Kind) {
          case kbo::TypeKind::Boolean:
            p->SetOrd(obj, p->GetOrd(obj) ? 0 : 1);
            break;
          case kbo::TypeKind::Enumeration:
            p->SetOrd(obj, (p->GetOrd(obj) + step) % p->Enum->Count());
            break;
          case kbo::TypeKind::Set:
            p->SetOrd(obj, p->GetOrd(obj) ^ step);
            break;
          case kbo::TypeKind::Integer:
          case kbo::TypeKind::Int64:
            p->SetOrd(obj, p->GetOrd(obj) + 7 * step);
            break;
          case kbo::TypeKind::Float:
            p->SetFloat(obj, p->GetFloat(obj) + 12.25 * step);
            break;
          case kbo::TypeKind::String:
            if (step != 4) {
              p->SetStr(obj, p->GetStr(obj) + "x\"<&\n");
            } else {
              try {
                p->SetStr(obj, QString());
              } catch (const Exception&) {  // a text that may not be empty (a dataset's name) stays
              }
            }
            break;
          default:
            break;
        }
        break;
      case TSerPropRole::Skipped:
        break;
    }
  }
}

std::string SerStoredFloat(double value) {
  char text[32];
  return std::string(text, size_t(FloatToText(text, value)));
}

// Compares every stored property of Copy with Obj's, the owned objects'
// too; a difference names the property by its path from the component.
void SerExpectSameProperties(const TObject* copy, const TObject* obj, const QString& path = {},
                             int depth = 0) {
  if (&copy->ClassType() != &obj->ClassType()) {
    ADD_FAILURE() << path.toStdString() << " is a " << copy->ClassName().toStdString() << ", not a "
                  << obj->ClassName().toStdString();
    return;
  }
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    if (!p->IsStored(obj)) continue;
    const std::string where = (path.isEmpty() ? p->Name : path + u'.' + p->Name).toStdString();
    switch (SerPropRole(obj, *p)) {
      case TSerPropRole::Owned: {
        const TObject* sub = p->GetObj(obj);
        const TObject* subCopy = p->GetObj(copy);
        if (!sub || depth >= kSerOwnedDepth) break;
        if (!subCopy)
          ADD_FAILURE() << where << " is missing";
        else
          SerExpectSameProperties(subCopy, sub, QString::fromStdString(where), depth + 1);
        break;
      }
      case TSerPropRole::Lines: {
        const auto* lines = kbo::As<TStrings>(p->GetObj(obj));
        const auto* linesCopy = kbo::As<TStrings>(p->GetObj(copy));
        if (lines && linesCopy) {
          EXPECT_EQ(linesCopy->Text(), lines->Text()) << where;
        }
        break;
      }
      case TSerPropRole::Value:
        if (p->IsOrdinal()) {
          EXPECT_EQ(p->GetOrd(copy), p->GetOrd(obj)) << where;
        } else if (p->Kind == kbo::TypeKind::Float) {
          // Numbers are stored to 15 significant digits.
          EXPECT_EQ(SerStoredFloat(p->GetFloat(copy)), SerStoredFloat(p->GetFloat(obj))) << where;
        } else if (p->Kind == kbo::TypeKind::String) {
          EXPECT_EQ(p->GetStr(copy), p->GetStr(obj)) << where;
        }
        break;
      case TSerPropRole::Skipped:
        break;
    }
  }
}

// A copy of Obj read back from its one-line text.
TkboComponent* SerOneLineCopy(TkboComponent* obj, TkboReport* owner) {
  TkboXMLSerializer s(nullptr);
  s.SetOwner(owner);
  return s.ReadComponentStr(owner, s.WriteComponentStr(obj), true);
}

// Loads a snapshot into Target as the designer's undo does: a report takes
// it as its own earlier state, without asking for its password, with its
// errors raised.
void SerLoadSnapshot(TkboComponent* target, const QByteArray& snapshot) {
  if (TkboReport* r = target->AsReport()) {
    r->SetReloading(true);
    r->SetRestoringSnapshot(true);
    r->EngineOptions()->SetNewSilentMode(simReThrow);
  }
  TMemoryStream stream(snapshot);
  target->LoadFromStream(stream);
}

QByteArray SerSnapshot(TkboComponent* obj) {
  TMemoryStream stream;
  obj->SaveToStream(stream, true, false);
  return stream.Data();
}

// A copy of Obj read back from the snapshot the designer's undo takes.
TkboComponent* SerSnapshotCopy(TkboComponent* obj, TkboReport* owner) {
  auto* copy = static_cast<TkboComponent*>(obj->ClassType().Create(owner));
  SerLoadSnapshot(copy, SerSnapshot(obj));
  return copy;
}
}  // namespace

// Every registered report object class survives a round trip with all its
// published properties, and those of the objects it owns, changed from
// their defaults: through its one-line text, and through the snapshot the
// designer takes for each undo step.
TEST_F(Serializer, EveryRegisteredClassRoundTrips) {
  const struct {
    const char* Name;
    TkboComponent* (*RoundTrip)(TkboComponent* obj, TkboReport* owner);
  } forms[] = {{"one-line text", &SerOneLineCopy}, {"snapshot", &SerSnapshotCopy}};
  int classes = 0;
  for (const kbo::ClassInfo* cls : kbo::RegisteredClasses()) {
    if (cls->IsAbstract() || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) continue;
    ++classes;
    // Three rounds, so that each kind an object may take (a fill's brush,
    // gradient or glass) has its own properties changed in one of them, and
    // one with the texts emptied.
    for (int step = 1; step <= 4; ++step)
      for (const auto& form : forms) {
        SCOPED_TRACE(cls->Name().toStdString() + ", " + form.Name + ", round " + std::to_string(step));
        auto* obj = static_cast<TkboComponent*>(cls->Create(report));
        SerChangeEveryProperty(obj, step);
        TkboComponent* copy = form.RoundTrip(obj, report);
        SerExpectSameProperties(copy, obj);
        TObject::Free(copy);
        TObject::Free(obj);
      }
  }
  EXPECT_GT(classes, 0);
}

namespace {
// Every property of Obj that files may hold, and those of the objects it
// owns, starts at its declared default: an ordinal at the one declared, a
// text empty unless it has no default.
void SerExpectDeclaredDefaults(const TObject* obj, const std::string& path, int depth = 0) {
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    if (!p->StoredFn && !p->StoredFlag) continue;
    const std::string where = path + '.' + p->Name.toStdString();
    switch (SerPropRole(obj, *p)) {
      case TSerPropRole::Owned:
        if (const TObject* sub = p->GetObj(obj); sub && depth < kSerOwnedDepth)
          SerExpectDeclaredDefaults(sub, where, depth + 1);
        break;
      case TSerPropRole::Value:
        if (p->IsOrdinal() && p->Default) {
          EXPECT_EQ(p->GetOrd(obj), *p->Default) << where;
        } else if (p->Kind == kbo::TypeKind::String && p->EmptyIsDefault) {
          EXPECT_EQ(p->GetStr(obj).toStdString(), "") << where << " starts with a text: it needs nodefault()";
        }
        break;
      default:
        break;
    }
  }
}
}  // namespace

// A value equal to its declared default is left out of a template and reads
// back as what a new object holds: the two must be one, or the value is
// lost on the way.
TEST_F(Serializer, NewObjectsHoldTheirDeclaredDefaults) {
  for (const kbo::ClassInfo* cls : kbo::RegisteredClasses()) {
    if (cls->IsAbstract() || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) continue;
    auto* obj = static_cast<TkboComponent*>(cls->Create(report));
    SerExpectDeclaredDefaults(obj, cls->Name().toStdString());
    TObject::Free(obj);
  }
}

// Undo loads a report's snapshot over the report itself: every change made
// since is taken back, to a default value too.
TEST_F(Serializer, ReportUndoneToItsFirstState) {
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE("round " + std::to_string(step));
    auto* first = kbo::Create<TkboReport>(report);
    auto* changed = kbo::Create<TkboReport>(report);
    SerChangeEveryProperty(changed, step);
    SerLoadSnapshot(changed, SerSnapshot(first));
    SerExpectSameProperties(changed, first);
    TObject::Free(changed);
    TObject::Free(first);
  }
}

// Damaged templates and binary records: errors, never a crash.
TEST_F(Serializer, DamagedTemplatesFailCleanly) {
  memo->Memo()->SetText("text");
  memo->FExtra = 300;
  memo->FBuddy = band;
  TMemoryStream stream;
  page->SaveToStream(stream);
  const QByteArray xml = stream.Data();
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    QByteArray damaged = xml;
    if (round % 2)
      damaged.truncate(qsizetype(next() % uint32_t(xml.size())));
    else
      for (int k = 0; k < 4; ++k) damaged[qsizetype(next() % uint32_t(xml.size()))] = char(next() >> 16);
    auto* target = kbo::Create<TkboReport>(nullptr);
    auto* p = kbo::Create<TkboPage>(target);
    TMemoryStream in(damaged);
    try {
      p->LoadFromStream(in);
    } catch (const Exception&) {
    }
    TObject::Free(target);
  }
  // Binary records in PropData that end early or carry garbage.
  for (const char* hex : {"05457874726102", "0545787472610AFFFFFFFF", "FF", "0545787472611E", ""}) {
    TkboXMLSerializer s(nullptr);
    s.XMLToObj(QByteArray(" PropData=\"") + hex + "\" Caption=\"after\"", memo);
    EXPECT_EQ(memo->FCaption, "after") << hex;
    memo->FCaption.clear();
  }
}

namespace {
// A report with a parent: its ancestor lookup answers from a fixed object.
class TInheritingReport : public TkboReport {
 public:
  using TkboReport::TkboReport;
  void GetAncestor(const QString& name, TPersistent*& ancestor) override {
    if (name == "Memo1") ancestor = Parent;
  }
  TPersistent* Parent = nullptr;
};
}  // namespace

// Reverting to the inherited state is one save and load with AncestorOnly:
// every value the child changed comes back as the parent's, defaults, empty
// texts and unset references included.
TEST_F(Serializer, AncestorOnlyRevertsToTheInheritedState) {
  auto* r = kbo::Create<TInheritingReport>(nullptr);
  auto* p = kbo::Create<TkboPage>(r);
  auto* m = kbo::Create<TSerMemo>(p);
  m->SetName("Memo1");
  auto* other = kbo::Create<TSerMemo>(p);
  other->SetName("Memo2");
  struct Case {
    const char* what;
    std::function<void(TSerMemo*)> parent;
  };
  const Case cases[] = {
      {"own values", [](TSerMemo* a) { a->FCaption = "inherited", a->FKind = skTwo; }},
      {"defaults", [](TSerMemo*) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* anc = kbo::Create<TSerMemo>(nullptr);
    c.parent(anc);
    r->Parent = anc;
    m->FCaption = "changed";
    m->FKind = skThree;
    m->FBuddy = other;
    m->Memo()->SetText("child");
    m->SetLeft(5);
    m->SetAncestorOnly(true);
    TMemoryStream stream;
    m->SaveToStream(stream);
    stream.SetPosition(0);
    m->LoadFromStream(stream);
    m->SetAncestorOnly(false);
    EXPECT_EQ(m->FCaption, anc->FCaption);
    EXPECT_EQ(m->FKind, anc->FKind);
    EXPECT_EQ(m->FBuddy, nullptr);
    EXPECT_EQ(m->Memo()->Text(), "");
    EXPECT_EQ(m->Left(), 0);
    TObject::Free(anc);
  }
  TObject::Free(r);
}

TEST_F(Serializer, ReportsHandTheirCustomDataAndAncestorsToTheSerializer) {
  auto* r = kbo::Create<TInheritingReport>(nullptr);
  auto* p = kbo::Create<TkboPage>(r);
  p->SetName("Page1");
  auto* m = kbo::Create<TSerMemo>(p);
  m->SetName("Memo1");
  m->FCaption = "same";
  auto* anc = kbo::Create<TSerMemo>(nullptr);
  anc->FCaption = "same";
  r->Parent = anc;
  int saved = 0;
  r->OnSaveCustomData = [&](TkboXMLItem* item) {
    ++saved;
    item->SetProp("K", "v");
  };

  TMemoryStream whole;
  r->SaveToStream(whole);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(whole.Data().contains("Caption="));  // equal to the parent's
  TMemoryStream pageOnly;
  p->SaveToStream(pageOnly);
  EXPECT_EQ(saved, 1);  // only the report writes its custom data

  // Reading: the report knows its serializer while the custom data comes in.
  TkboXMLSerializer* during = nullptr;
  r->OnGetCustomData = [&](TkboXMLItem*) { during = r->CurrentSerializer(); };
  whole.SetPosition(0);
  r->LoadFromStream(whole);
  EXPECT_NE(during, nullptr);
  EXPECT_EQ(r->CurrentSerializer(), nullptr);
  TObject::Free(anc);
  TObject::Free(r);
}
