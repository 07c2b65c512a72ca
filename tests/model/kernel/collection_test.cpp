/*
 * Checks the names that tie collection items to those of a parent report, and the XML and binary
 * forms of a collection. An unnamed item gets its class name and a number as its inherited name.
 * The XML writer uses that name to find the ancestor's item and store the differences, and the
 * reader uses it to update an item instead of adding one. Flags on the report choose between
 * updating and adding, and between the two binary forms. The last test covers the coding of
 * special characters in an object's texts.
 */
#include <gtest/gtest.h>

#include "model/data/kboVariables.h"
#include "model/kernel/kboCollection.h"
#include "model/kernel/kboCollectionStreams.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"

namespace {
// An item without a name of its own, with a text and a number.
class TTestItem : public TkboCollectionItem {
  KBO_CLASS(TTestItem, TkboCollectionItem)
 public:
  TTestItem() = default;
  // A new field has to be copied here as well, or it would be lost when a whole collection is
  // assigned.
  void Assign(TPersistent* source) override {
    auto* src = kbo::As<TTestItem>(source);
    FCaption = src->FCaption;
    FAmount = src->FAmount;
  }
  QString FCaption;
  int FAmount = 0;
};

class TTestItems : public TkboCollection {
  KBO_CLASS(TTestItems, TkboCollection)
 public:
  // The item class given here is what makes the casts in Item and AddItem valid.
  TTestItems() : TkboCollection(TTestItem::StaticClassInfo()) {}
  TTestItem* Item(int i) const { return static_cast<TTestItem*>(Items(i)); }
  TTestItem* AddItem(const QString& caption, int amount) {
    auto* item = static_cast<TTestItem*>(Add());
    item->FCaption = caption;
    item->FAmount = amount;
    return item;
  }
};
}  // namespace

KBO_CLASS_INFO(TTestItem, c) {
  c.prop("Caption", &TTestItem::FCaption, &TTestItem::FCaption);
  // With 0 as the default, a writer that skips defaults can leave the amount out.
  c.prop("Amount", &TTestItem::FAmount, &TTestItem::FAmount).def(0);
}
KBO_CLASS_INFO(TTestItems, c) {}

TEST(InheritedNames, NewItemsTakeTheFirstFreeNumberOfTheirClass) {
  TTestItems items;
  TTestItem* first = items.AddItem("a", 1);
  EXPECT_EQ(first->InheritedName(), "TTestItem1");
  EXPECT_EQ(items.AddItem("b", 2)->InheritedName(), "TTestItem2");
  items.Delete(0);
  // Just number 2 is in use after the deletion, so the new item gets 1 although it stands last.
  EXPECT_EQ(items.AddItem("c", 3)->InheritedName(), "TTestItem1");
  // Names are compared without case: one in other letters is taken too.
  items.Item(0)->SetInheritedName("ttestitem2");
  // Item 0 is "b" by now. Its new name still blocks number 2, and "c" holds number 1.
  EXPECT_EQ(items.AddItem("d", 4)->InheritedName(), "TTestItem3");
  // Setting a name by hand doesn't mark the item as inherited.
  EXPECT_FALSE(items.Item(0)->IsInherited);
}

TEST(InheritedNames, FindByInheritedNameCountsCase) {
  TTestItems items;
  items.AddItem("a", 1);
  TTestItem* second = items.AddItem("b", 2);
  EXPECT_EQ(items.FindByInheritedName("TTestItem2"), second);
  // Unlike the search for a free number, the lookup tells upper from lower case.
  EXPECT_EQ(items.FindByInheritedName("ttestitem2"), nullptr);
  EXPECT_EQ(items.FindByInheritedName("TTestItem9"), nullptr);
}

TEST(InheritedNames, VariablesAnswerTheirNames) {
  TkboVariables vars;
  TkboVariable* v = vars.Add();
  EXPECT_EQ(v->InheritedName(), "TkboVariable1");
  v->SetName("Total");
  EXPECT_EQ(v->InheritedName(), "Total");
  EXPECT_EQ(vars.FindByInheritedName("Total"), v);
  // A named variable takes no number from the rule; the next unnamed one does.
  EXPECT_EQ(vars.Add()->InheritedName(), "TkboVariable1");
  v->SetName("");
  // The second variable answers the same name at this point, so clearing a name can leave two
  // items with equal ones.
  EXPECT_EQ(v->InheritedName(), "TkboVariable1");
}

TEST(InheritedNames, TheSerializerNeverWritesThem) {
  TTestItems items;
  TTestItem* item = items.AddItem("x", 5);
  TkboXMLSerializer s(nullptr);
  // Even with defaults written out, the inherited name must stay away from the text.
  s.SerializeDefaultValues = true;
  const QByteArray text = s.ObjToXML(item);
  EXPECT_EQ(text, " Caption=\"x\" Amount=\"5\"");
}

namespace {
// A report and a parent report holding the same kind of collection.
class CollectionStreams : public ::testing::Test {
 protected:
  // The order matters: "kept" becomes TTestItem1 and "changed" TTestItem2, the names the tests
  // look for.
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    parentItems.AddItem("kept", 1);
    parentItems.AddItem("changed", 2);
  }
  // The report was made without an owner, so the fixture has to free it.
  void TearDown() override { TObject::Free(report); }

  TkboReport* report = nullptr;
  TTestItems parentItems;
};
}  // namespace

TEST_F(CollectionStreams, XMLWritesInheritedItemsAsDifferences) {
  TTestItems items;
  items.Assign(&parentItems);  // the inherited names come along with the items
  items.Item(0)->SetInheritedName("TTestItem1");
  items.Item(1)->SetInheritedName("TTestItem2");
  items.Item(1)->FAmount = 7;
  // This item has no counterpart among the parent's items, so it is written in full and without a
  // name.
  items.AddItem("own", 3);

  TkboXMLItem root;
  kboWriteCollectionXML(&items, "Items", &root, report, &parentItems);
  ASSERT_EQ(root.Count(), 1);
  TkboXMLItem* element = root.Items(0);
  EXPECT_EQ(element->Name(), "Items");
  ASSERT_EQ(element->Count(), 3);
  EXPECT_EQ(element->Items(0)->Name(), "item");
  // An unchanged item still leaves an element, with nothing but its name.
  EXPECT_EQ(element->Items(0)->Text(), " InheritedName=\"TTestItem1\"");
  EXPECT_EQ(element->Items(1)->Text(), " InheritedName=\"TTestItem2\" Amount=\"7\"");
  EXPECT_EQ(element->Items(2)->Text(), " Caption=\"own\" Amount=\"3\"");

  // Without an ancestor every item is written against its defaults.
  TkboXMLItem plain;
  kboWriteCollectionXML(&items, "Items", &plain, report);
  // The item has an inherited name here too, but without an ancestor it isn't written.
  EXPECT_EQ(plain.Items(0)->Items(0)->Text(), " Caption=\"kept\" Amount=\"1\"");
}

TEST_F(CollectionStreams, XMLReadUpdatesInheritedItemsOfAnInheritedObject) {
  TkboXMLItem element;
  element.Add("item")->SetText(" InheritedName=\"TTestItem2\" Amount=\"7\"");
  element.Add("item")->SetText(" InheritedName=\"Gone\" Amount=\"8\"");
  element.Add("item")->SetText(" Caption=\"own\" Amount=\"3\"");

  TTestItems items;
  items.Assign(&parentItems);
  items.Item(1)->SetInheritedName("TTestItem2");
  // This flag makes the reader look items up by name instead of adding each element.
  report->SetInheritedFlag(true);
  // The three elements take three paths: TTestItem2 is updated, Gone is dropped and the nameless
  // one is added, so 2 items become 3.
  kboReadCollectionXML(&items, &element, report, &parentItems);
  ASSERT_EQ(items.Count(), 3);  // the item of a missing name is skipped
  // The element holds no caption, so the value from the parent stays.
  EXPECT_EQ(items.Item(1)->FCaption, "changed");
  EXPECT_EQ(items.Item(1)->FAmount, 7);
  EXPECT_TRUE(items.Item(1)->IsInherited);
  // The flag goes to items an element has named; this one had none.
  EXPECT_FALSE(items.Item(0)->IsInherited);
  EXPECT_EQ(items.Item(2)->FCaption, "own");

  // In an object of the report itself every element is a new item.
  report->SetInheritedFlag(false);
  TTestItems fresh;
  kboReadCollectionXML(&fresh, &element, report, &parentItems);
  // Now the element named Gone makes an item too.
  ASSERT_EQ(fresh.Count(), 3);
  EXPECT_EQ(fresh.Item(0)->FAmount, 7);
  // The name comes from the element: by the numbering rule a first item would be TTestItem1.
  EXPECT_EQ(fresh.Item(0)->InheritedName(), "TTestItem2");
}

TEST_F(CollectionStreams, BinaryFormsRoundTrip) {
  TTestItems items;
  items.AddItem(QStringLiteral("Grüße"), 4);
  items.AddItem("b", 0);
  for (bool serializing : {true, false}) {
    report->SetIsSerializing(serializing);
    TMemoryStream stream;
    TWriter writer(stream);
    kboWriteCollectionStream(&items, writer, report);
    stream.SetPosition(0);
    // The first byte tells the two forms apart, and one reading routine must accept both.
    EXPECT_EQ(uint8_t(stream.Data().at(0)), serializing ? vaList : vaCollection);

    TTestItems read;
    // An item already there shows that reading replaces the content: the count below is 2, not 3.
    read.AddItem("old", 1);
    TReader reader(stream);
    kboReadCollectionStream(&read, reader, report);
    ASSERT_EQ(read.Count(), 2) << serializing;
    EXPECT_EQ(read.Item(0)->FCaption, QStringLiteral("Grüße"));
    EXPECT_EQ(read.Item(0)->FAmount, 4);
    EXPECT_EQ(read.Item(1)->FCaption, "b");
    // The reader must use up the whole value, its end mark included, or whatever follows in a
    // stream would be misread.
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

TEST_F(CollectionStreams, BinaryReadRefusesOtherValues) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteInteger(5);
  stream.SetPosition(0);
  TTestItems read;
  read.AddItem("old", 1);
  TReader reader(stream);
  EXPECT_THROW(kboReadCollectionStream(&read, reader, report), EReadError);
  // The value's type must be checked before the old items are cleared, so a refused read changes
  // nothing.
  EXPECT_EQ(read.Count(), 1);
}

TEST(EscapeObjectStrings, EncodesHighBytesAndDecodesThemBack) {
  TkboVariables vars;
  TkboVariable* v = vars.Add();
  v->SetName(QStringLiteral("Größe"));
  // The euro sign lies beyond Latin-1, so the coding has to handle more than one-byte characters.
  v->SetValue(Variant(QStringLiteral("€ 5")));
  kboEscapeObjectStrings(v, true);
  for (QChar c : v->Name() + v->Value().AsString()) EXPECT_LT(c.unicode(), 0x80);
  // Character #1 opens a coded character; plain letters stay as they are.
  EXPECT_TRUE(v->Name().startsWith("Gr\x01"));
  kboEscapeObjectStrings(v, false);
  EXPECT_EQ(v->Name(), QStringLiteral("Größe"));
  EXPECT_EQ(v->Value().AsString(), QStringLiteral("€ 5"));

  // Only texts are touched; a #1 at the very end stays.
  v->SetValue(Variant(12));
  // Nothing follows this #1, so there is no code to decode and the text must come back whole.
  v->SetName(QStringLiteral("a\x01"));
  kboEscapeObjectStrings(v, false);
  EXPECT_EQ(v->Name(), QStringLiteral("a\x01"));
  // The number must not have been turned into text on the way.
  EXPECT_EQ(v->Value().VType(), varInteger);
}
