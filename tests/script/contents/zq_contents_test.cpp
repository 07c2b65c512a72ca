// The contents tree of a script, as the designer's code tree shows it.
#include <gtest/gtest.h>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboEvents.h"
#include "script/contents/zq_icontents.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/events/zq_ieventadapters.h"
#include "script/xml/zq_xml.h"
#include "tests/script/zq_test_util.h"

// Only the event OnGo is published here. Name and Tag in the expected trees come from TComponent,
// so a class is listed together with the published members it inherits.
class TContentsThing : public TComponent {
  KBO_CLASS(TContentsThing, TComponent)
 public:
  using TComponent::TComponent;
  TNotifyEvent OnGo;
};

KBO_CLASS_INFO(TContentsThing, c) { c.event("OnGo", &TContentsThing::OnGo); }

namespace {

// Each test gets a freshly filled script, so a test may register more, as the one for escaping
// does, without changing the tree another one expects.
class ZqContents : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    // One handler can stand behind all these methods because the tests only list the declarations
    // and never call them.
    const TzqCallMethodNewEvent none = [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
      return Variant(0);
    };
    S->AddMethod(QStringLiteral("function Twice(X: Integer): Integer"), none, QStringLiteral("Math"),
                 QStringLiteral("Doubles X"));
    // Registered after Twice and with the category in capitals. Beep sorts before Twice, so the
    // shared node takes its name from MATH, and its title is then set to Math when Twice is
    // reached.
    S->AddMethod(QStringLiteral("procedure Beep"), none, QStringLiteral("MATH"), QStringLiteral("Beeps"));
    S->AddMethod(QStringLiteral("function Up(S: String): String"), none, QStringLiteral("Text"),
                 QStringLiteral("Upper case"));
    TzqClassVariable* thing = S->AddClass(TContentsThing::StaticClassInfo(), QStringLiteral("TComponent"));
    thing->AddProperty(QStringLiteral("Size"), QStringLiteral("Integer"),
                       [](TObject*, const kbo::ClassInfo*, const QString&) { return Variant(0); });
    thing->AddMethod(QStringLiteral("procedure Go(Fast: Boolean)"), none);
    // The index gets a type but no name here; the tree writes it with a generated one, as p0.
    thing->AddIndexProperty(QStringLiteral("Cells"), QStringLiteral("Integer"), QStringLiteral("String"),
                            none);
    thing->AddEvent(QStringLiteral("OnGo"), zqMakeEvent<TzqNotifyEvent>);
    S->AddEnum(QStringLiteral("TMode"), QStringLiteral("mdFast, mdSlow"));
    S->AddEnum(QStringLiteral("TSolo"), QString());
    S->AddVariable(QStringLiteral("Count"), QStringLiteral("Integer"), 3);
    S->AddConst(QStringLiteral("Limit"), QStringLiteral("Integer"), 10);
  }

  // The tree below a fresh root, written as one line.
  QByteArray Contents(bool functionsOnly) {
    // The root of a new document has no name, which is why the expected text opens with <> and
    // ends with </>.
    TzqXMLDocument doc;
    zqGenerateXMLContents(S.get(), doc.Root(), functionsOnly);
    return Written(doc);
  }
  static QByteArray Written(const TzqXMLDocument& doc) {
    TMemoryStream stream;
    doc.SaveToStream(stream);
    // Data gives the whole buffer whatever the position, so there is no need to rewind after
    // saving.
    return stream.Data();
  }

  Owned<TzqScript> S;
};

// Each line of the tree.
QByteArrayList Lines(const QByteArray& xml) {
  QByteArray text = xml;
  // Breaks the text only where two tags meet, so an element and its attributes stay on one line:
  // <a><b/></a> becomes three lines.
  text.replace("><", ">\n<");
  return text.split('\n');
}

TEST_F(ZqContents, TreeOfASmallScript) {
  // Functions are sorted by name, but the members of the class are not: the published properties
  // lead, then Size, Go, Cells and OnGo follow in the order SetUp added them.
  const QByteArrayList expected{
      R"x(<?xml version="1.0"?>)x",
      R"x(<>)x",
      R"x(<Functions>)x",
      // Categories that differ in case share one node, named
      // by the first function in name order, titled by the last.
      R"x(<MATH text="Math">)x",
      R"x(<item text="procedure Beep" description="Beeps"/>)x",
      R"x(<item text="function Twice(X: Integer): Integer" description="Doubles X"/>)x",
      R"x(</MATH>)x",
      R"x(<Text text="Text">)x",
      R"x(<item text="function Up(S: String): String" description="Upper case"/>)x",
      R"x(</Text>)x",
      R"x(</Functions>)x",
      R"x(<Classes>)x",
      R"x(<item text="TContentsThing = class(TComponent)">)x",
      R"x(<item text="property Name: String"/>)x",
      R"x(<item text="property Tag: Integer"/>)x",
      R"x(<item text="property Size: Integer"/>)x",
      R"x(<item text="procedure Go(Fast: Boolean)"/>)x",
      R"x(<item text="index property Cells(p0: Integer): String"/>)x",
      R"x(<item text="event OnGo"/>)x",
      R"x(</item>)x",
      R"x(</Classes>)x",
      R"x(<Types>)x",
      R"x(<item text="TMode: (mdFast,mdSlow)"/>)x",
      // Its only variable bears the type's name: no values.
      R"x(<item text="TSolo: ()"/>)x",
      R"x(</Types>)x",
      R"x(<Variables>)x",
      R"x(<item text="Count: Integer"/>)x",
      R"x(</Variables>)x",
      R"x(<Constants>)x",
      R"x(<item text="Limit: Integer = 10"/>)x",
      R"x(</Constants>)x",
      R"x(</>)x",
  };
  EXPECT_EQ(Lines(Contents(false)), expected);
}

TEST_F(ZqContents, GroupsAlwaysExist) {
  Owned<TzqScript> empty(kbo::Create<TzqScript>(nullptr));
  TzqXMLDocument doc;
  // The script has no registrations of its own, yet the five groups are written, each as an empty
  // element.
  zqGenerateXMLContents(empty.get(), doc.Root(), false);
  const QByteArray groups =
      R"x(<?xml version="1.0"?><><Functions/><Classes/><Types/><Variables/><Constants/></>)x";
  EXPECT_EQ(Written(doc), groups);
  // Existing groups are found without regard to case and kept.
  TzqXMLDocument again;
  // The group exists before the call, so it keeps its place at the front and its spelling, and the
  // missing four are appended behind it.
  again.Root()->Add()->SetName("CLASSES");
  // With functionsOnly set, S still has a class, types, a variable and a constant, but those
  // groups stay empty; only Functions is filled.
  zqGenerateXMLContents(S.get(), again.Root(), true);
  const QByteArray written = Written(again);
  const QByteArray start = R"x(<?xml version="1.0"?><><CLASSES/><Functions><MATH)x";
  const QByteArray end = R"x(</Functions><Types/><Variables/><Constants/></>)x";
  EXPECT_TRUE(written.startsWith(start)) << written.data();
  EXPECT_TRUE(written.endsWith(end)) << written.data();
}

// A quote and markup in a value are escaped, and read back as they were.
TEST_F(ZqContents, ValuesAreEscaped) {
  const QString value = QStringLiteral("say \"<hi>\" & go");
  S->AddConst(QStringLiteral("Quote"), QStringLiteral("String"), value);
  TzqXMLDocument doc;
  // This document is read back, and XML knows no element without a name, so the root needs one
  // here.
  doc.Root()->SetName("contents");
  zqGenerateXMLContents(S.get(), doc.Root(), false);
  TMemoryStream stream;
  doc.SaveToStream(stream);
  // Saving leaves the position behind the last byte, and loading has to start at the first.
  stream.SetPosition(0);
  TzqXMLDocument back;
  back.LoadFromStream(stream);
  TzqXMLItem* constants = back.Root()->FindItem("Constants");
  // Limit from SetUp is item 0 and Quote item 1. The test stops here on another count, because the
  // next line reads item 1.
  ASSERT_EQ(constants->Count(), 2);
  EXPECT_EQ(QString::fromUtf8(constants->Items(1)->Prop("text")), QStringLiteral("Quote: String = ") + value);
}

TEST_F(ZqContents, MembersOfAClassAndItsAncestors) {
  S->AddClass(TComponent::StaticClassInfo(), QStringLiteral("TPersistent"))
      ->AddMethod(QStringLiteral("procedure Stop"), [](TObject*, const kbo::ClassInfo*, const QString&,
                                                       TzqMethodHelper*) { return Variant(0); });
  S->AddClass(TStringList::StaticClassInfo(), QStringLiteral("TStrings"));
  TzqXMLItem item;
  // The item belongs to no document: the members are added directly below whatever item is passed.
  zqGenerateMembers(S.get(), TContentsThing::StaticClassInfo(), &item);
  QByteArrayList texts;
  // TComponent sorts before TContentsThing, so its Name, Tag and Stop come first. Name and Tag
  // then appear again, because the second registration lists its inherited published properties
  // too.
  for (int i = 0; i < item.Count(); ++i) texts << item.Items(i)->Prop("text");
  // By the order of the registrations' names; the string list is no ancestor.
  EXPECT_EQ(texts, (QByteArrayList{"property Name: String", "property Tag: Integer", "procedure Stop",
                                   "property Name: String", "property Tag: Integer", "property Size: Integer",
                                   "procedure Go(Fast: Boolean)", "index property Cells(p0: Integer): String",
                                   "event OnGo"}));
}

}  // namespace
