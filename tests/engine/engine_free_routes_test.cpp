// Every route by which a script frees a report, a page, a band or a view,
// all taken on the objects of a report R the script made (owned by O): its
// page RPage, its title RBand and the memo RMemo on it. While R runs (from
// its main block or its band's event), or another report's run holds them,
// every route is refused, each with the one refusal of what it would free,
// and the object stays. While code holds the object outside a run, every
// route frees it alike: out of its owner, parent and names, marked freed,
// and whole (every published value and owned part as it was) until the hold
// lets go; so too a view of a prepared page that its mouse event holds.
#include <QTemporaryDir>

#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iobjects.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/data/engine/preview_mouse.h"
#include "tests/engine/engine_fixture.h"

namespace {
namespace freeroutes {

// Each subject is the parent of the next.
struct TSubject {
  const char* Name;
  const char* Var;    // the variable of the outer script
  const char* Inner;  // how R's own script names it
  const char* Named;  // its Name, and its owner's, as refusals name them
  const char* Owner;
  const char* Parent;  // its parent's class; none for the report
};
const TSubject kSubjects[] = {
    {"Report", "R", "Report", "Inner", "TComponent", nullptr},
    {"Page", "P", "RPage", "RPage", "Inner", "TkboReport"},
    {"Band", "B", "RBand", "RBand", "Inner", "TkboReportPage"},
    {"View", "M", "RMemo", "RMemo", "Inner", "TkboReportTitle"},
};

// Whose refusal a route meets: the object's, its owner's, its parent's or
// its report's.
enum TTarget { tSelf, tOwner, tParent, tReport };
// {X} is the object, {P} its parent's class, {R} its report.
struct TRoute {
  const char* Name;
  const char* Body;
  TTarget Target;
  const char* Verb;
};
const TRoute kRoutes[] = {
    {"Free", "{X}.Free", tSelf, "freed"},
    {"TObjectCast", "TObject({X}).Free", tSelf, "freed"},
    {"TComponentCast", "TComponent({X}).Free", tSelf, "freed"},
    {"OwnersFree", "{X}.Owner.Free", tOwner, "freed"},
    {"ParentsFree", "{X}.Parent.Free", tParent, "freed"},
    {"ParentsClear", "{X}.Parent.Clear", tParent, "cleared"},
    {"AssignOverIt", "{X}.Parent.Assign({P}.Create(nil))", tParent, "reloaded"},
    {"ParentReadAnew",
     "S := TMemoryStream.Create; {X}.Parent.SaveToStream(S); S.Position := 0; {X}.Parent.LoadFromStream(S)",
     tParent, "reloaded"},
    {"ReportLoadsAFile", "{R}.LoadFromFile(Path)", tReport, "reloaded"},
    {"ReportPreparedAgain", "{R}.ShowReport", tReport, "prepared again"},
};

bool Applies(const TRoute& route, const TSubject& subject) {
  return subject.Parent || route.Target < tParent;
}

// Where the route is taken: R's main block or its band's event while R
// runs; the outer script in the event of R's band, which the outer run
// prints (Engine.ShowBand) and so holds; the outer script while it holds
// the object itself, R not running.
enum TPlace { pMainBlock, pBandEvent, pRunHolds, pCodeHolds, kPlaces };
const char* const kPlaceNames[kPlaces] = {"WhileItsReportRunsItsMainBlock", "WhileItsReportRunsABandEvent",
                                          "WhileAnotherReportsRunHoldsIt", "WhileCodeHoldsIt"};

// Every published value of Obj and of the parts it owns, one line; the
// components it names are left out, as its free drops its links to them.
QString Values(const TObject* obj, int depth = 0) {
  if (!obj) return QStringLiteral("nil");
  if (const auto* strings = kbo::As<const TStrings>(obj)) return strings->Text();
  QStringList values;
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    QString value;
    switch (p->Kind) {
      case kbo::TypeKind::Float:
        value = QString::number(p->GetFloat(obj));
        break;
      case kbo::TypeKind::String:
        value = p->GetStr(obj);
        break;
      case kbo::TypeKind::Variant:
        value = p->GetVar(obj).AsString();
        break;
      case kbo::TypeKind::Class:
        if (const TObject* part = p->GetObj(obj); depth < 3 && !kbo::As<const TComponent>(part))
          value = u'(' + Values(part, depth + 1) + u')';
        break;
      case kbo::TypeKind::Method:
        break;
      default:
        if (p->GetOrd) value = QString::number(p->GetOrd(obj));
    }
    values << p->Name + u'=' + value;
  }
  return values.join(u' ');
}

// A script may reach every file.
class TEveryFile : public TzqFileAccessPolicy {
 public:
  bool Allows(const TzqScript*, const QString&, TzqFileAccessKind) override { return true; }
};

}  // namespace freeroutes

using namespace freeroutes;

class EngineFreeRoutes : public EngineTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 public:
  // The outer script: it makes R and its objects, then Route is taken on
  // the subject where Place says.
  static QString Script(const TSubject& subject, const TRoute& route, TPlace place, const QString& path) {
    const auto body = [&](const char* x, const char* r) {
      return QString::fromLatin1(route.Body)
          .replace(QLatin1String("{X}"), QLatin1String(x))
          .replace(QLatin1String("{P}"), QLatin1String(subject.Parent ? subject.Parent : ""))
          .replace(QLatin1String("{R}"), QLatin1String(r));
    };
    const QString x = QLatin1String(subject.Var);
    // R's own script, taking the route in its main block or its band's
    // event; the outer script's Take, in the event of R's band while the
    // outer run prints it.
    QString inner = QStringLiteral("begin end.");
    QString take;
    QString main;
    switch (place) {
      case pMainBlock:
      case pBandEvent: {
        const QString taken = QStringLiteral("Path := '%1'; %2;").arg(path, body(subject.Inner, "Report"));
        inner = QStringLiteral("var S: TMemoryStream; Path: String; ") +
                (place == pMainBlock ? QStringLiteral("begin %1 end.").arg(taken)
                                     : QStringLiteral("procedure Take(Sender: TkboComponent); begin %1 end; "
                                                      "begin end.")
                                           .arg(taken));
        // A run reads its template anew at its end unless told not to: the
        // objects held would be gone by then.
        main = QStringLiteral(
                   "  R.EngineOptions.DestroyForms := False;%1\n  Keep(%2);\n"
                   "  try R.ShowReport; except Print(ExceptionMessage); end;\n  Print(%2.Name);\n")
                   .arg(place == pBandEvent ? QStringLiteral(" B.OnBeforePrint := 'Take';") : QString(), x);
        break;
      }
      case pRunHolds:
        take = QStringLiteral("  try %1; except Print(ExceptionMessage); end;\n").arg(body(subject.Var, "R"));
        main = QStringLiteral("  B.OnBeforePrint := 'Take';\n  Keep(%1);\n").arg(x);
        break;
      case pCodeHolds:
        // A run lays its objects out: one first, so that the route's own
        // run (a report prepared again) changes nothing before the free.
        main = QStringLiteral(
                   "  R.EngineOptions.DestroyForms := False; R.ShowReport; R.EngineOptions.DestroyForms := "
                   "True;\n"
                   "  Keep(%1);\n  try %2; except Print(ExceptionMessage); end;\n")
                   .arg(x, body(subject.Var, "R"));
        break;
      default:
        break;
    }
    return QStringLiteral(
               "var O: TComponent; R: TkboReport; P: TkboReportPage; B: TkboReportTitle; M: TkboMemoView;\n"
               "  S: TMemoryStream; Path: String;\n"
               "procedure Take(Sender: TkboComponent);\nbegin\n%1end;\n"
               "procedure ShowIt(Sender: TkboComponent);\nbegin\n  Engine.ShowBand(B);\n  "
               "Print(%2.Name);\nend;\n"
               "begin\n  Path := '%3';\n"
               "  O := TComponent.Create(nil); R := TkboReport.Create(O); R.Name := 'Inner';\n"
               "  P := TkboReportPage.Create(R); P.Name := 'RPage';\n"
               "  B := TkboReportTitle.Create(P); B.Name := 'RBand'; B.Height := 20;\n"
               "  M := TkboMemoView.Create(B); M.Name := 'RMemo'; M.SetBounds(0, 0, 200, 20); M.Text := "
               "'x';\n"
               "  R.ScriptText.Text := '%4';\n%5end.")
        .arg(take, x, path, inner.replace(u'\'', QLatin1String("''")), main);
  }

  // Runs the outer script; what it printed, one line each.
  QStringList Run(const QString& script) {
    printed.clear();
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(script);
    report->AddFunction(QStringLiteral("procedure Print(Value: Variant)"));
    report->AddFunction(QStringLiteral("procedure Keep(Obj: TObject)"));
    report->OnUserFunction = [this](const QString& name, Variant& params) {
      const Variant value = VarArrayGet(params, {0});
      if (name.compare(QLatin1String("Keep"), Qt::CaseInsensitive) == 0) {
        kept = zqVariantToObject<TComponent>(value);
        keptValues = Values(kept.get());
      } else {
        printed << value.AsString();
      }
      return Variant(0);
    };
    report->EngineOptions()->SetUnattended(true);
    EXPECT_TRUE(report->PrepareReport()) << report->Errors().Text().toStdString();
    return printed;
  }

  QStringList printed;
  // What the outer script gave Keep, held as native code holds an object
  // across script code, and its values then.
  kbo::Hold<TComponent> kept;
  QString keptValues;
};

TEST_P(EngineFreeRoutes, EveryRouteGivesTheSameAnswer) {
  const TPlace place = TPlace(std::get<0>(GetParam()));
  const TSubject& subject = kSubjects[std::get<1>(GetParam())];
  TEveryFile everyFile;
  const TzqFileAccessInstallation installed(&everyFile);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("blank.kbt"));
  kbo::MakeOwned<TkboReport>(nullptr)->SaveToFile(path);
  const int index = std::get<1>(GetParam());
  for (const TRoute& route : kRoutes) {
    if (!Applies(route, subject)) continue;
    SCOPED_TRACE(route.Name);
    SetUp();
    if (place == pRunHolds)
      AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20)->OnAfterPrint =
          QStringLiteral("ShowIt");
    const QStringList out = Run(Script(subject, route, place, path));
    ASSERT_TRUE(kept);
    if (place == pCodeHolds) {
      // Freed alike: out of its owner, parent and names, and whole.
      EXPECT_TRUE(out.isEmpty()) << out.join(u'|').toStdString();
      EXPECT_TRUE(kept->Freed());
      EXPECT_EQ(kept->Owner(), nullptr);
      EXPECT_EQ(kbo::As<TkboComponent>(kept.get())->Parent(), nullptr);
      EXPECT_EQ(Values(kept.get()).toStdString(), keptValues.toStdString());
    } else {
      // Refused, each with its target's refusal, and left where it was.
      const char* name = route.Target == tSelf     ? subject.Named
                         : route.Target == tOwner  ? subject.Owner
                         : route.Target == tParent ? kSubjects[index - 1].Named
                                                   : kSubjects[0].Named;
      ASSERT_EQ(out.size(), 2) << out.join(u'|').toStdString();
      EXPECT_TRUE(out[0].contains(QStringLiteral("%1 cannot be %2 while its report runs")
                                      .arg(QLatin1String(name), QLatin1String(route.Verb))))
          << out[0].toStdString();
      EXPECT_EQ(out[1], QLatin1String(subject.Named));
      EXPECT_FALSE(kept->Freed());
    }
    kept = nullptr;
  }
}

// A view of a prepared page has no owner: its page holds it, and the
// preview's mouse event holds it while its script runs. Each route a script
// has to it frees it alike, as the event's script takes it.
TEST_F(EngineFreeRoutes, APreparedViewIsFreedAlikeByEveryRouteWhileItsMouseEventHoldsIt) {
  for (const TRoute& route : kRoutes) {
    if (route.Target == tOwner || route.Target == tReport) continue;
    SCOPED_TRACE(route.Name);
    SetUp();
    auto* title = AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 40);
    AddMemo(title, QStringLiteral("Memo1"), QStringLiteral("x"))->OnMouseEnter = QStringLiteral("MEnter");
    const QString body = QString::fromLatin1(route.Body)
                             .replace(QLatin1String("{X}"), QLatin1String("Sender"))
                             .replace(QLatin1String("{P}"), QLatin1String("TkboReportTitle"));
    Run(QStringLiteral("var S: TMemoryStream; Done: Boolean;\n"
                       "procedure MEnter(Sender: TkboView; var Modified: Boolean);\nbegin\n"
                       "  if Done then Exit;\n  Done := True;\n  Keep(Sender);\n"
                       "  try %1; except Print(ExceptionMessage); end;\nend;\nbegin\nend.")
            .arg(body));
    EXPECT_EQ(WalkPreviewMouse(*pages), 1);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(printed.isEmpty()) << printed.join(u'|').toStdString();
    EXPECT_TRUE(kept->Freed());
    EXPECT_EQ(kbo::As<TkboComponent>(kept.get())->Parent(), nullptr);
    EXPECT_EQ(Values(kept.get()).toStdString(), keptValues.toStdString());
    kept = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlaceAndObject, EngineFreeRoutes,
                         ::testing::Combine(::testing::Range(0, int(kPlaces)),
                                            ::testing::Range(0, int(std::size(kSubjects)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& row) {
                           return std::string(kSubjects[std::get<1>(row.param)].Name) +
                                  kPlaceNames[std::get<0>(row.param)];
                         });

}  // namespace
