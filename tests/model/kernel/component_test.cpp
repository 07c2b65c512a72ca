#include <gtest/gtest.h>

#include <functional>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/test_objects.h"

namespace {
// Fails at the end of its creation, when it is already in the tree.
class TFailingMemo : public TTestMemo {
  KBO_CLASS(TFailingMemo, TTestMemo)
 public:
  using TTestMemo::TTestMemo;
  void AfterConstruction() override {
    TTestMemo::AfterConstruction();
    SetName("Failing1");
    throw EComponentError("creation failed");
  }
};

class ComponentTree : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
    page->SetName("Page1");
    band = kbo::Create<TTestBand>(page);
    band->SetName("Band1");
  }
  void TearDown() override { TObject::Free(report); }
  TTestMemo* Memo(TkboComponent* parent, const QString& name) {
    auto* m = kbo::Create<TTestMemo>(parent);
    if (!name.isEmpty()) m->SetName(name);
    return m;
  }
  TkboReport* report;
  TkboPage* page;
  TTestBand* band;
};
}  // namespace

KBO_CLASS_INFO(TFailingMemo, c) {}

TEST_F(ComponentTree, OwnerIsTheReportAndParentHoldsTheChild) {
  TTestMemo* m = Memo(band, "Memo1");
  EXPECT_EQ(m->Owner(), report);
  EXPECT_EQ(m->Parent(), band);
  EXPECT_EQ(m->Report(), report);
  EXPECT_EQ(m->Page(), page);
  EXPECT_EQ(page->BaseName(), "Page");
  TTestMemo* m2 = Memo(band, "Memo2");
  QList<TkboComponent*> all = page->AllObjects();
  EXPECT_EQ(all, (QList<TkboComponent*>{band, m, m2}));
  m->SetParent(page);
  EXPECT_EQ(band->Objects(), QList<TkboComponent*>{m2});
  EXPECT_EQ(page->Objects().last(), m);
}

TEST_F(ComponentTree, FontFollowsTheParentUntilSetOwnFont) {
  TTestMemo* follows = Memo(band, "Memo1");
  TTestMemo* own = Memo(band, "Memo2");
  TFont f;
  f.SetName("Courier New");
  f.SetSize(14);
  own->SetFont(&f);
  EXPECT_FALSE(own->ParentFont());

  f.SetName("Times");
  band->SetFont(&f);
  EXPECT_FALSE(band->ParentFont());
  EXPECT_EQ(follows->Font()->Name(), "Times");
  EXPECT_TRUE(follows->ParentFont());
  EXPECT_EQ(own->Font()->Name(), "Courier New");

  band->Font()->SetSize(20);  // a change of the font itself travels down too
  EXPECT_EQ(follows->Font()->Size(), 20);
  EXPECT_EQ(own->Font()->Size(), 14);
}

TEST_F(ComponentTree, RestrictionsHoldOnlyInTheDesigner) {
  TTestMemo* m = Memo(band, "Memo1");
  m->SetRestrictions({rfDontMove, rfDontSize});
  m->SetBounds(1, 2, 3, 4);
  EXPECT_EQ(m->Left(), 1);
  m->SetIsDesigning(true);
  m->SetBounds(10, 20, 30, 40);
  EXPECT_EQ(m->Left(), 1);
  EXPECT_EQ(m->Height(), 4);
}

TEST_F(ComponentTree, NamingRules) {
  TTestMemo* a = Memo(band, "Memo1");
  Memo(band, "memo3");
  TTestMemo* fresh = Memo(band, "");
  fresh->SetBaseName("Memo");
  fresh->CreateUniqueName();
  EXPECT_EQ(fresh->Name(), "Memo2");

  a->SetName("MEMO1");  // a change of case only is dropped
  EXPECT_EQ(a->Name(), "Memo1");
  EXPECT_THROW(fresh->SetName("memo1"), EDuplicateName);
  EXPECT_EQ(fresh->Name(), "Memo2");
  EXPECT_THROW(fresh->SetName("1Memo"), EComponentError);

  // Objects of other pages clash too: names are unique in the whole report.
  auto* page2 = kbo::Create<TkboPage>(report);
  TTestMemo* b = Memo(page2, "");
  EXPECT_THROW(b->SetName("Memo2"), EDuplicateName);

  // An object from a parent report can't be renamed, not even to no name.
  b->SetInheritedFlag(true);
  EXPECT_THROW(b->SetName("Other"), Exception);
  a->SetInheritedFlag(true);
  EXPECT_THROW(a->SetName(""), Exception);
  EXPECT_EQ(a->Name(), "Memo1");
  EXPECT_EQ(report->FindObject("Memo1"), a);

  // Code may still clear the name of its own objects, and make nameless ones.
  fresh->SetName("");
  EXPECT_EQ(fresh->Name(), "");
  EXPECT_EQ(report->FindObject("Memo2"), nullptr);
  EXPECT_EQ(Memo(band, "")->Name(), "");
}

TEST_F(ComponentTree, FindObjectSearchesOnlyBelowAndFollowsRenamesAndMoves) {
  TTestMemo* m = Memo(band, "Memo1");
  EXPECT_EQ(report->FindObject("MEMO1"), m);
  EXPECT_EQ(band->FindObject("memo1"), m);
  EXPECT_EQ(m->FindObject("Memo1"), nullptr);  // not among its own descendants
  m->SetName("Renamed");
  EXPECT_EQ(report->FindObject("Memo1"), nullptr);
  EXPECT_EQ(report->FindObject("renamed"), m);
  auto* page2 = kbo::Create<TkboPage>(report);
  m->SetParent(page2);
  EXPECT_EQ(band->FindObject("Renamed"), nullptr);
  EXPECT_EQ(page2->FindObject("Renamed"), m);
  m->SetParent(nullptr);
  EXPECT_EQ(report->FindObject("Renamed"), nullptr);
  TObject::Free(m);
  EXPECT_EQ(page2->FindObject("Renamed"), nullptr);
}

TEST_F(ComponentTree, ClearKeepsInheritedChildrenAndFreeingDetachesThem) {
  TTestMemo* inherited = Memo(band, "Memo1");
  TTestMemo* grandchild = Memo(inherited, "Memo2");
  Memo(band, "Memo3");
  inherited->SetAncestor(true);
  band->Clear();
  EXPECT_EQ(band->Objects(), QList<TkboComponent*>{inherited});
  EXPECT_TRUE(inherited->Objects().isEmpty());
  EXPECT_EQ(report->FindObject("Memo2"), nullptr);
  (void)grandchild;
  TObject::Free(band);  // the kept child no longer points at its freed parent
  EXPECT_EQ(inherited->Parent(), nullptr);
}

// A script's band made with an owner of its own and put into a page goes
// when that owner is freed: the page and the children that stay no longer
// point at it, and a child that no owner holds goes with it.
TEST_F(ComponentTree, FreedThroughAnOwnerThatIsNotItsParent) {
  auto* own = kbo::Create<TComponent>(nullptr);
  auto* made = kbo::Create<TTestBand>(own);
  TTestMemo* ownerless = Memo(made, QString());
  EXPECT_EQ(ownerless->Owner(), nullptr);
  made->SetParent(page);
  TTestMemo* kept = Memo(made, "Kept1");
  EXPECT_EQ(kept->Owner(), report);
  TObject::Free(own);
  EXPECT_EQ(page->Objects(), QList<TkboComponent*>{band});
  EXPECT_EQ(kept->Parent(), nullptr);
  TObject::Free(kept);
}

TEST_F(ComponentTree, DiffWritesOnlyWhatDiffers) {
  // The component's own part of the text; memos add theirs after it.
  auto Diff = [](TkboComponent* c, TkboComponent* reference) { return c->TkboComponent::Diff(reference); };
  TTestMemo* a = Memo(band, "Memo1");
  TTestMemo* ref = Memo(band, "Memo2");
  a->SetBounds(10, 20, 30, 40);
  ref->SetBounds(10.00005, 20, 30, 40);
  EXPECT_EQ(Diff(a, ref), "");
  ref->SetLeft(10.0002);
  EXPECT_EQ(Diff(a, ref), " l=\"10\"");
  ref->SetLeft(37.7953);
  a->SetLeft(47.7953);
  TFont bold;
  bold.Assign(a->Font());
  bold.SetStyle({fsBold});
  a->SetFont(&bold);
  EXPECT_EQ(Diff(a, ref), " l=\"47.7953\" Font.Style=\"1\" ParentFont=\"0\"");

  a->SetAutoWidth(true);
  ref->SetWidth(99);
  EXPECT_EQ(Diff(a, ref).contains(" w="), false);

  auto* b2 = kbo::Create<TTestBand>(page);
  EXPECT_EQ(b2->Diff(band), " t=\"0\"");  // a band always writes its top

  bold.SetStyle({fsUnderline, fsStrikeOut});
  a->SetFont(&bold);
  a->SetLeft(ref->Left());
  a->SetVisible(false);
  a->SetTag(-3);
  EXPECT_EQ(Diff(a, ref), " Visible=\"0\" Font.Style=\"12\" ParentFont=\"0\" Tag=\"-3\"");
}

TEST_F(ComponentTree, AlignChildrenPlacesViews) {
  band->SetBounds(0, 0, 500, 100);
  auto view = [&](double l, double w, TkboAlign a) {
    auto* v = kbo::Create<TTestView>(band);
    v->SetBounds(l, 10, w, 20);
    v->SetAlign(a);
    return v;
  };
  TTestView* left = view(100, 50, baLeft);
  TTestView* next = view(300, 40, baLeft);
  TTestView* right = view(200, 60, baRight);
  TTestView* centered = view(0, 100, baCenter);
  centered->SetTop(60);
  band->AlignChildren();
  // Sorted by Left: centered (another row), left, right, next. The left pass
  // moves left to the edge and next against right; the right pass then puts
  // right against next, where it already is.
  EXPECT_EQ(left->Left(), 0);
  EXPECT_EQ(next->Left(), 260);
  EXPECT_EQ(right->Left(), 200);
  EXPECT_EQ(centered->Left(), 200);
  right->SetAlign(baNone);
  next->SetAlign(baRight);
  band->AlignChildren();
  EXPECT_EQ(next->Left(), 460);  // nothing on its right: the parent's edge

  TTestView* client = view(5, 5, baClient);
  band->AlignChildren();
  EXPECT_EQ(client->Left(), 0);
  EXPECT_EQ(client->Width(), 500);
  EXPECT_EQ(client->Height(), 100);
}

TEST_F(ComponentTree, AfterPrintRestoresTheDesignBounds) {
  TTestMemo* m = Memo(band, "Memo1");
  m->SetBounds(1, 2, 3, 4);
  m->BeforePrint();
  m->SetHeight(400);
  m->AfterPrint();
  EXPECT_EQ(m->Height(), 4);
}

TEST_F(ComponentTree, PublishedOrderOfThePage) {
  QStringList names;
  for (const auto& p : TkboPage::StaticClassInfo().Properties()) names << p->Name;
  EXPECT_EQ(names, QStringList({"Name", "Tag", "Font", "Visible"}));
}

TEST_F(ComponentTree, FailedCreationLeavesTheTreeAsItWas) {
  Memo(band, "Memo1");
  ASSERT_NE(report->FindObject("Memo1"), nullptr);  // the name index is built
  const auto children = band->Objects();
  const int owned = report->ComponentCount();
  kbo::RegisterClass(TFailingMemo::StaticClassInfo());
  TkboXMLSerializer serializer(nullptr);
  const std::function<void()> creations[] = {
      [&] { kbo::Create<TFailingMemo>(band); },
      // Objects read from a file are created the same way.
      [&] { serializer.ReadComponentStr(band, R"(TFailingMemo Left="1")"); },
  };
  for (const auto& create : creations) {
    EXPECT_THROW(create(), EComponentError);
    EXPECT_EQ(band->Objects(), children);
    EXPECT_EQ(report->ComponentCount(), owned);
    EXPECT_EQ(report->FindObject("Failing1"), nullptr);
    EXPECT_EQ(report->AllObjects().size(), 3);
  }
  kbo::UnRegisterClass(TFailingMemo::StaticClassInfo());
  // The name is free again.
  EXPECT_EQ(report->FindObject("Failing1"), nullptr);
  TTestMemo* again = Memo(band, "Failing1");
  EXPECT_EQ(report->FindObject("Failing1"), again);
}
