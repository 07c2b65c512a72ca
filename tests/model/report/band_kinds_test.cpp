/*
 * Checks the band classes of the report model against one table of expected numbers, names,
 * descriptions and published properties, and checks that what a class publishes survives a trip
 * through XML. The table is walked twice: once to create a band from each row, once to compare its
 * leading rows with the list of band classes, so the order of its rows matters. The round trip
 * works through property descriptors: it changes plain values, saves the page, loads it into a
 * second report and compares two maps of texts. The last test covers the text a group header adds
 * to its difference from another header.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/report/kboSubreport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "tests/model/class_registration.h"
#include "tests/model/report/band_fixture.h"

namespace {

class BandKinds : public BandsInReport {};

// Joins the names in the order Properties() lists them, so a comparison with this text fails on a
// changed order as well as on a missing or extra property.
QString PublishedNames(const kbo::ClassInfo& cls) {
  QStringList names;
  for (const kbo::PropPtr& p : cls.Properties()) names << p->Name;
  return names.join(u' ');
}

// The common start of a kind's expected list. The row's own names are appended after a space, so
// these properties must be listed before those of the kind.
const QString BandBase = QStringLiteral(
    "Name Tag Description FillType Fill FillGap Font Height Left ParentFont Restrictions Top Visible Width "
    "Vertical OnAfterCalcHeight OnAfterPrint OnBeforePrint");
// Shared by the rows for the report title, the report summary and the child band.
const char* const Splittable = "AllowSplit Child KeepChild PrintChildIfInvisible StartNewPage Stretched";
// Shared by the six data band rows of the table and the TkboDataBand row. A property added to that
// base changes all seven.
const char* const DataBand =
    "Columns ColumnWidth ColumnGap DataSet DataSetName Filter FooterAfterEach KeepFooter KeepHeader "
    "KeepTogether PrintIfDetailEmpty RowCount OnMasterDetail AllowSplit Child KeepChild OutlineText "
    "PrintChildIfInvisible StartNewPage Stretched";

// One expected band class. The class is held by reference because its address is compared with the
// entries of the class list.
struct KindCase {
  const kbo::ClassInfo& cls;
  int number;
  const char* name;
  const char* description;
  const char* published;  // after the band's own
};

// Rows for the class list come first, in its order, because
// TheTableInOrderAndEveryKindLoadableByName pairs both by index. Rows for classes outside the list
// must stay at the end; one inserted earlier would shift every pair after it.
const std::vector<KindCase>& KindCases() {
  static const std::vector<KindCase> cases = {
      {TkboReportTitle::StaticClassInfo(), 0, "ReportTitle", "Band object", Splittable},
      {TkboReportSummary::StaticClassInfo(), 1, "ReportSummary", "Band object", Splittable},
      {TkboPageHeader::StaticClassInfo(), 2, "PageHeader", "Band object",
       "Child PrintChildIfInvisible PrintOnFirstPage Stretched"},
      {TkboPageFooter::StaticClassInfo(), 3, "PageFooter", "Band object", "PrintOnFirstPage PrintOnLastPage"},
      {TkboHeader::StaticClassInfo(), 4, "Header", "Band object",
       "AllowSplit Child KeepChild PrintChildIfInvisible ReprintOnNewPage StartNewPage Stretched"},
      {TkboFooter::StaticClassInfo(), 5, "Footer", "Band object",
       "AllowSplit Child KeepChild PrintChildIfInvisible Stretched"},
      {TkboMasterData::StaticClassInfo(), 6, "MasterData", "Data band", DataBand},
      {TkboDetailData::StaticClassInfo(), 7, "DetailData", "Data band", DataBand},
      {TkboSubdetailData::StaticClassInfo(), 8, "SubdetailData", "Data band", DataBand},
      {TkboDataBand4::StaticClassInfo(), 9, "Data4", "Data band", DataBand},
      {TkboDataBand5::StaticClassInfo(), 10, "Data5", "Data band", DataBand},
      {TkboDataBand6::StaticClassInfo(), 11, "Data6", "Data band", DataBand},
      {TkboGroupHeader::StaticClassInfo(), 12, "GroupHeader", "Band object",
       "AllowSplit Child Condition DrillDown ExpandDrillDown KeepChild KeepTogether ReprintOnNewPage "
       "OutlineText PrintChildIfInvisible ResetPageNumbers ShowFooterIfDrillDown ShowChildIfDrillDown "
       "StartNewPage Stretched DrillName"},
      {TkboGroupFooter::StaticClassInfo(), 13, "GroupFooter", "Band object",
       "AllowSplit Child HideIfSingleDataRecord KeepChild PrintChildIfInvisible Stretched"},
      {TkboChild::StaticClassInfo(), 14, "Child", "Band object", Splittable},
      {TkboColumnHeader::StaticClassInfo(), 15, "ColumnHeader", "Band object", "Child Stretched"},
      {TkboColumnFooter::StaticClassInfo(), 16, "ColumnFooter", "Band object", ""},
      {TkboOverlay::StaticClassInfo(), 17, "Overlay", "Band object", "PrintOnTop"},
      // Outside the table.
      {TkboNullBand::StaticClassInfo(), 0, "Null", "Band object", ""},
      {TkboDataBand::StaticClassInfo(), 0, "Data", "Data band", DataBand},
      {TkboBand::StaticClassInfo(), 0, "", "Band object", ""},
  };
  return cases;
}

// ---- Every published value changed, through the descriptor

QString ValueText(const TObject* obj, const kbo::PropInfo& p) {
  // Booleans, enumerations, sets and integers go through the ordinal in the default case. A float
  // is written with the six significant digits QString::number uses by default, so smaller
  // differences do not show in a comparison.
  switch (p.Kind) {
    case kbo::TypeKind::Float:
      return QString::number(p.GetFloat(obj));
    case kbo::TypeKind::String:
      return p.GetStr(obj);
    default:
      return QString::number(p.GetOrd(obj));
  }
}

// Picks the properties that ValueText can turn into text and ChangeValue can alter. Name is left
// out because the round trip gives the band a fixed name and finds the loaded copy by it.
bool IsPlainValue(const kbo::PropInfo& p) {
  return p.Kind != kbo::TypeKind::Class && p.Kind != kbo::TypeKind::Method && p.IsWritable() &&
         p.Name != QLatin1String("Name");
}

// Moves a value away from what it was, so that a property lost on the way through the file shows
// up as a difference. An enumeration steps to its next value and wraps: with three values, ordinal
// 2 becomes (2 + 1) % 3 = 0. A float of 0 becomes 12.5, and an empty string property Filter
// becomes xFilter.
void ChangeValue(TObject* obj, const kbo::PropInfo& p) {
  switch (p.Kind) {
    case kbo::TypeKind::Boolean:
      return p.SetOrd(obj, p.GetOrd(obj) ? 0 : 1);
    case kbo::TypeKind::Enumeration:
      return p.SetOrd(obj, (p.GetOrd(obj) + 1) % p.Enum->Count());
    case kbo::TypeKind::Set:
      return p.SetOrd(obj, 5);
    case kbo::TypeKind::Float:
      return p.SetFloat(obj, p.GetFloat(obj) + 12.5);
    case kbo::TypeKind::String:
      return p.SetStr(obj, QStringLiteral("x") + p.Name);
    default:
      return p.SetOrd(obj, p.GetOrd(obj) + 7);
  }
}

// Walks the properties of the object's run-time class, not those of TObject. The map is keyed by
// name, so two objects compare equal when they publish the same plain properties with the same
// texts.
std::map<QString, QString> PlainValues(const TObject* obj) {
  std::map<QString, QString> values;
  for (const kbo::PropPtr& p : obj->ClassType().Properties())
    if (IsPlainValue(*p)) values[p->Name] = ValueText(obj, *p);
  return values;
}

// The band fields each kind publishes or not.
struct BandField {
  // Serves both as the key for FindProperty and as the attribute name searched for in the saved
  // text, so it must match the published spelling exactly.
  const char* name;
  // Works through the setter of TkboBand, which can be called on any kind, whether or not the kind
  // publishes the field.
  std::function<void(TkboBand&)> set;
  std::function<bool(const TkboBand&)> isDefault;
};

const std::vector<BandField>& BandFields() {
  static const std::vector<BandField> fields = {
      {"AllowSplit", [](TkboBand& b) { b.SetAllowSplit(true); },
       [](const TkboBand& b) { return !b.AllowSplit(); }},
      {"KeepChild", [](TkboBand& b) { b.SetKeepChild(true); },
       [](const TkboBand& b) { return !b.KeepChild(); }},
      {"OutlineText", [](TkboBand& b) { b.SetOutlineText("o"); },
       [](const TkboBand& b) { return b.OutlineText().isEmpty(); }},
      {"StartNewPage", [](TkboBand& b) { b.SetStartNewPage(true); },
       [](const TkboBand& b) { return !b.StartNewPage(); }},
      {"Stretched", [](TkboBand& b) { b.SetStretched(true); },
       [](const TkboBand& b) { return !b.Stretched(); }},
      {"PrintChildIfInvisible", [](TkboBand& b) { b.SetPrintChildIfInvisible(true); },
       [](const TkboBand& b) { return !b.PrintChildIfInvisible(); }},
  };
  return fields;
}

}  // namespace

TEST_F(BandKinds, NumberNameDescriptionAndPublishedProperties) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.cls.Name().toStdString());
    // A failed cast gives null, and the assertion below then ends the whole test, not just this
    // row.
    auto* band = kbo::As<TkboBand>(c.cls.Create(page));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetBandNumber(), c.number);
    EXPECT_EQ(band->GetBandName(), c.name);
    EXPECT_EQ(band->GetDescription(), c.description);
    // An empty list gets no separator; otherwise the expected text would end in a space that the
    // joined names do not have.
    const QString expected = *c.published ? BandBase + u' ' + QLatin1String(c.published) : BandBase;
    EXPECT_EQ(PublishedNames(c.cls), expected);
    EXPECT_EQ(band->OwnCount, -1);
    EXPECT_FALSE(band->Overflow);
    TObject::Free(band);
  }
}

TEST_F(BandKinds, TheTableInOrderAndEveryKindLoadableByName) {
  const auto& classes = kboBandClasses();
  for (size_t i = 0; i < classes.size(); ++i) {
    // Compares addresses: the list must hold the very class object the row refers to, not one of
    // equal name.
    EXPECT_EQ(classes[i], &KindCases()[i].cls) << i;
    EXPECT_EQ(kbo::GetClass(classes[i]->Name()), classes[i]);
  }
  for (const char* name : {"TkboNullBand", "TkboSubreport"}) EXPECT_NE(kbo::GetClass(name), nullptr) << name;
  // Bases are no kinds a file names.
  for (const char* name : {"TkboBand", "TkboDataBand"}) EXPECT_EQ(kbo::GetClass(name), nullptr) << name;
}

TEST_F(BandKinds, OwnDefaults) {
  auto* header = Make<TkboPageHeader>();
  auto* footer = Make<TkboPageFooter>();
  EXPECT_TRUE(header->PrintOnFirstPage);
  EXPECT_TRUE(footer->PrintOnFirstPage);
  EXPECT_TRUE(footer->PrintOnLastPage);
  EXPECT_EQ(header->FillType(), ftBrush);
  EXPECT_TRUE(header->Visible());
  EXPECT_TRUE(header->ParentFont());
  // Defaults are not written.
  TkboXMLSerializer s(nullptr);
  // The true defaults checked above must not appear here, while the four bounds are written even
  // when they are 0.
  EXPECT_EQ(s.ObjToXML(footer), " Height=\"0\" Left=\"0\" Top=\"0\" Width=\"0\"");
}

TEST_F(BandKinds, EachSavedAndReloadedWithEveryValueChanged) {
  // The page is the root of the template.
  const TempClassRegistration registered(TkboPage::StaticClassInfo());
  std::vector<const kbo::ClassInfo*> classes(kboBandClasses().begin(), kboBandClasses().end());
  classes.push_back(&TkboNullBand::StaticClassInfo());
  for (const kbo::ClassInfo* cls : classes) {
    SCOPED_TRACE(cls->Name().toStdString());
    // Starts the round with an empty page, so that Kid and Band each name one object in the file.
    page->Clear();
    // Keeps its default values on purpose: the attribute search below covers the whole page, and a
    // changed field here would be found even when the tested kind does not publish it.
    auto* kid = Make<TkboChild>("Kid");
    auto* band = kbo::As<TkboBand>(cls->Create(page));
    band->SetName("Band");
    for (const kbo::PropPtr& p : cls->Properties())
      if (IsPlainValue(*p)) ChangeValue(band, *p);
    const bool hasChild = cls->FindProperty("Child") != nullptr;
    if (hasChild) band->SetChild(kid);
    // Must come after the loop, which may have changed the published FillType, and before the cast
    // below, which relies on the fill being a gradient.
    band->SetFillType(ftGradient);
    static_cast<TkboGradientFill*>(band->Fill())->SetStartColor(clRed);
    band->FillGap()->Top = 1, band->FillGap()->Right = 4;
    band->Font()->SetSize(14);
    // Fields the kind does not publish stay out of the file.
    for (const BandField& f : BandFields())
      if (!cls->FindProperty(f.name)) f.set(*band);
    // Taken after the last setter, so any effect one setter has on another property is part of the
    // expected values.
    const std::map<QString, QString> values = PlainValues(band);

    TMemoryStream stream;
    TkboXMLSerializer w(&stream);
    w.SetOwner(report);
    w.WriteRootComponent(page);
    const QByteArray text = stream.Data();
    // The leading space and the equals sign make the search match a whole attribute name and not
    // part of a longer one.
    for (const BandField& f : BandFields())
      EXPECT_EQ(text.contains(QByteArray(" ") + f.name + "="), cls->FindProperty(f.name) != nullptr)
          << f.name;

    stream.SetPosition(0);
    // Loading into a separate report makes FindObject return the loaded objects and not the
    // originals, which are still alive in the first one.
    auto* other = kbo::Create<TkboReport>(nullptr);
    auto* page2 = kbo::Create<TkboPage>(other);
    TkboXMLSerializer r(&stream);
    r.SetOwner(other);
    r.ReadRootComponent(page2);
    EXPECT_EQ(r.Errors().Text().toStdString(), "");
    auto* copy = kbo::As<TkboBand>(other->FindObject("Band"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->ClassType(), cls);
    EXPECT_EQ(PlainValues(copy), values);
    ASSERT_EQ(copy->FillType(), ftGradient);
    EXPECT_EQ(static_cast<TkboGradientFill*>(copy->Fill())->StartColor(), clRed);
    EXPECT_EQ(copy->FillGap()->Top, 1);
    EXPECT_EQ(copy->FillGap()->Right, 4);
    EXPECT_EQ(copy->Font()->Size(), 14);
    // The reference must lead to the Kid of the second report. A kind without a Child property was
    // given none, so null is expected there.
    EXPECT_EQ(copy->Child(), hasChild ? other->FindObject("Kid") : nullptr);
    // These fields were set on the original but left out of the file, so the copy must still have
    // the values it was created with.
    for (const BandField& f : BandFields()) {
      if (!cls->FindProperty(f.name)) {
        EXPECT_TRUE(f.isDefault(*copy)) << f.name;
      }
    }
    TObject::Free(other);
  }
}

// ---------------------------------------------------------------------------
// The group header's difference text

TEST_F(BandKinds, GroupHeaderDiffAddsTheEscapedDrillNameOfADrillDownGroup) {
  struct Case {
    const char* what;
    bool drillDown;
    const char* drillName;
    // The exact text expected after the base class's difference, including the space that
    // separates it from what comes before.
    QByteArray added;
  };
  const Case cases[] = {
      {"no drill-down", false, "Group\"1", ""},
      {"plain name", true, "Customers", R"( DrillName="Customers")"},
      {"empty name", true, "", R"( DrillName="")"},
      {"quote, ampersand and markup", true, "a\"b&c<d", R"( DrillName="a&#34;b&#38;c&#60;d")"},
  };
  auto* reference = Make<TkboGroupHeader>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* header = Make<TkboGroupHeader>();
    header->DrillDown = c.drillDown;
    header->DrillName = QString::fromUtf8(c.drillName);
    // The qualified call bypasses the override and gives the base class's part alone, so the
    // comparison below isolates what the group header appends.
    const QByteArray base = header->TkboBand::Diff(reference);
    const QByteArray diff = header->Diff(reference);
    EXPECT_EQ(diff, base + c.added);

    // Read back as the prepared pages read a difference text.
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    // The reader takes the class name followed by the attributes. For the plain name the text ends
    // in DrillName="Customers".
    auto* copy = kbo::As<TkboGroupHeader>(s.ReadComponentStr(page, "TkboGroupHeader" + diff));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(s.Errors().Text(), "");
    // Without drill-down the name is not written, so the copy has an empty one although the header
    // was given Group"1. The escaped case must come back unescaped: &#34;, &#38; and &#60; are the
    // character codes of the quote, the ampersand and the less-than sign.
    EXPECT_EQ(copy->DrillName, c.drillDown ? header->DrillName : QString());
    TObject::Free(copy);
    TObject::Free(header);
  }
}
