#include "tests/engine/script_api_catalog.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "barcode/kboBarcodeInit.h"
#include "engine/kboEngineInit.h"
#include "model/controls/kboForms.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboCollections.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/engine/printed_classes.h"

namespace kbotest {

namespace {

// The objects reachable from Obj through its published properties and
// collections, three steps deep, by path, with their classes; the
// components it refers to but not theirs.
using TReached = std::map<QString, std::pair<const TObject*, const kbo::ClassInfo*>>;
void Reachable(TObject* obj, const QString& path, int depth, TReached& out) {
  out[path] = {obj, &obj->ClassType()};
  if (depth == 3 || (depth > 0 && kbo::As<TComponent>(obj))) return;
  for (const kbo::PropPtr& p : obj->ClassType().Properties())
    if (p->Kind == kbo::TypeKind::Class && !p->IsEvent && p->GetObj)
      if (TObject* value = p->GetObj(obj)) Reachable(value, path + u'.' + p->Name, depth + 1, out);
  if (auto* collection = kbo::As<TCollection>(obj))
    for (int i = 0; i < collection->Count(); ++i)
      Reachable(collection->Items(i), path + QStringLiteral(".Items[%1]").arg(i), depth + 1, out);
}

// The published properties of the part whose setting, to one of its values
// (each ordinal, nil or the twin's object), replaces an object the host
// reaches: what a script's setter gives back that way.
QStringList ReplacingSetters(TObject* host, TObject* part, TObject* twin) {
  QStringList names;
  for (const kbo::PropPtr& p : part->ClassType().Properties()) {
    if (p->IsEvent || !p->IsWritable()) continue;
    std::vector<std::function<void()>> sets;
    if (p->Kind == kbo::TypeKind::Class && p->SetObj) {
      TObject* other = twin ? Resolve(twin, u'.' + p->Name) : nullptr;
      for (TObject* value : {other, static_cast<TObject*>(nullptr)})
        sets.push_back([=] { p->SetObj(part, value); });
    } else if (p->SetOrd && (p->Enum || p->Kind == kbo::TypeKind::Boolean)) {
      for (int v = 0; v < (p->Enum ? p->Enum->Count() : 2); ++v) sets.push_back([=] { p->SetOrd(part, v); });
    }
    for (const auto& set : sets) {
      TReached before, after;
      Reachable(host, QString(), 0, before);
      try {
        set();
      } catch (const Exception&) {
      }
      Reachable(host, QString(), 0, after);
      // An object gone, or another (maybe made where the old one was) in its place.
      const bool replaced = std::any_of(before.begin(), before.end(), [&](const auto& entry) {
        const auto it = after.find(entry.first);
        return it == after.end() || it->second != entry.second;
      });
      if (replaced) {
        names.append(p->Name);
        break;
      }
    }
  }
  return names;
}

// A new report holding the template of a host class.
struct TTemplateReport {
  TTemplateReport(const kbo::ClassInfo& c, TPlaceKind place) : Report(kbo::MakeOwned<TkboReport>(nullptr)) {
    Report->SetScriptLanguage(QStringLiteral("PascalScript"));
    auto* page = kbo::Create<TkboReportPage>(Report.get());
    page->SetName(QStringLiteral("Page1"));
    page->SetSizeAndDimensions(256, 210, 297);
    Template = std::make_unique<TTemplate>(*Report, page, c, place);
  }
  kbo::Owned<TkboReport> Report;
  std::unique_ptr<TTemplate> Template;
};

// The events of a report's run that reach procedures of its script: each
// hooked procedure records its name.
QStringList Fired(TkboReport& report, const QStringList& procedures, const QString& vars,
                  const QString& main) {
  QString script = QStringLiteral("var Fired: String;\n") + vars;
  for (const QString& name : procedures)
    script +=
        QStringLiteral("procedure %1(Sender: TObject);\nbegin\n  Fired := Fired + ',%1';\nend;\n").arg(name);
  report.GetScriptText()->SetText(script + QStringLiteral("begin\n") + main + QStringLiteral("end."));
  report.EngineOptions()->SetMaxPages(10);
  report.PrepareReport();
  return report.Script()->Variables(QStringLiteral("Fired")).AsString().split(u',', Qt::SkipEmptyParts);
}

// The events a run fires, by class: one run for the bands of a template,
// with a view of every view class in its master band; one for its page,
// whose OnManualBuild takes the place of the bands.
std::map<const kbo::ClassInfo*, QStringList> FiredEvents() {
  std::map<const kbo::ClassInfo*, QStringList> fired;
  for (const kbo::ClassInfo* host : {&TkboMemoView::StaticClassInfo(), &TkboReportPage::StaticClassInfo()}) {
    TTemplateReport t(*host, pEvent);
    QList<TkboComponent*> objects = {t.Template->Host};
    if (IsView(*host)) {
      objects = t.Template->Host->Page()->Objects();
      for (const kbo::ClassInfo* c : PrintedClasses())
        if (IsView(*c)) {
          auto* view = kbo::As<TkboView>(c->Create(t.Template->Master()));
          view->SetName(QStringLiteral("V") + c->Name());
          objects << view;
        }
    }
    QStringList procedures;
    for (TkboComponent* o : objects)
      for (const kbo::PropPtr& p : o->ClassType().Properties())
        if (IsNotifyEvent(*p)) {
          procedures << o->Name() + u'_' + p->Name;
          p->SetStr(o, procedures.last());
        }
    for (const QString& name : Fired(*t.Report, procedures, QString(), QString())) {
      const TkboComponent* o = t.Report->FindObject(name.section(u'_', 0, 0));
      QStringList& events = fired[&o->ClassType()];
      if (!events.contains(name.section(u'_', 1))) events << name.section(u'_', 1);
    }
  }
  return fired;
}

// ---- A control a script makes: the main block makes Host and Twin on a
// form (a form is Host itself), and then does what fires the events a
// script can reach without a user: it shows the form, moves and sizes the
// control, fills its items and picks one, focuses it, lets the window
// system's events through, hides, closes and frees the form. Each step is
// taken only where the class has the member.
QStringList ControlMaking(const TScriptApi& api, const kbo::ClassInfo& c) {
  const QString make = api.Construction(c).replace(QLatin1String("(nil)"), QLatin1String("(Form)"));
  if (c.InheritsFrom(TCustomForm::StaticClassInfo()))
    return {QStringLiteral("Host := ") + api.Construction(c),
            QStringLiteral("Twin := ") + api.Construction(c), QStringLiteral("Form := Host")};
  return {QStringLiteral("Form := TForm.Create(nil)"), QStringLiteral("Host := ") + make,
          QStringLiteral("Host.Parent := Form"), QStringLiteral("Twin := ") + make,
          QStringLiteral("Twin.Parent := Form")};
}

QStringList ControlStimulus(const TScriptApi& api, const QString& registration) {
  QStringList steps = {QStringLiteral("Form.Show")};
  const auto has = [&](const char* member) { return api.Has(registration, QLatin1String(member)); };
  if (has("SetBounds")) steps << QStringLiteral("Host.SetBounds(5, 5, 80, 24)");
  if (api.MemberType(registration, QStringLiteral("Items")).Name == QLatin1String("TStrings"))
    steps << QStringLiteral("Host.Items.Add('a')") << QStringLiteral("Host.Items.Add('b')");
  if (has("ItemIndex")) steps << QStringLiteral("Host.ItemIndex := 1");
  if (has("Checked")) steps << QStringLiteral("Host.Checked := True");
  if (has("SetFocus")) steps << QStringLiteral("Host.SetFocus");
  steps << QStringLiteral("Application.ProcessMessages") << QStringLiteral("Form.Hide")
        << QStringLiteral("Form.Close") << QStringLiteral("Form.Free");
  return steps;
}

}  // namespace

QString THost::Root(const QString& name) const {
  return Registration == Class->Name() ? name : QStringLiteral("Report.FindObject('%1')").arg(name);
}

QString THost::ControlMain(const QString& event, const QStringList& events) const {
  QStringList lines = Making;
  for (const QString& e : events) lines << QStringLiteral("Host.%1 := '%1'").arg(e);
  if (!event.isEmpty()) lines << QStringLiteral("Host.%1 := 'E'").arg(event);
  lines << Stimulus;
  QString main;
  for (const QString& line : lines) main += QStringLiteral("  try %1; except end;\n").arg(line);
  return main;
}

QString THost::ControlVars() const {
  return QStringLiteral("var Form: TForm;\n  Host, Twin: %1;\n").arg(Registration);
}

void TCatalog::AddControl(const TScriptApi& api, TkboReport& report, const kbo::ClassInfo& c) {
  THost host;
  host.Class = &c;
  host.Registration = c.Name();
  host.Making = ControlMaking(api, c);
  host.Stimulus = ControlStimulus(api, host.Registration);
  QStringList events;
  for (const kbo::PropPtr& p : c.Properties())
    if (p->IsEvent && p->TypeName == QLatin1String("TNotifyEvent") && api.Has(host.Registration, p->Name))
      events << p->Name;
  const QStringList fired = Fired(report, events, host.ControlVars(), host.ControlMain(QString(), events));
  for (const QString& e : events)
    if (fired.contains(e)) host.Places.push_back({pEvent, e});
  const auto make = [&] { return kbo::Owned<TObject>(c.Create(nullptr)); };
  const kbo::Owned<TObject> obj = make(), twin = make();
  std::vector<const TObject*> seen;
  AddParts(api, host, {twin.get(), {}}, obj.get(), QString(), host.Registration, 0, seen);
  Hosts.push_back(std::move(host));
}

void TCatalog::AddHost(const TScriptApi& api, const kbo::ClassInfo& c, const QStringList& fired) {
  const TzqClassVariable* registration = api.RegistrationOf(c);
  if (!registration) return;
  THost host;
  host.Class = &c;
  host.Registration = registration->Name;
  host.Places = PlacesOf(c, fired);
  TTemplateReport t(c, pEvent);
  std::vector<const TObject*> seen;
  AddParts(api, host, {t.Template->Twin, t.Report->AllObjects()}, t.Template->Host, QString(),
           host.Registration, 0, seen);
  // The setters that replace parts, tried on a template of their own.
  TTemplateReport tried(c, pEvent);
  for (TPart& part : host.Parts)
    if (TObject* obj = Resolve(tried.Template->Host, part.Path))
      part.Replacing = ReplacingSetters(tried.Template->Host, obj, Resolve(tried.Template->Twin, part.Path));
  Hosts.push_back(std::move(host));
}

// The host, its owned parts two steps deep, the components it refers to
// and its first children: each object once, at the first path found.
void TCatalog::AddParts(const TScriptApi& api, THost& host, const TOrigin& origin, TObject* obj,
                        const QString& path, const QString& type, int depth,
                        std::vector<const TObject*>& seen) {
  if (std::find(seen.begin(), seen.end(), obj) != seen.end()) return;
  seen.push_back(obj);
  const TzqClassVariable* registration = api.RegistrationOf(obj->ClassType());
  if (!registration) return;
  TPart part;
  part.Path = path;
  part.Registration = registration->Name;
  part.Members = api.Members(obj->ClassType());
  for (const TApiMember& m : part.Members) {
    TValues values;
    std::vector<TApiType> types = m.Params;
    if (m.Kind != TApiMember::Method) types.push_back(m.Value);
    for (size_t i = 0; i < types.size(); ++i)
      values.push_back(VariablesFor(ValuesOf(api, origin, obj, path, types[i], int(i)), types[i], int(i)));
    part.Values.push_back(std::move(values));
  }
  host.Parts.push_back(std::move(part));
  if (depth > 0 && kbo::As<TComponent>(obj)) return;
  const auto reach = [&](TObject* value, const QString& member, const QString& step) {
    const TApiType next = api.MemberType(type, member);
    if (value && next.Kind == fvtClass)
      AddParts(api, host, origin, value, path + step, next.Name, depth + 1, seen);
  };
  if (depth < 2)
    for (const kbo::PropPtr& p : obj->ClassType().Properties())
      if (p->Kind == kbo::TypeKind::Class && !p->IsEvent && p->GetObj)
        reach(p->GetObj(obj), p->Name, u'.' + p->Name);
  if (auto* collection = kbo::As<TCollection>(obj); collection && collection->Count() > 0)
    reach(collection->Items(0), QStringLiteral("Items"), QStringLiteral(".Items[0]"));
  if (auto* component = kbo::As<TkboComponent>(obj); component && depth == 0)
    for (qsizetype i = 0; i < std::min<qsizetype>(2, component->Objects().size()); ++i)
      if (api.MemberType(type, QStringLiteral("Objects")).Kind == fvtClass)
        AddParts(api, host, origin, component->Objects()[i],
                 path + QStringLiteral(".Objects.Items[%1]").arg(i), QStringLiteral("TObject"), depth + 1,
                 seen);
}

// The values of a parameter: literals, or for a class nil, another object
// of the class (the twin's part at the same path, else another of the
// template's objects) and one the main block made.
std::vector<TValue> TCatalog::ValuesOf(const TScriptApi& api, const TOrigin& origin, const TObject* obj,
                                       const QString& path, const TApiType& type, int index) {
  std::vector<TValue> values;
  for (const QString& literal : api.Literals(type)) values.push_back({literal, {}, {}, false});
  const kbo::ClassInfo* cls = type.Kind == fvtClass ? kbo::GetClass(type.Name) : nullptr;
  if (!cls) return values;
  const QString other = QStringLiteral("A%1").arg(index), made = QStringLiteral("M%1").arg(index);
  const QString var = QStringLiteral(": ") + type.Name;
  if (TObject* twin = Resolve(origin.Twin, path); twin && twin->ClassType().InheritsFrom(*cls)) {
    values.push_back({other, other + var, other + QStringLiteral(" := T") + path, false});
  } else {
    for (TkboComponent* c : origin.Others)
      if (c->ClassType().InheritsFrom(*cls) && c != obj && !c->Name().isEmpty()) {
        const QString designator =
            api.Knows(c->ClassType()) ? c->Name() : QStringLiteral("Report.FindObject('%1')").arg(c->Name());
        values.push_back({other, other + var, other + QStringLiteral(" := ") + designator, false});
        break;
      }
  }
  const kbo::ClassInfo* make =
      obj->ClassType().InheritsFrom(*cls) && !api.Construction(obj->ClassType()).isEmpty() ? &obj->ClassType()
                                                                                           : nullptr;
  if (const auto classes = api.MadeClasses(*cls); !make && !classes.empty()) make = classes.front();
  if (make)
    values.push_back({made, made + var, made + QStringLiteral(" := ") + api.Construction(*make), true});
  return values;
}

// A var parameter's values, each held by a variable that the call is given.
std::vector<TValue> TCatalog::VariablesFor(std::vector<TValue> values, const TApiType& type, int index) {
  if (type.VarType.isEmpty()) return values;
  const QString name = QStringLiteral("R%1").arg(index);
  for (TValue& v : values) {
    if (!v.Var.isEmpty()) continue;
    v.Var = name + QStringLiteral(": ") + type.VarType;
    v.Set = name + QStringLiteral(" := ") + v.Text;
    v.Text = name;
  }
  return values;
}

TCatalog::TCatalog() {
  // The registry is filled when the libraries start; the barcodes are
  // printed too.
  kbo::InitEngine();
  kbo::InitBarcode();
  {
    // What a run says goes nowhere.
    TestDialogService dialogs;
    dialogs.DefaultAnswer = IDCANCEL;
    const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
    report->PrepareScript();
    const TScriptApi api(*report->Script());
    auto fired = FiredEvents();
    for (const kbo::ClassInfo* c : PrintedClasses()) AddHost(api, *c, fired[c]);
    // The controls' runs print a page with nothing on it.
    const kbo::Owned<TkboReport> controls = kbo::MakeOwned<TkboReport>(nullptr);
    controls->SetScriptLanguage(QStringLiteral("PascalScript"));
    kbo::Create<TkboReportPage>(controls.get())->SetName(QStringLiteral("Page1"));
    for (const kbo::ClassInfo* c : api.MadeClasses(TControl::StaticClassInfo()))
      AddControl(api, *controls, *c);
  }
  kbo::DoneBarcode();
  kbo::DoneEngine();
}

const TCatalog& Catalog() {
  static const TCatalog catalog;
  return catalog;
}

}  // namespace kbotest
