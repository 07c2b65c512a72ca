// The hostile table: every object-valued property of what the engine prints
// (found through the class registry, not listed here) takes an object the
// script made, on every walk the engine has, and the script lets go of that
// object in every way it can while the run goes on; and the script re-enters
// the engine from every event of every walk. A run ends with a script error
// or normally, never in freed memory (the sanitizers watch over that), and a
// preview that keeps the template leaves it as it was.
#include <algorithm>

#include "engine/kboEngineInit.h"
#include "model/kernel/kboComponent.h"
#include "model/objects/kboView.h"
#include "model/report/kboSubreport.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboReflection.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/printed_classes.h"

namespace {
namespace reflected {

// ---- The walks: one template holding a band of every band class and, on
// the master band, a view of every view class, laid out for one way the
// engine goes through a report.
enum TWalk { wPlain, wColumns, wGroups, wCross, wSubreport, wKeep, wReprint, kWalkCount };
const char* const kWalkNames[kWalkCount] = {"Plain",     "Columns", "Groups", "Cross",
                                            "Subreport", "Keep",    "Reprint"};

using kbotest::IsBand;
using kbotest::IsNotifyEvent;
using kbotest::IsView;
using kbotest::PrintedClasses;

// The name of the template's object of that class: TkboMasterData is
// MasterData1; a report page is the page that holds the bands.
QString HostName(const kbo::ClassInfo& c, TWalk walk) {
  if (!IsBand(c) && !IsView(c)) return walk == wSubreport ? QStringLiteral("Page2") : QStringLiteral("Page1");
  return c.Name().mid(4) + u'1';
}

// ---- What a script makes for a property of a class: the object's class,
// the class of a parent to put it in (none: a script cannot give it one, nor
// clear or reload it), and the body of a function making one with AOwner as
// its owner, filled so that it prints.
struct TMaker {
  const char* Made;
  const char* Parent;
  const char* Body;
};
const TMaker kMakers[] = {
    {"TkboChild", "TkboReportPage",
     "Result := TkboChild.Create(AOwner); Result.Height := 20;\n"
     "  V := TkboMemoView.Create(Result); V.Parent := Result; V.SetBounds(0, 0, 200, 18); V.Text := 'made';"},
    {"TkboUserDataSet", nullptr,
     "Result := TkboUserDataSet.Create(AOwner); Result.RangeEnd := reCount; Result.RangeEndCount := 3;"},
    {"TkboMemoView", "TkboChild",
     "Result := TkboMemoView.Create(AOwner); Result.SetBounds(0, 0, 200, 18); Result.Text := 'made';"},
    {"TkboReportPage", "TkboReport",
     "Result := TkboReportPage.Create(AOwner);\n"
     "  B := TkboMasterData.Create(Result); B.Parent := Result; B.SetBounds(0, 0, 300, 20); B.RowCount := "
     "2;\n"
     "  V := TkboMemoView.Create(B); V.Parent := B; V.SetBounds(0, 0, 200, 18); V.Text := 'made';"},
};

// The maker whose objects the property takes; null when there is none, which
// fails the rows of the property.
const TMaker* MakerFor(const kbo::PropInfo& p) {
  for (const TMaker& m : kMakers)
    if (kbo::FindClass(QLatin1String(m.Made)).InheritsFrom(*p.PropClass())) return &m;
  return nullptr;
}

// A published property of an object the engine prints that takes another
// component: a band's Child, a data band's or a view's DataSet, a memo's
// FlowTo, a subreport's Page. Only an object whose class a report's script
// knows can take one from the script.
struct TLink {
  const kbo::ClassInfo* Host;
  const kbo::PropInfo* Prop;
};

std::vector<TLink> FindLinks() {
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
  report->PrepareScript();
  std::vector<TLink> links;
  for (const kbo::ClassInfo* c : PrintedClasses())
    for (const kbo::PropPtr& p : c->Properties())
      if (report->Script()->FindClass(c->Name()) && p->Kind == kbo::TypeKind::Class && p->SetObj &&
          p->PropClass() && p->PropClass()->InheritsFrom(TComponent::StaticClassInfo()))
        links.push_back({c, p.get()});
  return links;
}

// ---- The ways to let go of the made object M, which the host H holds as
// its property P. X is another object of M's kind, Own M's owner and Par
// its parent, when the way needs one.
struct TWay {
  const char* Name;
  const char* Body;
  bool Contained;  // M has a parent and contents
};
const TWay kWays[] = {
    {"Free", "M.Free", false},
    {"OwnerFree", "Own.Free", false},
    {"ParentFree", "Par.Free", true},
    {"Clear", "M.Clear", true},
    {"Reload", "S := TMemoryStream.Create; X.SaveToStream(S); S.Position := 0; M.LoadFromStream(S)", true},
    {"Assign", "M.Assign(X)", false},
    {"UnlinkFree", "{H}.{P} := X; M.Free", false},
    {"NilFree", "{H}.{P} := nil; M.Free", false},
};

// ---- When: the K-th run of an event's handler. {M} is the made object,
// {H} the host; an object without that event leaves it to the master band.
// The page header of a subreport's page prints nowhere: Outer1, the band of
// the subreport, stands for it.
struct TMoment {
  const char* Name;
  const char* Object;
  const char* Event;
  int Count;
};
const TMoment kMoments[] = {
    {"MadeFirst", "{M}", "OnBeforePrint", 1},
    {"MadeBefore", "{M}", "OnBeforePrint", 2},
    {"HostAfter", "{H}", "OnAfterPrint", 1},
    {"DataBefore", "MasterData1", "OnBeforePrint", 3},
    {"DataAfter", "MasterData1", "OnAfterPrint", 2},
    {"PageAfter", "Page1", "OnAfterPrint", 1},
    {"PageHeaderBefore", "PageHeader1", "OnBeforePrint", 2},
};

// ---- Re-entering the engine from an event of the object S (its parent
// band P, the cross band MasterData1).
enum TCall { cShowSelf, cShowParent, cShowCross, cNewPage, cNewColumn, kCallCount };
const char* const kCallNames[kCallCount] = {"ShowSelf", "ShowParent", "ShowCross", "NewPage", "NewColumn"};
const char* const kCallBodies[kCallCount] = {"Engine.ShowBand({S})", "Engine.ShowBand({P})",
                                             "Engine.ShowBand(MasterData1)", "Engine.NewPage",
                                             "Engine.NewColumn"};

// ---- The rows.
struct TRow {
  std::string Name;
  TWalk Walk;
  // Letting go: the link, the way and the moment.
  const TLink* Link = nullptr;
  const TWay* Way = nullptr;
  const TMoment* Moment = nullptr;
  bool KeepForms = false;
  // Re-entry: the object (by name) whose event runs the call.
  QString Site;
  QString SiteParent;
  const kbo::PropInfo* Event = nullptr;
  TCall Call = cNewPage;
};

std::string Identifier(const QString& text) {
  std::string out;
  for (QChar ch : text) out += ch.isLetterOrNumber() && ch.unicode() < 128 ? char(ch.unicode()) : '_';
  return out;
}

// The band a site's object prints in or under: a view's band, a child's
// parent band, a data band's master; none for the master band itself.
QString SiteParent(const kbo::ClassInfo& c) {
  if (IsView(c)) return QStringLiteral("MasterData1");
  if (&c == &TkboChild::StaticClassInfo()) return QStringLiteral("GroupHeader1");
  if (&c == &TkboMasterData::StaticClassInfo()) return QString();
  return QStringLiteral("MasterData1");
}

std::vector<TRow> MakeRows() {
  // The registry is filled when the engine's library starts.
  kbo::InitEngine();
  std::vector<TRow> rows;
  static const std::vector<TLink> links = FindLinks();
  // Every link with every way; the walks and moments in turn, so that each
  // pair of link, way, walk and moment meets.
  for (size_t l = 0; l < links.size(); ++l)
    for (size_t g = 0; g < std::size(kWays); ++g) {
      const TMaker* maker = MakerFor(*links[l].Prop);
      if (kWays[g].Contained && maker && !maker->Parent) continue;
      TRow row;
      row.Link = &links[l];
      row.Way = &kWays[g];
      row.Walk = TWalk((l + g) % kWalkCount);
      row.Moment = &kMoments[(l + 5 * g) % std::size(kMoments)];
      row.KeepForms = (l / 2 + g) % 2;
      row.Name = "LetGo_" + Identifier(row.Link->Host->Name().mid(4)) + "_" +
                 Identifier(row.Link->Prop->Name) + "_" + row.Way->Name + "_" + kWalkNames[row.Walk] + "_" +
                 row.Moment->Name;
      rows.push_back(row);
    }
  // Each band and view class with every call that fits it, from one of its
  // events in turn; the page, the report and the vertical bands of the cross
  // walk from every event. The walks in turn.
  size_t site = 0;
  const auto addSite = [&](const QString& name, const QString& parent, const kbo::ClassInfo& c, bool band,
                           std::initializer_list<TCall> calls, int walk, bool everyEvent) {
    std::vector<const kbo::PropInfo*> events;
    for (const kbo::PropPtr& p : c.Properties())
      if (IsNotifyEvent(*p)) events.push_back(p.get());
    for (TCall call : calls) {
      if ((call == cShowSelf && !band) || (call == cShowParent && parent.isEmpty())) continue;
      for (size_t e = 0; e < events.size(); ++e) {
        if (!everyEvent && e != (site + call) % events.size()) continue;
        TRow row;
        row.Site = name;
        row.SiteParent = parent;
        row.Event = events[e];
        row.Call = call;
        row.Walk = walk >= 0 ? TWalk(walk) : TWalk((site + call + e) % kWalkCount);
        row.Name = "ReEnter_" + Identifier(name) + "_" + Identifier(events[e]->Name) + "_" +
                   kCallNames[call] + "_" + kWalkNames[row.Walk];
        rows.push_back(row);
      }
    }
    ++site;
  };
  for (const kbo::ClassInfo* c : PrintedClasses()) {
    if (!IsBand(*c) && !IsView(*c)) continue;
    addSite(HostName(*c, wPlain), SiteParent(*c), *c, IsBand(*c),
            {cShowSelf, cShowParent, cNewPage, cNewColumn}, -1, false);
  }
  addSite(QStringLiteral("Page1"), QString(), TkboReportPage::StaticClassInfo(), false,
          {cNewPage, cNewColumn}, -1, true);
  addSite(QStringLiteral("Report"), QString(), TkboReport::StaticClassInfo(), false, {cNewPage, cNewColumn},
          -1, true);
  // The cross band shown from its vertical bands.
  addSite(QStringLiteral("VHeader1"), QString(), TkboHeader::StaticClassInfo(), true,
          {cShowSelf, cShowCross, cNewPage, cNewColumn}, wCross, true);
  addSite(QStringLiteral("VData1"), QString(), TkboMasterData::StaticClassInfo(), true,
          {cShowSelf, cShowCross, cNewPage, cNewColumn}, wCross, true);
  kbo::DoneEngine();
  return rows;
}

const std::vector<TRow>& TableRows() {
  static const std::vector<TRow> rows = MakeRows();
  return rows;
}

// ---- The fixture.
class THostileTemplate : public EngineTest {
 public:
  // The walk's template; the script is the caller's.
  void BuildWalk(TWalk walk) {
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    auto* ds = Make<TkboUserDataSet>(page, QStringLiteral("DS"));
    ds->SetUserName(QStringLiteral("DS"));
    ds->SetRangeEnd(reCount);
    // Bands of 40 px: a few records fill a page.
    const int records[kWalkCount] = {6, 10, 6, 3, 3, 8, 8};
    ds->SetRangeEndCount(records[walk]);
    TkboReportPage* on = page;
    if (walk == wSubreport) {
      // The bands print on the page of a subreport of Outer1.
      auto* outer = AddBand<TkboMasterData>(page, QStringLiteral("Outer1"), 0, 20);
      outer->SetRowCount(2);
      on = AddPage(QStringLiteral("Page2"));
      auto* subreport = Make<TkboSubreport>(outer, QStringLiteral("Outer1Subreport"));
      subreport->SetBounds(0, 0, 300, 20);
      subreport->SetPage(on);
    }
    if (walk == wColumns) on->SetColumns(2);
    // A band of every band class, in the order the engine connects them.
    double top = 0;
    for (const kbo::ClassInfo* c : kbotest::BandClasses()) {
      auto* band = kbo::As<TkboBand>(c->Create(on));
      band->SetName(HostName(*c, walk));
      band->SetBounds(0, top, 718, 40);
      top += 45;
      AddMemo(band, band->Name() + QStringLiteral("Memo"), band->Name())->SetWidth(100);
    }
    auto* master = Band<TkboMasterData>(QStringLiteral("MasterData1"));
    master->SetDataSet(ds);
    // Views of every view class beside the master band's memo.
    double left = 120;
    for (const kbo::ClassInfo* c : PrintedClasses()) {
      if (!IsView(*c)) continue;
      auto* view = kbo::As<TkboView>(c->Create(master));
      view->SetName(HostName(*c, walk));
      view->SetBounds(left, 0, 20, 18);
      left += 25;
    }
    for (const char* name : {"DetailData1", "SubdetailData1", "DataBand41", "DataBand51", "DataBand61"})
      Band<TkboDataBand>(QLatin1String(name))->SetRowCount(name == std::string("DetailData1") ? 2 : 1);
    auto* group = Band<TkboGroupHeader>(QStringLiteral("GroupHeader1"));
    group->Condition = walk == wGroups ? QStringLiteral("Get('Line') div 2") : QStringLiteral("1");
    group->SetChild(Band<TkboChild>(QStringLiteral("Child1")));
    if (walk == wColumns || walk == wReprint) {
      Band<TkboHeader>(QStringLiteral("Header1"))->ReprintOnNewPage = true;
      group->ReprintOnNewPage = true;
    }
    if (walk == wKeep) {
      master->KeepTogether = master->KeepHeader = master->KeepFooter = true;
      master->SetKeepChild(true);
      group->KeepTogether = true;
      group->SetKeepChild(true);
    }
    if (walk == wCross) {
      // The master band's Corner lies over VHeader1, its Cell over VData1,
      // right of the views: twelve months across two horizontal pages.
      auto* months = Make<TkboUserDataSet>(page, QStringLiteral("Months"));
      months->SetUserName(QStringLiteral("Months"));
      months->SetRangeEnd(reCount);
      months->SetRangeEndCount(12);
      auto* vheader = Make<TkboHeader>(on, QStringLiteral("VHeader1"));
      vheader->SetVertical(true);
      vheader->SetBounds(560, 0, 60, 300);
      auto* vdata = Make<TkboMasterData>(on, QStringLiteral("VData1"));
      vdata->SetVertical(true);
      vdata->SetBounds(620, 0, 60, 300);
      vdata->SetDataSet(months);
      AddMemo(master, QStringLiteral("Corner"), QStringLiteral("row"))->SetBounds(560, 0, 60, 18);
      AddMemo(master, QStringLiteral("Cell"), QStringLiteral("[Line#]"))->SetBounds(620, 0, 60, 18);
    }
    // Laid out as the designer leaves a page, which a run keeps.
    page->AlignChildren();
    on->AlignChildren();
  }

  template <class T>
  T* Band(const QString& name) const {
    T* band = kbo::As<T>(report->FindObject(name));
    EXPECT_NE(band, nullptr) << name.toStdString();
    return band;
  }

  std::string ErrorText() const { return Errors().join(u' ').toStdString(); }

  QByteArray Saved() const {
    TMemoryStream stream;
    report->SaveToStream(stream);
    return stream.Data();
  }
};

class HostileTable : public THostileTemplate, public ::testing::WithParamInterface<int> {
 public:
  void LetGo(const TRow& row);
  void ReEnter(const TRow& row);
};

void HostileTable::LetGo(const TRow& row) {
  const QString host = HostName(*row.Link->Host, row.Walk);
  const QString prop = row.Link->Prop->Name;
  const TMaker* maker = MakerFor(*row.Link->Prop);
  ASSERT_NE(maker, nullptr) << "no script makes an object for " << row.Link->Host->Name().toStdString() << "."
                            << prop.toStdString();
  // The moment's event, on its object when that object has the event, else
  // on the master band.
  QString target = QLatin1String(row.Moment->Object);
  const kbo::ClassInfo& targetClass = target == QLatin1String("{M}")
                                          ? kbo::FindClass(QLatin1String(maker->Made))
                                      : target == QLatin1String("{H}")   ? *row.Link->Host
                                      : target == QLatin1String("Page1") ? TkboReportPage::StaticClassInfo()
                                                                         : TkboBand::StaticClassInfo();
  const kbo::PropInfo* event = targetClass.FindProperty(QLatin1String(row.Moment->Event));
  if (!event || !IsNotifyEvent(*event)) target = QStringLiteral("MasterData1");
  target.replace(QLatin1String("{M}"), QLatin1String("M")).replace(QLatin1String("{H}"), host);
  if (row.Walk == wSubreport && target == QLatin1String("PageHeader1")) target = QStringLiteral("Outer1");
  const QString way = QString::fromLatin1(row.Way->Body)
                          .replace(QLatin1String("{H}"), host)
                          .replace(QLatin1String("{P}"), prop);
  const bool parented = row.Way->Name == std::string("ParentFree");
  BuildWalk(row.Walk);
  report->GetScriptText()->SetText(
      QStringLiteral(
          "var Own: TComponent; Par: %1; M, X: %2; S: TMemoryStream; V: TkboMemoView;\n"
          "  B: TkboMasterData; n: Integer; Done: Boolean;\n"
          "function Make(AOwner: TComponent): %2;\nbegin\n  %3\nend;\n"
          "procedure Hook(Sender: TkboComponent);\nbegin\n"
          "  if Done then Exit;\n  n := n + 1;\n  if n < %4 then Exit;\n  Done := True;\n  %5;\nend;\n"
          "begin\n  Own := TComponent.Create(nil);\n  Par := %1.Create(nil);\n"
          "  M := Make(Own);\n  X := Make(nil);\n  %6\n  %7.%8 := M;\n  %9.%10 := 'Hook';\nend.")
          .arg(QLatin1String(maker->Parent ? maker->Parent : "TComponent"), QLatin1String(maker->Made),
               QLatin1String(maker->Body))
          .arg(row.Moment->Count)
          .arg(way, parented ? QStringLiteral("M.Parent := Par;") : QString(), host, prop, target,
               QLatin1String(row.Moment->Event)));
  report->EngineOptions()->SetDestroyForms(!row.KeepForms);
  if (!report->PrepareReport()) {
    EXPECT_FALSE(ErrorText().empty());
  }
  // What the script made goes with the report.
  report.reset();
}

void HostileTable::ReEnter(const TRow& row) {
  BuildWalk(row.Walk);
  const QString call = QString::fromLatin1(kCallBodies[row.Call])
                           .replace(QLatin1String("{S}"), row.Site)
                           .replace(QLatin1String("{P}"), row.SiteParent);
  // At every run of the event, a dozen at most, one level deep.
  report->GetScriptText()->SetText(
      QStringLiteral("var n: Integer; Busy: Boolean;\n"
                     "procedure Hook(Sender: TObject);\nbegin\n"
                     "  if Busy or (n >= 12) then Exit;\n  n := n + 1;\n  Busy := True;\n"
                     "  try\n    %1;\n  finally\n    Busy := False;\n  end;\nend;\n"
                     "begin\nend.")
          .arg(call));
  TComponent* site = row.Site == QLatin1String("Report") ? report.get() : report->FindObject(row.Site);
  ASSERT_NE(site, nullptr) << row.Site.toStdString();
  row.Event->SetStr(site, QStringLiteral("Hook"));
  // A preview from the designer: the template stays as the run leaves it.
  report->EngineOptions()->SetDestroyForms(false);
  const QByteArray before = Saved();
  const bool prepared = report->PrepareReport();
  if (!prepared) {
    EXPECT_FALSE(ErrorText().empty());
  }
  // Before the first page and after the last there is none to break.
  if (row.Site == QLatin1String("Report") && (row.Event->Name == QLatin1String("OnStartReport") ||
                                              row.Event->Name == QLatin1String("OnStopReport"))) {
    EXPECT_FALSE(prepared);
    EXPECT_NE(ErrorText().find("is possible only while a page is being built"), std::string::npos)
        << ErrorText();
  }
  EXPECT_EQ(Saved().toStdString(), before.toStdString()) << "the run changed the template";
}

TEST_P(HostileTable, EndsSoundly) {
  const TRow& row = TableRows()[size_t(GetParam())];
  if (row.Link)
    LetGo(row);
  else
    ReEnter(row);
}

INSTANTIATE_TEST_SUITE_P(EveryLinkWalkWayAndReEntry, HostileTable,
                         ::testing::Range(0, int(TableRows().size())),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return TableRows()[size_t(row.param)].Name;
                         });

// Each walk on its own prepares without an error and leaves the template as
// it was: what the rows find comes from their scripts.
class HostileTableWalk : public THostileTemplate, public ::testing::WithParamInterface<int> {};

TEST_P(HostileTableWalk, PreparesAndKeepsItsTemplate) {
  BuildWalk(TWalk(GetParam()));
  report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
  report->EngineOptions()->SetDestroyForms(false);
  const QByteArray before = Saved();
  EXPECT_TRUE(report->PrepareReport()) << ErrorText();
  EXPECT_GT(pages->Count(), 0);
  EXPECT_EQ(Saved().toStdString(), before.toStdString());
}

INSTANTIATE_TEST_SUITE_P(EveryWalk, HostileTableWalk, ::testing::Range(0, int(kWalkCount)),
                         [](const ::testing::TestParamInfo<int>& walk) { return kWalkNames[walk.param]; });

}  // namespace reflected
}  // namespace
