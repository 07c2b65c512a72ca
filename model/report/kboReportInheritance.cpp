// Templates that inherit from others: a report whose ParentReport names a
// template holds that template's objects, marked inherited, under its own;
// it keeps a hidden copy of the parent, against which its file holds only
// what differs. InheritFrom makes an existing report such a child.
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "model/bases/kboInheritErrorDialog.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/kernel/kboRunHold.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// Target becomes a copy of Source with its children, through Source's
// template: no password is asked for a template the user has opened.
void CopyReport(TkboReport& target, TkboReport& source, bool selfContained = false) {
  QString& supplied = target.ReportOptions()->SuppliedPassword;
  const QString before = supplied;
  supplied = source.ReportOptions()->Password;
  const kbo::ScopeGuard restore([&] { supplied = before; });
  target.AssignWithChildren(&source, selfContained);
}

// What Source inherits, marked so on its copy Target: objects by name, the
// variables and styles by place.
void CopyInheritedMarks(TkboReport& target, const TkboReport& source) {
  QSet<QString> inherited;
  for (TkboComponent* c : source.AllObjects())
    if (c->InheritedFlag()) inherited.insert(c->Name());
  for (TkboComponent* c : target.AllObjects()) c->SetInheritedFlag(inherited.contains(c->Name()));
  target.SetInheritedFlag(source.InheritedFlag());
  TkboVariables &variables = *target.Variables(), &sourceVariables = *source.Variables();
  for (int i = 0; i < std::min(variables.Count(), sourceVariables.Count()); ++i)
    variables.Items(i)->IsInherited = sourceVariables.Items(i)->IsInherited;
  TkboStyles &styles = *target.Styles(), &sourceStyles = *source.Styles();
  for (int i = 0; i < std::min(styles.Count(), sourceStyles.Count()); ++i)
    styles.GetItem(i)->IsInherited = sourceStyles.GetItem(i)->IsInherited;
}

// The comment that starts a line of the script language.
QString LineComment(const QString& language) {
  return language.compare(QLatin1String("BasicScript"), Qt::CaseInsensitive) == 0 ? QStringLiteral("'")
                                                                                  : QStringLiteral("//");
}

// Name followed by "_renamed", and a number when that is taken too.
QString RenamedName(const QString& name, const std::function<bool(const QString&)>& taken) {
  QString renamed = name + QStringLiteral("_renamed");
  for (int n = 2; taken(renamed); ++n) renamed = name + QStringLiteral("_renamed") + QString::number(n);
  return renamed;
}

// The two whose names are compared: absolute and canonical where the file
// exists, so that "a.kbt" and "./a.kbt" are one file.
QString ComparableName(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The objects of a copy merged into the report: the copy's own objects are
// made anew in the report (or, under the delete policy, left out where the
// template has one of that name), and the references they hold wait in the
// pending list until every object exists.
class TkboMerge {
 public:
  TkboMerge(TkboReport& report, TkboReport& copy, bool deleteDuplicates)
      : FReport(report), FCopy(copy), FDeleteDuplicates(deleteDuplicates) {}

  void Merge(TkboComponent* target, TkboComponent* source) {
    CopyProperties(target, source);
    // Children can leave the source while it is walked.
    for (int i = 0; i < source->Objects().size(); ++i) {
      TkboComponent* child = source->Objects()[i];
      TkboComponent* found = child->Name().isEmpty() ? nullptr : FReport.FindObject(child->Name());
      QString oldName = child->Name();
      if (found && !kbo::As<TkboPage>(found)) {
        if (FDeleteDuplicates) continue;
        child->SetName(QString());
        found = nullptr;
      }
      if (!found) found = MakeCounterpart(target, child, oldName);
      Merge(found, child);
      if (auto* subreport = kbo::As<TkboSubreport>(found)) KeepOwnPage(subreport);
    }
  }

  // The references of the merged objects, set once every object exists.
  void ResolveReferences() {
    for (const TkboFixupItem& f : FPending) {
      if (!f.PropInfo || f.PropInfo->Kind != kbo::TypeKind::Class) continue;
      TComponent* found = FReport.FindObject(f.Value);
      if (!found) found = kboFindComponent(&FReport, f.Value);
      if (found && f.PropInfo->PropClass() && found->InheritsFrom(*f.PropInfo->PropClass()))
        f.PropInfo->SetObj(f.Obj, found);
    }
    FPending.clear();
  }

 private:
  // Source's properties onto Target, through their attribute text; the
  // report's parent stays the one InheritFrom set.
  void CopyProperties(TkboComponent* target, TkboComponent* source) {
    TkboXMLSerializer serializer(nullptr);
    // The report's datasets, variables and styles are merged on their own.
    serializer.HandleNestedProperties = target == &FReport;
    serializer.SerializeDefaultValues = target != &FReport;
    if (auto* owner = kbo::As<TkboComponent>(source->Owner())) serializer.SetOwner(owner);
    QByteArray text = serializer.ObjToXML(source);
    if (target == &FReport) RemoveParentReport(text);
    if (auto* owner = kbo::As<TkboComponent>(target->Owner())) serializer.SetOwner(owner);
    serializer.XMLToObj(text, target);
    serializer.CopyFixups(&FPending);
    serializer.ClearFixups();
  }

  static void RemoveParentReport(QByteArray& text) {
    const qsizetype at = text.indexOf(" ParentReport=\"");
    if (at < 0) return;
    const qsizetype end = text.indexOf('"', at + 15);
    text.remove(at, (end < 0 ? text.size() : end + 1) - at);
  }

  TkboComponent* MakeCounterpart(TkboComponent* target, TkboComponent* child, const QString& oldName) {
    auto* made = kbo::As<TkboComponent>(child->ClassType().Create(target));
    if (!child->Name().isEmpty()) {
      made->SetName(child->Name());
    } else {
      made->CreateUniqueName();
      if (TkboComponent* other = FCopy.FindObject(made->Name())) {
        other->SetName(QString());
        child->SetName(made->Name());
        other->CreateUniqueName();
      } else {
        child->SetName(made->Name());
      }
      for (TkboFixupItem& f : FPending)
        if (f.Value == oldName) f.Value = made->Name();
      // A renamed dataset is known by its new name.
      if (auto* ds = kbo::As<TkboDataSet>(child)) ds->SetUserName(made->Name());
    }
    if (auto* ds = kbo::As<TkboDataSet>(made)) FReport.DataSets()->Add(ds);
    if (auto* subreport = kbo::As<TkboSubreport>(child))
      MergeSubreportPage(kbo::As<TkboSubreport>(made), subreport);
    return made;
  }

  // A subreport's page is merged once, as a page of its own.
  void MergeSubreportPage(TkboSubreport* made, TkboSubreport* child) {
    TkboPage* childPage = child->Page();
    if (!made || !childPage) return;
    auto* page = kbo::Create<TkboReportPage>(&FReport);
    page->Assign(childPage);
    page->CreateUniqueName();
    made->SetPage(page);
    FOwnPages[made] = page;
    Merge(page, childPage);
    childPage->SetParent(nullptr);
  }

  // The merged subreport's properties named the copy's page; it keeps its own.
  void KeepOwnPage(TkboSubreport* subreport) {
    auto page = FOwnPages.find(subreport);
    if (page == FOwnPages.end()) return;
    subreport->SetPage(page->second);
    FPending.erase(std::remove_if(FPending.begin(), FPending.end(),
                                  [subreport](const TkboFixupItem& f) { return f.Obj == subreport; }),
                   FPending.end());
  }

  TkboReport& FReport;
  TkboReport& FCopy;
  bool FDeleteDuplicates;
  QList<TkboFixupItem> FPending;
  std::map<TkboSubreport*, TkboPage*> FOwnPages;
};

}  // namespace

void TkboReport::SetInheritedMarks(bool value) {
  for (TkboComponent* c : AllObjects()) c->SetInheritedFlag(value);
  SetInheritedFlag(value);
}

void TkboReport::SetParentReport(const QString& value) {
  // Setting a parent reads it into the report: under a run (a script's
  // assignment) that would free what the engine holds.
  if ((Preparing() || TkboRunHold::Covers(*this)) && !FReloading)
    throw Exception(QStringLiteral("%1: the parent report cannot change while the report runs").arg(Name()));
  // While a snapshot is read, the parent copy it is read over stays held,
  // also when the read starts again from what the report held before.
  if (FParentReportObject && !FHeldParent && !FHeldParentName.isEmpty() && FParentReport == FHeldParentName)
    FHeldParent = std::move(FParentReportObject);
  FParentReport = value;
  FParentReportObject.reset();
  if (value.isEmpty()) {
    // A parent refused outside a read must not fail the next read.
    FParentError.clear();
    return SetInheritedMarks(false);
  }

  // The parent is read into the report itself, in the middle of reading the
  // child; what the child's read keeps is put back afterwards.
  const QString fileName = FFileName;
  TkboXMLSerializer* serializer = FCurrentSerializer;
  // A snapshot read takes back the parent copy the report had.
  kbo::Owned<TkboReport> held;
  if (FHeldParent && FHeldParentName == value) held = std::move(FHeldParent);
  if (held) ReadHeldParent(*held);
  const bool loaded = held || LoadParentTemplate(value);
  // A parent with a parent of its own left that one's copy here: the
  // parent's copy takes it over, so that no level of a chain is read twice.
  kbo::Owned<TkboReport> grandparent = std::move(FParentReportObject);
  if (held) {
    FParentReportObject = std::move(held);
  } else if (loaded) {
    kbo::Owned<TkboReport> copy = kbo::MakeOwned<TkboReport>(nullptr);
    copy->SetFileName(FFileName);
    copy->OnLoadTemplate = OnLoadTemplate;
    copy->EngineOptions()->SetNewSilentMode(FEngineOptions->NewSilentMode());
    {
      // Written whole and without the name of its parent, which the copy
      // would read again.
      const QString grandparentName = std::exchange(FParentReport, QString());
      const kbo::ScopeGuard restore([&] { FParentReport = grandparentName; });
      CopyReport(*copy, *this, true);
      copy->FParentReport = grandparentName;
    }
    CopyInheritedMarks(*copy, *this);
    copy->FParentReportObject = std::move(grandparent);
    for (TkboComponent* c : copy->Objects())
      if (auto* page = kbo::As<TkboReportPage>(c)) page->SetPaperSize(256);
    FParentReportObject = std::move(copy);
  }
  if (loaded) {
    for (int i = 0; i < FVariables->Count(); ++i) FVariables->Items(i)->IsInherited = true;
    for (int i = 0; i < FStyles->Count(); ++i) FStyles->GetItem(i)->IsInherited = true;
    SetInheritedMarks(true);
  }
  FFileName = fileName;
  FParentReport = value;
  FCurrentSerializer = serializer;
}

void TkboReport::ReadHeldParent(TkboReport& held) {
  // Written whole and without its own parent, which it holds already.
  kbo::Owned<TkboReport> grandparent = std::move(held.FParentReportObject);
  const QString grandparentName = std::exchange(held.FParentReport, QString());
  const kbo::ScopeGuard restore([&] {
    held.FParentReport = grandparentName;
    held.FParentReportObject = std::move(grandparent);
  });
  ++FParentDepth;
  const kbo::ScopeGuard done([this] { --FParentDepth; });
  CopyReport(*this, held, true);
}

void TkboReport::GetAncestor(const QString& componentName, TPersistent*& ancestor) {
  if (!FParentReportObject) return;
  if (componentName == Name())
    ancestor = FParentReportObject.get();
  else
    ancestor = FParentReportObject->FindObject(componentName);
}

bool TkboReport::InheritFrom(const QString& templateName, TkboInheriteMode mode) {
  if (ComparableName(FFileName) == ComparableName(templateName)) return false;
  kbo::Owned<TkboReport> copy = kbo::MakeOwned<TkboReport>(nullptr);
  copy->SetFileName(FFileName);
  copy->EngineOptions()->SetNewSilentMode(FEngineOptions->NewSilentMode());
  CopyReport(*copy, *this);

  const QString folder = FFileName.isEmpty() ? QDir::currentPath() : QFileInfo(FFileName).absolutePath();
  SetParentReport(QDir(folder).relativeFilePath(QFileInfo(templateName).absoluteFilePath()));

  bool clash = false;
  for (TkboComponent* c : copy->AllObjects())
    if (!kbo::As<TkboPage>(c) && FindObject(c->Name())) clash = true;
  bool deleteDuplicates = mode == imDelete;
  if (clash && mode == imDefault) {
    const std::optional<bool> answer = kboAskInheritClash();
    if (!answer) {
      CopyReport(*this, *copy);
      return false;
    }
    deleteDuplicates = *answer;
  }

  const QStringList templateScript = GetScriptText()->ToQStringList();
  TkboMerge merge(*this, *copy, deleteDuplicates);
  merge.Merge(this, copy.get());

  for (int i = 0; i < copy->DataSets()->Count(); ++i) {
    const QString name = copy->DataSets()->GetItem(i)->DataSetName();
    if (FDataSets->FindByName(name)) continue;
    if (TkboDataSet* ds = FindDataSet(nullptr, name)) FDataSets->Add(ds);
  }
  for (int i = 0; i < copy->Variables()->Count(); ++i) {
    TkboVariable* variable = copy->Variables()->Items(i);
    if (FVariables->IndexOf(variable->Name()) >= 0) {
      if (deleteDuplicates) continue;
      variable->SetName(
          RenamedName(variable->Name(), [this](const QString& n) { return FVariables->IndexOf(n) >= 0; }));
    }
    FVariables->Add()->Assign(variable);
  }
  for (int i = 0; i < copy->Styles()->Count(); ++i) {
    TkboStyleItem* style = copy->Styles()->GetItem(i);
    if (FStyles->Find(style->Name())) {
      if (deleteDuplicates) continue;
      style->SetName(
          RenamedName(style->Name(), [this](const QString& n) { return FStyles->Find(n) != nullptr; }));
    }
    FStyles->Add()->Assign(style);
  }

  // The template's script stays in the child's, each line commented out.
  const QString comment = LineComment(FScriptLanguage) + u' ';
  TStrings* script = GetScriptText();
  script->Add(comment + QStringLiteral("**********Script from parent report**********"));
  for (const QString& line : templateScript) script->Add(comment + line);

  FDataSets->LookUpByName();
  merge.ResolveReferences();
  return true;
}
