#include "fuzz/kboFuzzEngineCase.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

#include "barcode/twod/kboBarcode2D.h"
#include "fuzz/kboFuzzPartStatements.h"
#include "model/controls/kboControls.h"
#include "model/controls/kboForms.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"

namespace kbofuzz {
namespace {

// What a name of the script stands for. A statement takes only names of the
// kinds it needs, so that nearly every script compiles and the run is what
// the input tries.
enum TKind : unsigned {
  kComponent = 1u << 0,  // an owner; freed, its owner freed
  kObject = 1u << 1,     // a report object: Parent, Clear, Assign
  kBand = 1u << 2,
  kHasChild = 1u << 3,  // publishes Child
  kChild = 1u << 4,     // a TkboChild, the class Child takes
  kDataBand = 1u << 5,
  kView = 1u << 6,
  kMemo = 1u << 7,
  kDataSet = 1u << 8,
  kPage = 1u << 9,
  kSubreport = 1u << 10,
  kSplits = 1u << 11,   // publishes StartNewPage, KeepChild, PrintChildIfInvisible
  kControl = 1u << 12,  // a script's form or control, with a widget
};

constexpr unsigned kChildBand = kComponent | kObject | kBand | kHasChild | kChild | kSplits;
constexpr unsigned kMasterBand = kComponent | kObject | kBand | kHasChild | kDataBand | kSplits;
constexpr unsigned kMemoView = kComponent | kObject | kView | kMemo;
constexpr unsigned kUserDataSet = kComponent | kDataSet;

// The script's own variables, declared in every script; nil until a
// statement makes them.
struct TVariable {
  const char* Name;
  const char* Class;
  unsigned Kinds;
};
constexpr TVariable kVariables[] = {
    {"c1", "TkboChild", kChildBand},         {"c2", "TkboChild", kChildBand},
    {"d1", "TkboMasterData", kMasterBand},   {"m1", "TkboMemoView", kMemoView},
    {"m2", "TkboMemoView", kMemoView},       {"u1", "TkboUserDataSet", kUserDataSet},
    {"u2", "TkboUserDataSet", kUserDataSet}, {"o1", "TComponent", kComponent},
};

// The handlers, each with its own call counter.
constexpr int kHandlers = 3;
// The kinds of the views' mouse events, a handler each (kboView.h).
constexpr int kMouseEvents = 3;
// The functions the template's expressions call (its places: a memo's text,
// a highlight's condition, a barcode's expression, a filter, a group's
// condition), each with its own call counter.
constexpr int kFunctions = 3;

struct TName {
  QString Name;
  unsigned Kinds;
  TkboComponent* Object;  // the report's object; null for a variable
  bool Made = false;      // a variable the main block made before
  QString Class;          // the script's class of what it holds
};

// The texts a statement may give a string: the places' expressions.
QStringList PlaceTexts() {
  QStringList texts;
  for (int k = 0; k < kFunctions; ++k)
    texts << QStringLiteral("[E%1]").arg(k) << QStringLiteral("E%1 > 0").arg(k)
          << QStringLiteral("E%1").arg(k);
  return texts;
}

class TCaseBuilder {
 public:
  TCaseBuilder(Input& input, TkboReport& report) : FIn(input), FReport(report), FParts(input, PlaceTexts()) {}

  TEngineCase Build() {
    BuildPages();
    for (const TVariable& v : kVariables)
      FNames.append({QLatin1String(v.Name), v.Kinds, nullptr, false, QLatin1String(v.Class)});
    QString script = QStringLiteral(
        "var n0, n1, n2, q0, q1, q2, p0, p1, p2: Integer;\n  c1, c2: TkboChild; d1: TkboMasterData;\n"
        "  m1, m2: TkboMemoView; u1, u2: TkboUserDataSet; o1: TComponent;\n");
    if (FDialogs) script += DialogVariables();
    QString main;
    for (int i = FIn.Int(0, 6); i > 0; --i) main += Statement();
    FInMain = false;
    // The events of the report's objects are set in code, those of the
    // variables once the statements above may have made them.
    for (int i = FIn.Int(1, 3); i > 0; --i) main += Hook(true);
    // The views' mouse events, which the preview runs after the run: taken
    // before the other handlers, so that an input of a few hundred bytes
    // reaches them and a change further on leaves them be.
    for (int i = FIn.Int(0, 3); i > 0; --i) main += MouseHook();
    const TName sender{QStringLiteral("Sender"), kComponent | kObject, nullptr, false,
                       QStringLiteral("TkboComponent")};
    FNames.append(sender);
    QString mouse;
    for (int k = 0; k < kMouseEvents; ++k) mouse += MouseHandler(k);
    // The functions have no sender; the handlers do.
    FNames.removeLast();
    QString functions;
    for (int k = 0; k < kFunctions; ++k) functions += Function(k);
    FNames.append(sender);
    FFocusRoot = {QStringLiteral("Sender"), QStringLiteral("TkboComponent")};
    for (int h = 0; h < kHandlers; ++h) script += Handler(h);
    script += functions + mouse;
    // What the user does at the dialogs the run shows.
    for (int i = FIn.Int(0, 12); i > 0; --i) FCase.Steps += char(FIn.Byte());
    FFocusRoot = {};
    script += QStringLiteral("begin\n") + main + QStringLiteral("end.\n");
    FReport.SetScriptLanguage(QStringLiteral("PascalScript"));
    FReport.GetScriptText()->SetText(script);
    // The template a script loads over the running one is the case itself.
    if (FLoadsTemplate) FReport.SaveToFile(TemplateFile());
    return std::move(FCase);
  }

 private:
  // ---- The report's pages, in code
  template <class T>
  T* Make(TComponent* parent, const QString& name, unsigned kinds) {
    T* obj = kbo::Create<T>(parent);
    obj->SetName(name);
    if (kinds) FNames.append({name, kinds, obj, false, obj->ClassName()});
    return obj;
  }
  template <class T>
  T* AddBand(TkboReportPage* page, const QString& name, unsigned kinds) {
    T* band = Make<T>(page, name, kinds);
    band->SetBounds(0, FTop, 300, 20);
    FTop += 40;
    return band;
  }
  TkboMemoView* AddMemo(TkboBand* band, const QString& name, double left, const QString& text) {
    auto* memo = Make<TkboMemoView>(band, name, kMemoView);
    memo->SetBounds(left, 0, left ? 60 : 100, 18);
    memo->SetText(text);
    return memo;
  }
  TkboUserDataSet* AddDataSet(TkboDataPage* data, const QString& name, int count) {
    auto* ds = Make<TkboUserDataSet>(data, name, kUserDataSet);
    ds->SetUserName(name);
    ds->SetRangeEnd(reCount);
    ds->SetRangeEndCount(count);
    return ds;
  }
  TkboReportPage* AddPage(const QString& name, double width, double height) {
    auto* page = Make<TkboReportPage>(&FReport, name, kComponent | kObject | kPage);
    page->SetSizeAndDimensions(256, width, height);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    FTop = 0;
    return page;
  }

  void BuildPages() {
    const unsigned bands = FIn.Byte(), more = FIn.Byte(), options = FIn.Byte(), run = FIn.Byte();
    const unsigned parts = FIn.Byte();
    FDialogs = parts & 128;
    const bool cross = more & 2;
    // Small paper: a few records fill a column, a few vertical ones a
    // horizontal page.
    constexpr double kHeights[] = {40, 60, 90, 297};
    constexpr double kWidths[] = {80, 120, 210, 297};
    const double height = kHeights[options >> 2 & 3], width = kWidths[options >> 4 & 3];
    // The viewer's preview runs on a copy and reloads the template after it;
    // that costs as much as the run, and is tried now and then.
    FReport.EngineOptions()->SetDestroyForms((run & 7) == 7);

    auto* data = Make<TkboDataPage>(&FReport, QStringLiteral("Data"), kComponent | kObject);
    TkboUserDataSet* rows = AddDataSet(data, QStringLiteral("Rows"), FIn.Int(0, 11));
    TkboReportPage* page = AddPage(QStringLiteral("Page1"), width, height);
    if (bands & 1) page->SetColumns(2);
    if (bands & 2)
      AddBand<TkboPageHeader>(page, QStringLiteral("PageHeader1"), kComponent | kObject | kBand | kHasChild);
    TkboReportTitle* title = nullptr;
    if (bands & 4) title = AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), kChildBand & ~kChild);
    if (bands & 8) {
      AddBand<TkboColumnHeader>(page, QStringLiteral("ColumnHeader1"),
                                kComponent | kObject | kBand | kHasChild);
      AddBand<TkboColumnFooter>(page, QStringLiteral("ColumnFooter1"), kComponent | kObject | kBand);
    }
    if (bands & 16) {
      auto* header = AddBand<TkboHeader>(page, QStringLiteral("Header1"), kChildBand & ~kChild);
      header->ReprintOnNewPage = bands & 32;
    }
    TkboGroupHeader* group = nullptr;
    if (more & 1) {
      group = AddBand<TkboGroupHeader>(page, QStringLiteral("GroupHeader1"), kChildBand & ~kChild);
      constexpr const char* kConditions[] = {"1", "Get('Line') div 2", "Get('Line') div 3", ""};
      group->Condition = QLatin1String(kConditions[options >> 6]);
      if (parts & 64) group->Condition = Place(group) + QStringLiteral(" div 2");
      group->ReprintOnNewPage = more & 128;
    }
    if (cross) {
      auto* vheader = AddBand<TkboHeader>(page, QStringLiteral("VHeader1"), kChildBand & ~kChild);
      vheader->SetVertical(true);
      vheader->SetBounds(0, 0, 100, 300);
      auto* vdata = AddBand<TkboMasterData>(page, QStringLiteral("VData1"), kMasterBand);
      vdata->SetVertical(true);
      vdata->SetBounds(100, 0, 60, 300);
      vdata->SetDataSet(AddDataSet(data, QStringLiteral("Months"), FIn.Int(1, 6)));
    }
    auto* master = AddBand<TkboMasterData>(page, QStringLiteral("MasterData1"), kMasterBand);
    master->SetDataSet(rows);
    AddMemo(master, QStringLiteral("Memo1"), 0, QStringLiteral("[Line#]"));
    if (cross) {
      master->SetWidth(0);
      AddMemo(master, QStringLiteral("Cell"), 100, QStringLiteral("[Line#]"));
    }
    AddParts(master, parts);
    if (more & 4) {
      auto* detail = AddBand<TkboDetailData>(page, QStringLiteral("DetailData1"), kMasterBand);
      detail->SetDataSet(AddDataSet(data, QStringLiteral("Details"), FIn.Int(0, 3)));
    }
    if (bands & 64) AddBand<TkboFooter>(page, QStringLiteral("Footer1"), kChildBand & ~(kChild | kSplits));
    if (group)
      AddBand<TkboGroupFooter>(page, QStringLiteral("GroupFooter1"), kChildBand & ~(kChild | kSplits));
    if (bands & 128) master->SetChild(AddBand<TkboChild>(page, QStringLiteral("Child1"), kChildBand));
    if (more & 32) {
      master->KeepTogether = true;
      master->KeepHeader = true;
      master->SetKeepChild(true);
    }
    if (more & 64) AddBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), kComponent | kObject | kBand);
    if (options & 1 && !cross) master->Columns = 2;
    if (more & 8) {
      TkboBand* on = title ? static_cast<TkboBand*>(title) : master;
      auto* subreport =
          Make<TkboSubreport>(on, QStringLiteral("Subreport1"), kComponent | kObject | kView | kSubreport);
      subreport->SetBounds(0, 0, 100, 18);
      if (more & 16) {
        auto* second =
            Make<TkboSubreport>(on, QStringLiteral("Subreport2"), kComponent | kObject | kView | kSubreport);
        second->SetBounds(120, 0, 100, 18);
      }
      TkboReportPage* page2 = AddPage(QStringLiteral("Page2"), width, height);
      subreport->SetPage(page2);
      auto* master2 = AddBand<TkboMasterData>(page2, QStringLiteral("MasterData2"), kMasterBand);
      master2->SetDataSet(AddDataSet(data, QStringLiteral("Rows2"), FIn.Int(0, 3)));
      AddMemo(master2, QStringLiteral("Memo2"), 0, QStringLiteral("[Line#]"));
    }
  }

  // A function of the script for an expression of Object; the function's
  // statements act on that object now and then.
  // The object may be a part of the component, reached through Path.
  QString Place(TkboComponent* component, const QString& path = {}, const QString& cls = {}) {
    const int k = FIn.Int(0, kFunctions - 1);
    if (FFocus[k].Name.isEmpty())
      FFocus[k] = path.isEmpty() ? TRoot{component->Name(), component->ClassName()}
                                 : TRoot{component->Name() + QLatin1Char('.') + path, cls};
    return QStringLiteral("E%1").arg(k);
  }

  // Views made of parts, whose expressions call the script: a memo with a
  // display format and highlights, barcodes of both kinds, a picture; and
  // the band's filter.
  void AddParts(TkboDataBand* band, unsigned parts) {
    if (parts & 3) {
      TkboMemoView* memo = AddMemo(band, QStringLiteral("Memo3"), 160, QStringLiteral("x"));
      if (parts & 1) {
        struct TFormat {
          TkboFormatKind Kind;
          const char* Text;
        };
        constexpr TFormat kFormats[] = {
            {fkNumeric, "%2.2f"}, {fkNumeric, "#,##0.00"}, {fkDateTime, "dd.mm.yyyy"}, {fkBoolean, "no,yes"}};
        const TFormat& format = kFormats[FIn.Int(0, 3)];
        memo->GetDisplayFormat()->SetKind(format.Kind);
        memo->GetDisplayFormat()->SetFormatStr(QLatin1String(format.Text));
        const QString place = Place(memo);
        memo->SetText(FIn.Byte() & 1 ? QStringLiteral("[%1]").arg(place)
                                     : QStringLiteral("[%1 #N%%2.2f] [Line#]").arg(place));
      }
      if (parts & 2)
        for (int i = FIn.Int(1, 2); i > 0; --i) {
          auto* highlight =
              i == 1 ? memo->GetHighlight() : static_cast<TkboHighlight*>(memo->Highlights()->Add());
          // The first is the memo's Highlight, the condition's own object.
          highlight->SetCondition(
              (i == 1 ? Place(memo, QStringLiteral("Highlight"), highlight->ClassName()) : Place(memo)) +
              QStringLiteral(" > 0"));
          highlight->Font()->SetSize(14);
          highlight->SetApplyFrame(true);
        }
    }
    if (parts & 4) {
      auto* bar = Make<TkboBarCodeView>(band, QStringLiteral("BarCode1"), kComponent | kObject | kView);
      bar->SetBounds(230, 0, 60, 18);
      bar->SetExpression(Place(bar));
    }
    if (parts & 8) {
      auto* bar = Make<TkboBarcode2DView>(band, QStringLiteral("BarCode2D1"), kComponent | kObject | kView);
      bar->SetBounds(300, 0, 18, 18);
      bar->SetBarType(TkboBarcode2DType(FIn.Int(0, 2)));
      bar->SetExpression(Place(bar));
    }
    if (parts & 16) {
      auto* picture = Make<TkboPictureView>(band, QStringLiteral("Picture1"), kComponent | kObject | kView);
      picture->SetBounds(330, 0, 18, 18);
    }
    if (parts & 32) band->Filter = Place(band) + QStringLiteral(" > 0");
  }

  // ---- The script
  // Where a name may come from: the script's own names, those the main
  // block made, or the report's.
  enum class TFrom { Any, Script, Made, Report };

  static bool From(const TName& n, TFrom from) {
    switch (from) {
      case TFrom::Script:
        return !n.Object;
      case TFrom::Made:
        return n.Made;
      case TFrom::Report:
        return n.Object;
      default:
        return true;
    }
  }

  // A name of one of the kinds; empty when there is none.
  QString Pick(unsigned kinds, bool orNil = false, TFrom from = TFrom::Any) {
    // A mouse event's statements act on the view it came from half the
    // time, as a place's function does on its object.
    if (FMouseSender && !(kinds & ~(kComponent | kObject | kView)) && FIn.Byte() & 1)
      return QStringLiteral("Sender");
    QList<const TName*> fit;
    for (const TName& n : std::as_const(FNames))
      if ((n.Kinds & kinds) == kinds && From(n, from) && (n.Object || n.Made || !FInMain)) fit << &n;
    if (fit.isEmpty() && !orNil) {
      FMissing = true;
      return {};
    }
    const int choice = FIn.Int(0, int(fit.size()) - (orNil ? 0 : 1));
    return choice < fit.size() ? fit[choice]->Name : QStringLiteral("nil");
  }

  // An event of a band, view or page of the report (set in code) or of a
  // variable (set by the script) calls a handler.
  QString Hook(bool inCode) {
    QList<const TName*> fit;
    for (const TName& n : std::as_const(FNames))
      if (n.Kinds & (kBand | kView | kPage)) fit << &n;
    return HookOn(*fit[FIn.Int(0, int(fit.size()) - 1)], inCode);
  }

  QString HookOn(const TName& target, bool inCode) {
    const QString handler = QStringLiteral("H%1").arg(FIn.Int(0, kHandlers - 1));
    const int which = FIn.Int(0, 2);
    // The third event: a view's data, a band's height.
    const char* event = which == 0             ? "OnBeforePrint"
                        : which == 1           ? "OnAfterPrint"
                        : target.Kinds & kView ? "OnAfterData"
                        : target.Kinds & kBand ? "OnAfterCalcHeight"
                                               : "OnBeforePrint";
    if (!inCode || !target.Object)
      return QStringLiteral("  try %1.%2 := '%3' except end;\n")
          .arg(target.Name, QLatin1String(event), handler);
    const QString e = QLatin1String(event);
    if (auto* page = kbo::As<TkboReportPage>(target.Object)) {
      (e == QLatin1String("OnAfterPrint") ? page->OnAfterPrint : page->OnBeforePrint) = handler;
      return {};
    }
    auto* obj = kbo::As<TkboReportComponent>(target.Object);
    if (e == QLatin1String("OnBeforePrint"))
      obj->OnBeforePrint = handler;
    else if (e == QLatin1String("OnAfterPrint"))
      obj->OnAfterPrint = handler;
    else if (e == QLatin1String("OnAfterData"))
      obj->OnAfterData = handler;
    else if (auto* band = kbo::As<TkboBand>(obj))
      band->OnAfterCalcHeight = handler;
    return {};
  }

  // A mouse event of a view of the report (set in code) or of a memo the
  // script makes (set by the script) calls the handler of its kind.
  QString MouseHook() {
    QList<const TName*> views;
    for (const TName& n : std::as_const(FNames))
      if (n.Kinds & kView && n.Name != QLatin1String("Sender")) views << &n;
    if (views.isEmpty()) return {};
    const TName& target = *views[FIn.Int(0, int(views.size()) - 1)];
    const int which = FIn.Int(0, 4);
    constexpr const char* kEvents[] = {"OnMouseEnter", "OnMouseLeave", "OnPreviewClick", "OnPreviewDblClick",
                                       "OnMouseUp"};
    const int kind = which < 2 ? 0 : which < 4 ? 1 : 2;
    const QString handler = QStringLiteral("Mouse%1").arg(kind);
    if (!target.Object)
      return QStringLiteral("  try %1.%2 := '%3' except end;\n")
          .arg(target.Name, QLatin1String(kEvents[which]), handler);
    auto* view = kbo::As<TkboView>(target.Object);
    QString* events[] = {&view->OnMouseEnter, &view->OnMouseLeave, &view->OnPreviewClick,
                         &view->OnPreviewDblClick, &view->OnMouseUp};
    *events[which] = handler;
    return {};
  }

  // The handler of a kind of mouse event: entering or leaving, a click or
  // double click, a release.
  QString MouseHandler(int k) {
    constexpr const char* kParameters[kMouseEvents] = {
        "var Modified: Boolean", "Button: TMouseButton; Shift: Integer; var Modified: Boolean",
        "X, Y: Integer; Button: TMouseButton; Shift: Integer; var Modified: Boolean"};
    FFocusRoot = {QStringLiteral("Sender"), QStringLiteral("TkboView")};
    FMouseSender = true;
    const QString body = Guarded(QStringLiteral("p%1").arg(k));
    FMouseSender = false;
    FFocusRoot = {};
    return QStringLiteral("procedure Mouse%1(Sender: TkboView; %2);\nbegin\n%3end;\n")
        .arg(k)
        .arg(QLatin1String(kParameters[k]), body);
  }

  QString Handler(int h) {
    return QStringLiteral("procedure H%1(Sender: TkboComponent);\nbegin\n%2end;\n")
        .arg(h)
        .arg(Guarded(QStringLiteral("n%1").arg(h)));
  }

  // A place's function: its statements act on the object whose expression
  // calls it half the time, and it gives the count of its calls.
  QString Function(int k) {
    FFocusRoot = FFocus[k];
    const QString body = Guarded(QStringLiteral("q%1").arg(k));
    FFocusRoot = {};
    return QStringLiteral("function E%1: Integer;\nbegin\n%2  Result := q%1;\nend;\n").arg(k).arg(body);
  }

  // Counts the calls in N and acts on the K-th, from the K-th on, or on
  // every K-th; half the time on one of the first calls.
  QString Guarded(const QString& n) {
    // The mouse meets each view a few times, the engine prints it often.
    const int k = FIn.Int(1, FIn.Byte() & 1 || FMouseSender ? 3 : 12);
    QString condition;
    switch (FIn.Int(0, 3)) {
      case 1:
        condition = QStringLiteral("%1 >= %2").arg(n).arg(k);
        break;
      case 2:
        condition = QStringLiteral("%1 mod %2 = 0").arg(n).arg(k);
        break;
      default:
        condition = QStringLiteral("%1 = %2").arg(n).arg(k);
        break;
    }
    QString body;
    for (int i = FIn.Int(1, 4); i > 0; --i) body += Statement();
    return QStringLiteral("  %1 := %1 + 1;\n  if %2 then begin\n%3  end;\n").arg(n, condition, body);
  }

  // A form and two controls of classes the script library registers,
  // chosen by the input: their events call the handlers, and the user or
  // the script works them.
  QString DialogVariables() {
    const TScriptCatalog& catalog = TScriptCatalog::Get();
    const QStringList forms = catalog.Makeable(TCustomForm::StaticClassInfo());
    QStringList controls;
    for (const QString& name : catalog.Makeable(TControl::StaticClassInfo()))
      if (!forms.contains(name)) controls << name;
    if (forms.isEmpty() || controls.isEmpty()) return {};
    QString declared;
    const auto add = [&](const char* name, const QString& cls) {
      FNames.append({QLatin1String(name), kComponent | kControl, nullptr, false, cls});
      declared += QStringLiteral("  %1: %2;\n").arg(QLatin1String(name), cls);
    };
    add("w1", forms[FIn.Int(0, int(forms.size()) - 1)]);
    add("x1", controls[FIn.Int(0, int(controls.size()) - 1)]);
    add("x2", controls[FIn.Int(0, int(controls.size()) - 1)]);
    return declared;
  }

  // Makes a form or control: a control in the form, with two items in each
  // list it has.
  QString CreateControl() {
    QList<TName*> controls;
    for (TName& n : FNames)
      if (n.Kinds & kControl) controls << &n;
    TName& self = *controls[FIn.Int(0, int(controls.size()) - 1)];
    const TScriptCatalog& catalog = TScriptCatalog::Get();
    const TScriptClass* cls = catalog.Find(self.Class);
    const bool form = self.Name == QLatin1String("w1");
    const QString owner = FIn.Byte() & 1 ? Pick(kComponent)
                          : form         ? QStringLiteral("nil")
                                         : QStringLiteral("w1");
    QString s = QStringLiteral("%1 := %2.Create(%3);").arg(self.Name, self.Class, owner);
    if (!form) s += QStringLiteral(" %1.Parent := w1;").arg(self.Name);
    const TScriptClass* strings = catalog.Find(QStringLiteral("TStrings"));
    for (const TScriptMember& m : cls->Members)
      if (m.Part && !m.Indexed && strings && catalog.Find(m.Type.Name)->Class->InheritsFrom(*strings->Class))
        s += QStringLiteral(" %1.%2.Add('a'); %1.%2.Add('b');").arg(self.Name, m.Name);
    // Half the time every event the control has calls a handler.
    if (FIn.Byte() & 1)
      for (const TScriptMember& m : cls->Members)
        if (m.NotifyEvent)
          s += QStringLiteral(" %1.%2 := 'H%3';").arg(self.Name, m.Name).arg(FIn.Int(0, kHandlers - 1));
    self.Made = self.Made || (FInMain && !FMissing);
    return s;
  }

  // A statement on what an object is made of (kbofuzz::TPartWriter), from
  // any name, or from the object whose expression runs the function (the
  // sender in a handler).
  QString PartStatement(unsigned op) {
    std::vector<TRoot> roots;
    for (const TName& n : std::as_const(FNames))
      if (!n.Class.isEmpty() && (n.Object || n.Made || !FInMain)) roots.push_back({n.Name, n.Class});
    if (!FFocusRoot.Name.isEmpty() && op & 64) return FParts.Statement(FFocusRoot, roots);
    if (roots.empty()) return {};
    return FParts.Statement(roots[size_t(FIn.Int(0, int(roots.size()) - 1))], roots);
  }

  // Makes a variable, owned by nil or by any component.
  QString Create() {
    if (FDialogs && FIn.Byte() & 1) return CreateControl();
    // Half the time a band, what the engine walks.
    const TVariable& v = kVariables[FIn.Int(0, FIn.Byte() & 1 ? 2 : int(std::size(kVariables)) - 1)];
    const QString name = QLatin1String(v.Name);
    const QString owner = FIn.Byte() & 1 ? Pick(kComponent) : QStringLiteral("nil");
    QString s = QStringLiteral("%1 := %2.Create(%3);").arg(name, QLatin1String(v.Class), owner);
    if (v.Kinds & kBand) s += QStringLiteral(" %1.Height := 20;").arg(name);
    if (v.Kinds & kMemo)
      s += QStringLiteral(" %1.SetBounds(0, 0, 100, 18); %1.Text := '[Line#]'; %1.Parent := %2;")
               .arg(name, Pick(kBand));
    if (v.Kinds & kDataSet)
      s += QStringLiteral(" %1.RangeEnd := reCount; %1.RangeEndCount := %2;").arg(name).arg(FIn.Int(0, 5));
    // Linked at once, half the time, and then mostly into the report's
    // bands: what the engine follows from the template is what a later free
    // pulls away from under it.
    const unsigned link = FIn.Byte();
    if (link & 1) {
      const TFrom into = link & 2 ? TFrom::Report : TFrom::Any;
      if (v.Kinds & kChild) s += QStringLiteral(" %1.Child := %2;").arg(Pick(kHasChild, false, into), name);
      if (v.Kinds & kDataSet)
        s += QStringLiteral(" %1.DataSet := %2;").arg(Pick(kDataBand, false, into), name);
    }
    // Its own events call a handler now and then, which may free it while
    // the engine walks it.
    TName& self = *std::find_if(FNames.begin(), FNames.end(), [&](const TName& n) { return n.Name == name; });
    if (link & 4 && v.Kinds & (kBand | kView)) s += QLatin1Char(' ') + HookOn(self, false).trimmed();
    self.Made = self.Made || (FInMain && !FMissing);
    return s;
  }

  // What a free takes: half the time what the main block made and may have
  // linked into the report (else what the script makes), else anything.
  QString Freed() {
    if (!(FIn.Byte() & 1)) return Pick(kComponent);
    const bool made = std::any_of(FNames.begin(), FNames.end(), [](const TName& n) { return n.Made; });
    return Pick(kComponent, false, made ? TFrom::Made : TFrom::Script);
  }

  // Two names, the first taken first, into Pattern; the second may be nil.
  QString Two(const char* pattern, unsigned first, unsigned second, bool secondOrNil = true) {
    const QString a = Pick(first);
    const QString b = Pick(second, secondOrNil);
    return QString::fromLatin1(pattern).arg(a, b);
  }

  // The rest of the paths that free or replace objects indirectly, and
  // the data's.
  QString Indirect() {
    switch (FIn.Int(0, 6)) {
      case 0:
        return Two("%1.Page := %2;", kSubreport, kPage);
      case 1:
        return QStringLiteral("%1.Next;").arg(Pick(kDataSet));
      case 2:
        return QStringLiteral("%1.Close;").arg(Pick(kDataSet));
      case 3:
        return QStringLiteral("Report.Variables.Clear;");
      case 4:
        return QStringLiteral("Report.Variables.Items[0].Free;");
      case 5:
        return QStringLiteral("%1.Objects.Delete(0);").arg(Pick(kObject));
      default:
        FLoadsTemplate = true;
        return QStringLiteral("Report.LoadFromFile('%1');").arg(TemplateFile());
    }
  }

  // Where the case is saved for a script that loads it.
  static QString TemplateFile() {
    static const QString file = QDir::temp().filePath(
        QStringLiteral("kbo_fuzz_engine_script_%1.kbt").arg(QCoreApplication::applicationPid()));
    return file;
  }

  // A statement, whose choices are noted as one span.
  QString Statement() {
    const size_t begin = FIn.Offset();
    QString s = StatementText();
    if (FIn.Offset() > begin) FCase.Statements.push_back({begin, FIn.Offset()});
    return s;
  }

  QString StatementText() {
    const unsigned op = FIn.Byte();
    FMissing = false;
    QString s;
    // The main block runs before the engine: its calls of the engine only
    // fail, so it makes an object instead.
    unsigned kind = op & 15;
    // Half the statements act on what objects are made of.
    if (op & 32) kind = 16;
    switch (FInMain && kind >= 11 && kind <= 13 ? 0 : kind) {
      case 16:
        s = PartStatement(op);
        break;
      case 0:
      case 1:
        s = Create();
        break;
      case 2:
        s = Two("%1.Child := %2;", kHasChild, kChild);
        break;
      case 3:
        s = Two("%1.DataSet := %2;", kDataBand, kDataSet);
        break;
      case 4: {
        const QString object = Pick(kObject);
        s = QStringLiteral("%1.Parent := %2;")
                .arg(object, FIn.Byte() & 1 ? Pick(kPage, true) : Pick(kBand, true));
        break;
      }
      case 5:
        s = Hook(false).trimmed();
        break;
      case 6:
        s = QStringLiteral("%1.Free;").arg(Freed());
        break;
      case 7:
        s = QStringLiteral("%1.Owner.Free;").arg(Freed());
        break;
      case 8:
        s = QStringLiteral("%1.Parent.Free;").arg(Pick(kObject));
        break;
      case 9:
        // Its own objects, or its parent's: itself among them.
        s = QString::fromLatin1(FIn.Byte() & 1 ? "%1.Clear;" : "TkboComponent(%1.Parent).Clear;")
                .arg(Pick(kObject));
        break;
      case 10:
        s = Two("%1.Assign(%2);", kObject, kObject, false);
        break;
      case 11:
        s = QStringLiteral("Engine.ShowBand(%1);").arg(Pick(kBand));
        break;
      case 12:
        s = QStringLiteral("Engine.NewPage;");
        break;
      case 13:
        s = QStringLiteral("Engine.NewColumn;");
        break;
      case 14: {
        const bool value = FIn.Byte() & 1;
        constexpr const char* kFlags[] = {"Visible", "StartNewPage", "KeepChild", "PrintChildIfInvisible"};
        const int flag = FIn.Int(0, 3);
        s = QStringLiteral("%1.%2 := %3;")
                .arg(Pick(flag ? kSplits : kBand), QLatin1String(kFlags[flag]),
                     value ? QStringLiteral("True") : QStringLiteral("False"));
        break;
      }
      default:
        s = Indirect();
        break;
    }
    if (FMissing || s.isEmpty() || s.startsWith(QLatin1String("nil"))) return {};
    // A statement that fails ends the handler, and the run with it, or is
    // passed over.
    return op & 16 ? QStringLiteral("    try %1 except end;\n").arg(s) : QStringLiteral("    %1\n").arg(s);
  }

  Input& FIn;
  TkboReport& FReport;
  TEngineCase FCase;
  QList<TName> FNames;
  double FTop = 0;
  // A statement asked for a name of a kind the case has none of.
  bool FMissing = false;
  TPartWriter FParts;
  // The object each place's function acts on now and then; and the one of
  // the function being written.
  TRoot FFocus[kFunctions];
  TRoot FFocusRoot;
  // The case has a form and controls.
  bool FDialogs = false;
  // A statement loads the case's template over the running report.
  bool FLoadsTemplate = false;
  // The statements written are a mouse event's, whose sender is a view.
  bool FMouseSender = false;
  // The main block's statements run in order and take only the variables
  // made before them (a nil one would end the run before it starts); a
  // handler's may run at any time and take any.
  bool FInMain = true;
};

}  // namespace

TEngineCase BuildEngineCase(Input& input, TkboReport& report) { return TCaseBuilder(input, report).Build(); }

}  // namespace kbofuzz
