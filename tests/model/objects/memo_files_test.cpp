/*
 * Checks how a memo object survives being written and read, and the defaults and writers of its
 * properties, formats and highlights. Two written forms are covered: the difference text, which
 * Diff builds against a memo of the defaults, and component XML, where two formats or highlights
 * go out as nested items or as PropData lists depending on HandleNestedProperties. The simpler
 * tests make free-standing memos through MadeMemo, while MemoFiles works on a memo inside a report
 * and registers classes the reader has to find by name. Writer and reader are given the same
 * nested setting.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/report/kboPage.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "tests/model/objects/memo_fixture.h"

namespace {

using MemoPtr = std::unique_ptr<TkboMemoView, void (*)(TObject*)>;

// A memo of the defaults changed by Change.
MemoPtr MadeMemo(const std::function<void(TkboMemoView&)>& change) {
  // The deleter is TObject::Free, as the memo has no owner to free it. A null change becomes an
  // empty std::function, and calling that would throw, hence the test before the call.
  MemoPtr memo(kbo::Create<TkboMemoView>(nullptr), &TObject::Free);
  if (change) change(*memo);
  return memo;
}

QByteArray Escaped(const char* text) { return kboStrToXML(QByteArray(text)); }

struct MemoDiffCase {
  const char* what;
  std::function<void(TkboMemoView&)> change;
  QByteArray text;
};

// The attribute u is written even for an empty text and has a fixed place, after UseDefaultCharset
// and before ParagraphGap. A GapX of 2.00001 is so near the default that it counts as unchanged.
TEST(MemoDiff, EachAttributeInOrderAndItsReadBack) {
  const MemoDiffCase cases[] = {
      {"nothing", nullptr, R"( u="")"},
      {"AutoWidth", [](TkboMemoView& m) { m.SetAutoWidth(true); }, R"( AutoWidth="1" u="")"},
      {"CharSpacing", [](TkboMemoView& m) { m.SetCharSpacing(1.5); }, R"( CharSpacing="1.5" u="")"},
      {"gaps", [](TkboMemoView& m) { m.SetGapX(3), m.SetGapY(0.5); }, R"( GapX="3" GapY="0.5" u="")"},
      {"tiny gap change", [](TkboMemoView& m) { m.SetGapX(2.00001); }, R"( u="")"},
      {"HAlign", [](TkboMemoView& m) { m.SetHAlign(haCenter); }, R"( HAlign="2" u="")"},
      {"LineSpacing", [](TkboMemoView& m) { m.SetLineSpacing(0); }, R"( LineSpacing="0" u="")"},
      {"UseDefaultCharset", [](TkboMemoView& m) { m.SetUseDefaultCharset(true); },
       R"( UseDefaultCharset="1" u="")"},
      {"one line", [](TkboMemoView& m) { m.SetText("a & b"); }, " u=\"" + Escaped("a & b") + '"'},
      {"two lines", [](TkboMemoView& m) { m.SetText("a\nb\n"); }, " u=\"" + Escaped("a\nb") + '"'},
      {"final empty line",
       [](TkboMemoView& m) {
         // A break stands between lines, so the two lines "a" and "" give "a\n", whereas the text
         // "a\nb\n" above is two lines and loses its final break.
         m.Memo()->Add("a");
         m.Memo()->Add("");
       },
       " u=\"" + Escaped("a\n") + '"'},
      {"ParagraphGap", [](TkboMemoView& m) { m.SetParagraphGap(4); }, R"( u="" ParagraphGap="4")"},
      {"Rotation", [](TkboMemoView& m) { m.SetRotation(90); }, R"( u="" Rotation="90")"},
      {"RTLReading", [](TkboMemoView& m) { m.SetRTLReading(true); }, R"( u="" RTLReading="1")"},
      {"Underlines", [](TkboMemoView& m) { m.SetUnderlines(true); }, R"( u="" Underlines="1")"},
      {"VAlign", [](TkboMemoView& m) { m.SetVAlign(vaCenter); }, R"( u="" VAlign="2")"},
      {"WordWrap", [](TkboMemoView& m) { m.SetWordWrap(false); }, R"( u="" WordWrap="0")"},
      {"one display format",
       [](TkboMemoView& m) {
         m.GetDisplayFormat()->SetKind(fkNumeric);
         m.GetDisplayFormat()->SetDecimalSeparator(",");
         m.GetDisplayFormat()->SetFormatStr("0.00");
       },
       R"( u="" DisplayFormat.Kind="1" DisplayFormat.DecimalSeparator="," DisplayFormat.FormatStr="0.00")"},
      {"two display formats",
       [](TkboMemoView& m) {
         // GetDisplayFormat adds the first format and Add the second. With two of them the
         // difference text names none, so this form does not carry them to the memo that is read
         // back.
         m.GetDisplayFormat()->SetKind(fkNumeric);
         m.Formats()->Add();
       },
       R"( u="")"},
      {"in order after the view's",
       [](TkboMemoView& m) {
         // The setters run in another order than the output, which shows that Diff decides the
         // order of the attributes.
         m.SetWordWrap(false);
         m.SetRotation(-30);
         m.SetText("x");
         m.SetAutoWidth(true);
         m.SetWidth(50);  // not written: the width follows the text
         m.SetTagStr("t");
       },
       R"( TagStr="t" AutoWidth="1" u="x" Rotation="-30" WordWrap="0")"},
  };
  for (const MemoDiffCase& c : cases) {
    auto reference = MadeMemo(nullptr);
    const QByteArray text = MadeMemo(c.change)->Diff(reference.get());
    EXPECT_EQ(text, c.text) << c.what;
    // Read back onto a memo of the defaults, the text comes out again.
    auto copy = MadeMemo(nullptr);
    TkboXMLSerializer s(nullptr);
    s.XMLToObj(text, copy.get());
    EXPECT_EQ(s.Errors().Count(), 0) << c.what;
    EXPECT_EQ(copy->Diff(reference.get()), text) << c.what;
  }
}

// Diff changes the memo here: once LastParaBreak is written it is cleared and FirstParaBreak is
// set in its place, and FirstParaBreak is cleared after its own writing. The three calls therefore
// give three different texts, and moving or adding one would shift the results.
TEST(MemoDiff, ParagraphFlagsAreHandedToTheNextPart) {
  auto reference = MadeMemo(nullptr);
  auto memo = MadeMemo([](TkboMemoView& m) { m.InitPart(); });
  // The first part's paragraph goes on.
  memo->SetLastParaBreak(true);
  EXPECT_EQ(memo->Diff(reference.get()), R"( u="" LastParaBreak="1")");
  EXPECT_TRUE(memo->FirstParaBreak());
  EXPECT_FALSE(memo->LastParaBreak());
  // The second part continues it and ends at a paragraph's end.
  EXPECT_EQ(memo->Diff(reference.get()), R"( u="" FirstParaBreak="1")");
  EXPECT_EQ(memo->Diff(reference.get()), R"( u="")");
  memo->SetFirstParaBreak(true);
  memo->InitPart();
  EXPECT_FALSE(memo->FirstParaBreak());
}

TEST(MemoProperties, DefaultsAndWriters) {
  auto memo = MadeMemo(nullptr);
  EXPECT_TRUE(memo->ParentFont());
  EXPECT_FALSE(memo->ComponentStyle().Contains(csDefaultDiff));
  EXPECT_TRUE(memo->ComponentStyle().Contains(csHandlesNestedProperties));
  EXPECT_TRUE(memo->Value().IsNull());
  // Whole turns are taken off and the sign is kept: 370 - 360 = 10, -30 stays and -720 becomes 0.
  for (const auto& [set, stored] : {std::pair{370, 10}, {-30, -30}, {-720, 0}, {359, 359}}) {
    memo->SetRotation(set);
    EXPECT_EQ(memo->Rotation(), stored) << set;
  }
  // Readers of the first format and highlight add them; the stored rules
  // look at the collections.
  EXPECT_FALSE(memo->IsDisplayFormatStored());
  // This has to run before GetDisplayFormat, whose call adds the first format and so changes both
  // the count and the stored state.
  EXPECT_EQ(memo->Formats()->Count(), 0);
  memo->GetDisplayFormat();
  EXPECT_TRUE(memo->IsDisplayFormatStored());
  // A condition of blanks counts as no condition.
  memo->GetHighlight()->SetCondition("  ");
  EXPECT_FALSE(memo->IsHighlightStored());
  memo->GetHighlight()->SetCondition("x");
  EXPECT_TRUE(memo->IsHighlightStored());
  EXPECT_EQ(memo->GetText(), "");
  // The first two bytes are one UTF-8 character. Reading the text back ends the last line with a
  // break too, though none was passed in.
  memo->SetAnsiText("\xc3\xa4\nb");
  EXPECT_EQ(memo->Memo()->Count(), 2);
  EXPECT_EQ(memo->GetAnsiText(), "\xc3\xa4\nb\n");
  EXPECT_EQ(memo->GetDescription(), kboResources().Get("obText"));
  EXPECT_EQ(kbo::Create<TkboSysMemoView>(memo.get())->GetDescription(), kboResources().Get("obSysText"));
  EXPECT_EQ(&kbo::FindClass("TkboSysMemoView"), &TkboSysMemoView::StaticClassInfo());
  // The system text publishes fewer properties.
  EXPECT_NE(TkboMemoView::StaticClassInfo().FindProperty("FlowTo"), nullptr);
  EXPECT_EQ(TkboSysMemoView::StaticClassInfo().FindProperty("FlowTo"), nullptr);
}

TEST(MemoItems, HighlightDefaultsAndAssign) {
  TkboHighlightCollection highlights;
  auto* h = static_cast<TkboHighlight*>(highlights.Add());
  EXPECT_EQ(h->Font()->Name(), "Arial");
  EXPECT_EQ(h->Font()->Size(), 10);
  EXPECT_EQ(h->Font()->Color(), clRed);
  EXPECT_TRUE(h->ApplyFont() && h->ApplyFill() && !h->ApplyFrame() && h->Visible() && !h->Active());
  EXPECT_EQ(h->GetColor(), clNone);
  h->SetColor(clYellow);
  EXPECT_EQ(h->GetColor(), clYellow);
  h->SetFillType(ftGradient);
  // Switching to another fill makes GetColor report clNone, and the yellow set before no longer
  // shows.
  EXPECT_EQ(h->GetColor(), clNone);
  h->SetColor(clBlue);  // ignored by other fills
  EXPECT_EQ(h->GetColor(), clNone);
  // The refused value throws before anything changes, so the earlier fill type stays.
  EXPECT_THROW(h->SetFillType(TkboFillType(9)), EPropertyError);
  EXPECT_EQ(h->GetFillType(), ftGradient);
  h->SetCondition("c");
  h->SetActive(true);
  h->SetApplyFrame(true);
  h->Frame()->SetWidth(4);
  h->SetVisible(false);
  auto* copy = static_cast<TkboHighlight*>(highlights.Add());
  copy->Assign(h);
  EXPECT_EQ(copy->Condition(), "c");
  // Assign leaves Active out: the source is active, the copy is not.
  EXPECT_FALSE(copy->Active());
  EXPECT_EQ(copy->GetFillType(), ftGradient);
  EXPECT_TRUE(copy->ApplyFrame());
  EXPECT_EQ(copy->Frame()->Width(), 4);
  EXPECT_FALSE(copy->Visible());
  EXPECT_EQ(highlights.Items(1), copy);
}

// ---------------------------------------------------------------------------
// Files

class MemoFiles : public MemoInReport {
 protected:
  // The base SetUp has to come first, as the view, memo, band and page used here come from it. The
  // names matter too: ThroughTemplate looks the memo up as Memo1.
  void SetUp() override {
    MemoInReport::SetUp();
    for (const kbo::ClassInfo* c : Classes()) kbo::RegisterClass(*c);
    // The plain view of the fixture is no class a file can name.
    TObject::Free(view);
    // Nulled so that no later use of the field reaches the freed object.
    view = nullptr;
    memo->SetName("Memo1");
    band->SetName("Band1");
    page->SetName("Page1");
  }
  void TearDown() override {
    for (const kbo::ClassInfo* c : Classes()) kbo::UnRegisterClass(*c);
    MemoInReport::TearDown();
  }
  static std::vector<const kbo::ClassInfo*> Classes() {
    return {&TTestBand::StaticClassInfo(), &TkboPage::StaticClassInfo()};
  }
  QByteArray Written(bool nested) {
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    s.HandleNestedProperties = nested;
    return s.WriteComponentStr(memo);
  }
  // The copy is read into the band of the memo it came from. Pass the nested value that Written
  // was given, since the two forms differ.
  TkboMemoView* ReadBack(const QByteArray& text, bool nested) {
    TkboXMLSerializer s(nullptr);
    s.SetOwner(report);
    s.HandleNestedProperties = nested;
    auto* copy = kbo::As<TkboMemoView>(s.ReadComponentStr(band, text, true));
    EXPECT_EQ(s.Errors().Count(), 0);
    return copy;
  }
  // The whole page in a template and read into a page of a new report.
  TkboMemoView* ThroughTemplate() {
    TMemoryStream stream;
    TkboXMLSerializer w(&stream);
    w.HandleNestedProperties = true;
    w.WriteRootComponent(page);
    // Writing leaves the stream at its end, so it is rewound for the reader.
    stream.SetPosition(0);
    // The calling test frees this report; the returned memo lives inside it and must be used
    // before that.
    other = kbo::Create<TkboReport>(nullptr);
    auto* page2 = kbo::Create<TkboPage>(other);
    TkboXMLSerializer r(&stream);
    r.HandleNestedProperties = true;
    r.SetOwner(other);
    r.ReadRootComponent(page2);
    EXPECT_EQ(r.Errors().Text(), "");
    return kbo::As<TkboMemoView>(other->FindObject("Memo1"));
  }
  // The two items differ in kind, text and fill, so a swapped or merged pair would be noticed.
  void AddTwoOfEach() {
    AddFormat(fkNumeric, "0.00")->SetDecimalSeparator(",");
    AddFormat(fkBoolean, "No,Yes");
    for (const char* condition : {"a > 1", "b"}) {
      auto* h = static_cast<TkboHighlight*>(memo->Highlights()->Add());
      h->SetCondition(condition);
    }
    memo->Highlights()->Items(1)->SetFillType(ftGlass);
  }
  void ExpectTwoOfEach(TkboMemoView* copy) {
    // A failed ASSERT leaves this helper and not the test calling it, so the caller still reaches
    // its own clean-up.
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Formats()->Count(), 2);
    EXPECT_EQ(copy->Formats()->Items(0)->DecimalSeparator(), ",");
    EXPECT_EQ(copy->Formats()->Items(1)->Kind(), fkBoolean);
    EXPECT_EQ(copy->Formats()->Items(1)->FormatStr(), "No,Yes");
    ASSERT_EQ(copy->Highlights()->Count(), 2);
    EXPECT_EQ(copy->Highlights()->Items(0)->Condition(), "a > 1");
    EXPECT_EQ(copy->Highlights()->Items(1)->GetFillType(), ftGlass);
  }
  TkboReport* other = nullptr;
};

TEST_F(MemoFiles, OneFormatAndHighlightArePublishedAttributes) {
  memo->GetDisplayFormat()->SetKind(fkDateTime);
  memo->GetDisplayFormat()->SetFormatStr("dd.mm.yy");
  memo->GetHighlight()->SetCondition("Value > 0");
  memo->GetHighlight()->SetApplyFrame(true);
  const QByteArray text = Written(true);
  // Component XML spells the kind by name, where the difference text has its number.
  EXPECT_TRUE(text.contains(R"(DisplayFormat.Kind="fkDateTime")")) << text.constData();
  EXPECT_TRUE(text.contains(R"(Highlight.Condition="Value &#62; 0")") ||
              text.contains(R"(Highlight.Condition="Value &gt; 0")"))
      << text.constData();
  TkboMemoView* copy = ReadBack(text, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Formats()->Count(), 1);
  EXPECT_EQ(copy->GetDisplayFormat()->FormatStr(), "dd.mm.yy");
  EXPECT_EQ(copy->Highlights()->Count(), 1);
  EXPECT_TRUE(copy->GetHighlight()->ApplyFrame());

  // A highlight without a condition is not stored.
  memo->GetHighlight()->SetCondition("");
  EXPECT_FALSE(Written(true).contains("Highlight."));
}

TEST_F(MemoFiles, TwoFormatsAndHighlightsAsNestedItemsInTemplates) {
  AddTwoOfEach();
  const QByteArray text = Written(true);
  // With two formats the published attributes are dropped, and the nested form has no PropData
  // either; the items themselves are checked by passing the whole page through a template.
  EXPECT_FALSE(text.contains("DisplayFormat")) << text.constData();
  EXPECT_FALSE(text.contains("PropData")) << text.constData();
  ExpectTwoOfEach(ThroughTemplate());
  TObject::Free(other);
}

TEST_F(MemoFiles, TwoFormatsAndHighlightsAsListsInComponentStreams) {
  AddTwoOfEach();
  const QByteArray text = Written(false);
  EXPECT_TRUE(text.contains("PropData")) << text.constData();
  ExpectTwoOfEach(ReadBack(text, false));
}

TEST_F(MemoFiles, LinesRoundTripWithAndWithoutAFinalEmptyLine) {
  for (const QStringList& lines : {QStringList(), QStringList{"a"}, QStringList{"a", ""},
                                   QStringList{"a", "", ""}, QStringList{"", "b"}}) {
    SCOPED_TRACE(lines.join('|').toStdString());
    memo->Memo()->Clear();
    for (const QString& line : lines) memo->Memo()->Add(line);
    // Through the template's Text attribute.
    EXPECT_EQ(ReadBack(Written(true), true)->Memo()->ToQStringList(), lines);
    // Through the difference text's u.
    auto copy = MadeMemo(nullptr);
    TkboXMLSerializer s(nullptr);
    // Diff finishes before XMLToObj starts, so copy can serve first as the untouched reference and
    // then as the target.
    s.XMLToObj(memo->Diff(copy.get()), copy.get());
    EXPECT_EQ(copy->Memo()->ToQStringList(), lines);
  }
}

}  // namespace
