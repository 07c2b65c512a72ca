/*
 * Resolves a dotted expression part by part, carrying a class name from one to the next: the first
 * part picks a live object, each later one is looked up in the registration of the current class
 * and yields its type name. The members of the last class are generated into a temporary document,
 * sorted, and copied to the caller's list. A part that does not resolve empties the class name,
 * and the function returns before that list is touched.
 */
#include "designer/debug/kboCodeCompletion.h"

#include <array>
#include <cstdint>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/kernel/kboComponent.h"
#include "model/report/kboReport.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "script/contents/zq_icontents.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/xml/zq_xml.h"

namespace {

// The object the first part names, null for none.
TObject* FirstObject(TkboReport& report, const QString& name) {
  // The three fixed names are tried first and in any case, so they win over a report object of the
  // same name.
  if (name.compare(u"Report", Qt::CaseInsensitive) == 0) return &report;
  if (name.compare(u"Engine", Qt::CaseInsensitive) == 0) return report.Engine();
  if (name.compare(u"Outline", Qt::CaseInsensitive) == 0)
    return report.PreviewPages() ? report.PreviewPages()->Outline() : nullptr;
  return report.FindObject(name);
}

// The member text without its keyword, and its kind.
std::pair<QString, TkboCompletionKind> MemberEntry(const QString& text) {
  static const std::array<std::pair<QString, TkboCompletionKind>, 4> keywords{{
      {QStringLiteral("property "), ckProperty},
      {QStringLiteral("index property "), ckProperty},
      {QStringLiteral("procedure "), ckProcedure},
      {QStringLiteral("function "), ckFunction},
  }};
  for (const auto& [keyword, kind] : keywords)
    if (text.startsWith(keyword)) return {text.mid(keyword.size()), kind};
  return {text, ckOther};
}

}  // namespace

void kboCodeCompletion(TkboReport& report, const QString& expression, TStrings& list) {
  QStringList parts = kboSetCommaText(expression, u'.');
  for (QString& part : parts) part = part.trimmed();
  if (parts.isEmpty()) {
    const auto update = kbo::UpdateScope(list);
    list.Clear();
    for (const TkboComponent* object : report.AllObjects())
      list.Add(object->Name() + QStringLiteral(" : ") + object->ClassName());
    return;
  }
  TzqScript* script = report.Script();
  // The library's registrations come with the first run; completion may come first.
  script->AddRTTI();
  const TObject* first = FirstObject(report, parts[0]);
  QString className = first ? first->ClassName() : QString();
  // For "Memo1.Font" the name starts as Memo1's class and becomes the type name of its Font
  // member. It is cleared before each lookup, so a failed one ends the loop with an empty name.
  for (qsizetype i = 1; i < parts.size() && !className.isEmpty(); ++i) {
    const TzqClassVariable* registration = script->FindClass(className);
    className.clear();
    if (!registration) break;
    if (const TzqCustomHelper* member = registration->Find(parts[i])) className = member->TypeName;
  }
  if (className.isEmpty()) return;
  const TzqClassVariable* registration = script->FindClass(className);
  if (!registration || !registration->ClassRef) return;
  const kbo::Owned<TzqXMLDocument> members = kbo::MakeOwned<TzqXMLDocument>();
  zqGenerateMembers(script, *registration->ClassRef, members->Root());
  TStringList sorted;
  // Set before the first insertion, so that order and the handling of duplicates apply to every
  // entry.
  sorted.SetSorted(true);
  sorted.SetDuplicates(dupIgnore);
  for (int i = 0; i < members->Root()->Count(); ++i) {
    const auto [text, kind] = MemberEntry(QString::fromUtf8(members->Root()->Items(i)->Prop("text")));
    // The slot for an object carries the kind as a plain number (2 for a procedure), so a reader
    // must cast it back and never dereference or free it.
    sorted.AddObject(text, reinterpret_cast<TObject*>(intptr_t(kind)));
  }
  list.Assign(&sorted);
}
