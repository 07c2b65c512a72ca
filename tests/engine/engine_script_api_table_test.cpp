// The script API table: for every class the engine prints, every method and
// every property setter the script library registers (read from its
// registry, not listed here) is called on the printed object and on every
// object reachable from it through its published properties, collections
// and children, from every place the engine runs script code for that
// object: its events, its text's expressions, its highlight's condition,
// its text under a display format, its tag and hyperlink, a barcode's or
// check box's expression, a data band's filter, a group's condition and an
// aggregate's expression; and on every control class a script makes, from
// the events of the control that a script's own steps fire. Each row is a
// small template built in code (tests/engine/script_api_template.h),
// prepared within bounds and its pages drawn: the run ends with a script
// error or normally, never in freed memory (the sanitizers watch over
// that), and the template still saves.
//
// The rows run in CI are a sample that holds every class, place, part and
// member, and every way of letting go of a part, at least once (see
// TCoverage). KBO_SCRIPT_API_TABLE=whole runs every row instead, and
// KBO_SCRIPT_API_SAVE=FOLDER keeps each row's template there for the
// engine's template fuzzer to replay (kbo_fuzz_engine_template FILE).
#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <tuple>

#include "barcode/kboBarcodeInit.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/script_api_catalog.h"

namespace {

using namespace kbotest;

// ---- The rows: a host, a place, a part, a member and the K-th of each
// parameter's values.
struct TRow {
  int Host, Place, Part, Member, Arg;
};

// What a row names.
struct TRowRef {
  const THost& Host;
  const TPlace& Place;
  const TPart& Part;
  const TApiMember& Member;
  const TValues& Values;
};

TRowRef Ref(const TRow& row) {
  const THost& host = Catalog().Hosts[size_t(row.Host)];
  const TPart& part = host.Parts[size_t(row.Part)];
  return {host, host.Places[size_t(row.Place)], part, part.Members[size_t(row.Member)],
          part.Values[size_t(row.Member)]};
}

int ArgCount(const TValues& values) {
  size_t count = 1;
  for (const auto& v : values) count = std::max(count, v.size());
  return int(count);
}

const TValue& ValueAt(const TValues& values, size_t param, int arg) {
  return values[param][size_t(arg) % values[param].size()];
}

// A class's name without the library's prefix: MemoView, ComboBox.
QString ShortName(const kbo::ClassInfo& c) {
  return c.Name().mid(c.Name().startsWith(QLatin1String("Tkbo")) ? 4 : 1);
}

std::string Identifier(const QString& text) {
  std::string out;
  for (QChar ch : text) out += ch.isLetterOrNumber() && ch.unicode() < 128 ? char(ch.unicode()) : '_';
  return out;
}

// Class, place, part, declaring class and member, values: the row's name.
std::string RowName(const TRow& row) {
  const TRowRef r = Ref(row);
  return Identifier(ShortName(*r.Host.Class)) + "__" + Identifier(r.Place.Name()) + "__" +
         (r.Part.Path.isEmpty() ? std::string("Self") : Identifier(r.Part.Path.mid(1))) + "__" +
         Identifier(r.Member.Declarer) + "_" + Identifier(r.Member.Name) + "__" + std::to_string(row.Arg);
}

// What a row covers, as numbers: its class, its class's place and part,
// and its member (the farthest class that declares it); each way of
// letting go (Free, Clear, Assign) of each kind of part (the host itself,
// or the class of the part) from each kind of place; and each value of a
// setter that replaces a part (found so on a template) from each kind of
// place.
class TCoverage {
 public:
  std::vector<uint64_t> Keys(const TRow& row) {
    const TRowRef r = Ref(row);
    const int kind = r.Place.Kind, name = Id(r.Member.Origin + u'.' + r.Member.Name);
    std::vector<uint64_t> keys = {Key(0, row.Host), Key(1, row.Host, row.Place), Key(2, row.Host, row.Part),
                                  Key(3, name)};
    if (r.Member.Kind == TApiMember::Setter && r.Part.Replacing.contains(r.Member.Name))
      keys.push_back(Key(4, name, kind, row.Arg));
    if (r.Member.Name == QLatin1String("Free") || r.Member.Name == QLatin1String("Clear") ||
        r.Member.Name == QLatin1String("Assign"))
      keys.push_back(
          Key(5, name, kind, Id(r.Part.Path.isEmpty() ? QStringLiteral("Self") : r.Part.Registration)));
    return keys;
  }

 private:
  static uint64_t Key(uint64_t what, uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    return what << 60 | a << 40 | b << 20 | c;
  }
  int Id(const QString& text) { return FIds.emplace(text, int(FIds.size())).first->second; }
  std::map<QString, int> FIds;
};

// Every row, or a sample that covers what every row covers, made small:
// the row that covers most of what none kept so far covers is kept next
// (a greedy cover, ties broken by a hash that spreads the rows), until all
// is covered.
std::vector<TRow> MakeRows() {
  std::vector<TRow> rows;
  const TCatalog& catalog = Catalog();
  for (size_t h = 0; h < catalog.Hosts.size(); ++h) {
    const THost& host = catalog.Hosts[h];
    for (size_t pl = 0; pl < host.Places.size(); ++pl)
      for (size_t pa = 0; pa < host.Parts.size(); ++pa)
        for (size_t m = 0; m < host.Parts[pa].Members.size(); ++m)
          for (int a = 0; a < ArgCount(host.Parts[pa].Values[m]); ++a)
            rows.push_back({int(h), int(pl), int(pa), int(m), a});
  }
  if (qEnvironmentVariable("KBO_SCRIPT_API_TABLE") == QLatin1String("whole")) return rows;
  const auto mix = [](const TRow& r) {
    uint64_t x = uint64_t(r.Host) << 48 ^ uint64_t(r.Place) << 36 ^ uint64_t(r.Part) << 24 ^
                 uint64_t(r.Member) << 8 ^ uint64_t(r.Arg);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  };
  TCoverage coverage;
  std::vector<std::vector<uint64_t>> keys;
  for (const TRow& row : rows) keys.push_back(coverage.Keys(row));
  std::set<uint64_t> covered;
  const auto gain = [&](size_t i) {
    return size_t(
        std::count_if(keys[i].begin(), keys[i].end(), [&](uint64_t k) { return !covered.contains(k); }));
  };
  // A row's gain only falls as others are kept: one whose gain, counted
  // again, still leads is the best (a lazy greedy cover).
  std::priority_queue<std::tuple<size_t, uint64_t, size_t>> best;
  for (size_t i = 0; i < rows.size(); ++i) best.emplace(keys[i].size(), mix(rows[i]), i);
  std::vector<size_t> kept;
  while (!best.empty()) {
    const auto [was, hash, i] = best.top();
    best.pop();
    const size_t now = gain(i);
    if (now == 0) continue;
    if (now < was) {
      best.emplace(now, hash, i);
      continue;
    }
    covered.insert(keys[i].begin(), keys[i].end());
    kept.push_back(i);
  }
  std::sort(kept.begin(), kept.end());
  std::vector<TRow> sample;
  for (size_t i : kept) sample.push_back(rows[i]);
  return sample;
}

const std::vector<TRow>& TableRows() {
  static const std::vector<TRow> rows = MakeRows();
  return rows;
}

// ---- A row's script: F makes the call the first two times it runs (what
// the call raises is caught there, so that the run goes on), E runs F from
// an event, and the main block makes the objects the call may pass.
QString Script(const TRow& row) {
  const TRowRef r = Ref(row);
  const TApiMember& m = r.Member;
  const TValues& values = r.Values;
  QStringList vars, before, main, args;
  for (size_t i = 0; i < values.size(); ++i) {
    const TValue& v = ValueAt(values, i, row.Arg);
    if (!v.Var.isEmpty()) vars << v.Var + u';';
    if (!v.Set.isEmpty()) (v.InMain ? main : before) << v.Set + u';';
    args << v.Text;
  }
  QString call = QStringLiteral("O.") + m.Name;
  switch (m.Kind) {
    case TApiMember::Method:
      if (!args.isEmpty()) call += u'(' + args.join(QStringLiteral(", ")) + u')';
      if (m.IsFunction) call = QStringLiteral("V := ") + call;
      break;
    case TApiMember::Setter:
      call += QStringLiteral(" := ") + args.last();
      break;
    case TApiMember::IndexSetter:
      call += u'[' + args.mid(0, args.size() - 1).join(QStringLiteral(", ")) + QStringLiteral("] := ") +
              args.last();
      break;
  }
  if (r.Host.IsControl()) main << r.Host.ControlMain(r.Place.Event);
  return (r.Host.IsControl() ? r.Host.ControlVars() : QString()) +
         QStringLiteral(
             "var H, T: %1;\n  O: %2;\n  V: Variant;\n  N, I: Integer;\n  Huge: String;\n  %3\n"
             "function F: Variant;\nbegin\n  Result := %4;\n  if N >= 2 then Exit;\n  N := N + 1;\n"
             "  try\n    H := %1(%5);\n    T := %1(%6);\n    O := %2(H%7);\n    %8\n    %9;\n  except\n  "
             "end;\nend;\n"
             "procedure E(Sender: TObject);\nbegin\n  F;\nend;\n"
             "begin\n  Huge := 'A';\n  for I := 1 to 14 do Huge := Huge + Huge;\n  %10\nend.")
             .arg(r.Host.Registration, r.Part.Registration, vars.join(QStringLiteral("\n  ")),
                  QLatin1String(ResultAt(r.Place.Kind)), r.Host.Root(QStringLiteral("Host")),
                  r.Host.Root(QStringLiteral("Twin")), r.Part.Path, before.join(QStringLiteral("\n    ")),
                  call)
             .arg(main.join(QStringLiteral("\n  ")));
}

// ---- The run: bounded as the viewer bounds one (at most 50 pages, and a
// cancel after 2 s, which a run must heed), its pages drawn.
class ScriptApiTable : public EngineTest, public ::testing::WithParamInterface<int> {
 public:
  static void SetUpTestSuite() { kbo::InitBarcode(); }
  static void TearDownTestSuite() { kbo::DoneBarcode(); }
  void SetUp() override {
    EngineTest::SetUp();
    // No file is written on a script's say.
    dialogs.DefaultAnswer = IDCANCEL;
  }

  bool PrepareBounded() {
    report->EngineOptions()->SetMaxPages(50);
    QElapsedTimer clock;
    clock.start();
    TkboReport* r = report.get();
    const auto overdue = [r, &clock] {
      if (clock.elapsed() < 2000) return;
      r->SetTerminated(true);
      if (r->Script()) r->Script()->Terminated = true;
    };
    report->OnProgress = [overdue](TkboReport*, TkboProgressType, int) { overdue(); };
    report->OnBeforePrint = [overdue](TkboReportComponent*) { overdue(); };
    return report->PrepareReport();
  }

  std::string ErrorText() const { return Errors().join(u' ').toStdString(); }

  void DrawPages() {
    for (int i = 0; i < std::min(pages->Count(), 10); ++i) {
      const QPoint size = pages->GetPageSize(i);
      TBitmap bitmap(std::clamp(size.x() / 4, 1, 400), std::clamp(size.y() / 4, 1, 600));
      pages->DrawPage(i, bitmap.Canvas(), 0.25, 0.25, 0, 0);
    }
  }
};

// The row in words: the class, the place, the part and its class, the
// member and which of the values of its arguments.
std::string Describe(const TRow& row) {
  const TRowRef r = Ref(row);
  return QStringLiteral("class %1, place %2, part H%3 (%4), member %5.%6, values #%7")
      .arg(r.Host.Class->Name(), r.Place.Name(), r.Part.Path, r.Part.Registration, r.Member.Declarer,
           r.Member.Name)
      .arg(row.Arg)
      .toStdString();
}

TEST_P(ScriptApiTable, EndsSoundly) {
  const TRow& row = TableRows()[size_t(GetParam())];
  const TRowRef r = Ref(row);
  const QString script = Script(row);
  SCOPED_TRACE(Describe(row) + "\n" + script.toStdString());
  // A control's row prints a title; the script makes the control.
  std::unique_ptr<TTemplate> t;
  if (r.Host.IsControl()) {
    AddMemo(AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20), QStringLiteral("TitleMemo"),
            QStringLiteral("title"));
  } else {
    t = std::make_unique<TTemplate>(*report, page, *r.Host.Class, r.Place.Kind);
    t->SetPlace(r.Place);
  }
  report->GetScriptText()->SetText(script);
  // Half the rows run as a preview from the designer, which keeps the
  // template as the run leaves it; half as the viewer runs, on a copy.
  report->EngineOptions()->SetDestroyForms(GetParam() % 2);
  // KBO_SCRIPT_API_SAVE=FOLDER keeps each row's template there, for the
  // engine's template fuzzer to replay (kbo_fuzz_engine_template FILE).
  if (const QString folder = qEnvironmentVariable("KBO_SCRIPT_API_SAVE"); !folder.isEmpty())
    report->SaveToFile(folder + u'/' + QString::fromStdString(RowName(row)) + QStringLiteral(".kbt"));
  // A script that does not compile is a fault of the table.
  bool compiled = false;
  report->OnAfterScriptCompile = [&compiled](TObject*) { compiled = true; };
  bool prepared = false;
  try {
    prepared = PrepareBounded();
  } catch (const Exception& e) {
    ADD_FAILURE() << "the run raised: " << e.Message().toStdString();
  }
  EXPECT_TRUE(compiled) << ErrorText();
  if (!prepared && !report->Terminated()) {
    EXPECT_FALSE(ErrorText().empty()) << "the run failed without a word";
  }
  DrawPages();
  // The template is whole still.
  TMemoryStream saved;
  report->SaveToStream(saved);
}

INSTANTIATE_TEST_SUITE_P(EveryClassPlacePartAndMember, ScriptApiTable,
                         ::testing::Range(0, int(TableRows().size())),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return RowName(TableRows()[size_t(row.param)]);
                         });

}  // namespace
