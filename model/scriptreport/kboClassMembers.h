// What the members of the report library do, one function a class; the
// module's handlers choose among them by the class a member was registered
// under.
#pragma once

#include "script/classes/zq_iclassesmembers.h"
#include "script/files/zq_ifileaccess.h"

class TkboComponent;

namespace kboclassrtti {

// ---- the report's objects (kboClassMembers.cpp) ----
Variant CallComponent(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetComponent(TObject* instance, const QString& name);
void SetComponent(TObject* instance, const QString& name, const Variant& value);
Variant GetView(TObject* instance, const QString& name);
void SetView(TObject* instance, const QString& name, const Variant& value);
Variant CallStretcheable(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallMemoView(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetMemoView(TObject* instance, const QString& name);
void SetMemoView(TObject* instance, const QString& name, const Variant& value);
Variant CallPictureView(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetBand(TObject* instance, const QString& name);
Variant CallReport(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetReport(TObject* instance, const QString& name);
void SetReport(TObject* instance, const QString& name, const Variant& value);

// ---- data, dialogs, collections, engine and outline (kboClassMembersData.cpp) ----
Variant CallDataSet(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetDataSet(TObject* instance, const QString& name);
Variant CallDialogControl(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallDialogPage(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetDialogPage(TObject* instance, const QString& name);
void SetDialogPage(TObject* instance, const QString& name, const Variant& value);
Variant CallVariables(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallArray(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallStyles(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetEngineOptions(TObject* instance, const QString& name);
void SetEngineOptions(TObject* instance, const QString& name, const Variant& value);
Variant CallEngine(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallOutline(TObject* instance, const QString& name, TzqMethodHelper* caller);
// The script-level functions: DayOf, MonthOf and YearOf; the others
// (IIF and the aggregates) give 0, the report registering working ones.
Variant CallFunction(const QString& name, TzqMethodHelper* caller);

// ---- shared ----
// Raises when freeing Obj would take what a run uses: CheckHeldByRun for a
// report object, and for any other component what a running engine holds
// (kboRunHold.h). The one say of the host on every way a script frees an
// object; answers whether Obj leaves a parent when freed (a view of a
// prepared page has no other holder). What names the refused operation.
bool CheckFreeable(const TObject& obj, const char* what);
// Raises when Obj is held itself, or what Obj holds is held or would free a
// held object: a reload keeps the object and frees its contents.
void CheckContentsNotHeld(const TObject& obj, const char* what);
// Raises when freeing Obj would free a held object, and when Obj is a report,
// page or band whose report's script or engine runs: clearing, reloading,
// freeing or moving it would destroy what the run uses.
void CheckNotInRun(const TkboComponent& obj, const char* what);
// The same for any object of a report being prepared, and for any data set
// while an engine runs: the run holds them where a script cannot see.
void CheckHeldByRun(const TkboComponent& obj, const char* what);
// The file named by argument 0, once the file-access policy allowed it.
inline QString ReadPath(TzqMethodHelper* caller) {
  return zqCheckFileAccess(zq_iclassesrtti::ScriptOf(caller), zq_iclassesrtti::StrArg(caller, 0),
                           TzqFileAccessKind::Read);
}
inline QString WritePath(TzqMethodHelper* caller) {
  return zqCheckFileAccess(zq_iclassesrtti::ScriptOf(caller), zq_iclassesrtti::StrArg(caller, 0),
                           TzqFileAccessKind::Write);
}

}  // namespace kboclassrtti
