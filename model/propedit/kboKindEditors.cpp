// The editors of enumerations, sets and their members, held objects and
// references to report objects.
#include "model/kernel/kboComponent.h"
#include "model/propedit/kboPropertyEditors.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboEnumProperty, c) {}
KBO_CLASS_INFO(TkboSetProperty, c) {}
KBO_CLASS_INFO(TkboSetElementProperty, c) {}
KBO_CLASS_INFO(TkboClassProperty, c) {}
KBO_CLASS_INFO(TkboComponentProperty, c) {}

namespace {

// The names of an enumeration, or of a set's members; Booleans have theirs.
const kbo::EnumInfo& EnumOfProp(const kbo::PropInfo& p) {
  static const kbo::EnumInfo boolean("Boolean", "False,True");
  return p.Enum ? *p.Enum : boolean;
}

// Sets hold at most 32 members.
int SetMemberCount(const kbo::PropInfo& p) { return std::min(EnumOfProp(p).Count(), 32); }

}  // namespace

// ---- Enumerations -------------------------------------------------------

QString TkboEnumProperty::GetValue() const { return EnumOfProp(*GetPropInfo()).NameOf(int(GetOrdValue())); }

void TkboEnumProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (const QString& name : EnumOfProp(*GetPropInfo()).Names()) AddValue(name);
}

void TkboEnumProperty::SetValue(const QString& value) {
  const int ordinal = EnumOfProp(*GetPropInfo()).ValueOf(value);
  if (ordinal < 0) InvalidValue();
  SetOrdValue(ordinal);
}

// ---- Sets ---------------------------------------------------------------

QString TkboSetProperty::GetValue() const {
  const kbo::PropInfo& p = *GetPropInfo();
  const auto bits = uint64_t(GetOrdValue());
  QStringList members;
  for (int i = 0; i < SetMemberCount(p); ++i)
    if (bits & (uint64_t(1) << i)) members << EnumOfProp(p).NameOf(i);
  return u'[' + members.join(u',') + u']';
}

QString TkboSetElementProperty::GetName() const { return EnumOfProp(*GetPropInfo()).NameOf(Element); }

QString TkboSetElementProperty::GetValue() const {
  const bool in = (uint64_t(GetOrdValue()) >> Element) & 1;
  return in ? QStringLiteral("True") : QStringLiteral("False");
}

void TkboSetElementProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  AddValue(QStringLiteral("False"));
  AddValue(QStringLiteral("True"));
}

void TkboSetElementProperty::SetValue(const QString& value) {
  const uint64_t bit = uint64_t(1) << Element;
  auto bits = uint64_t(GetOrdValue());
  if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    bits |= bit;
  else if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    bits &= ~bit;
  else
    InvalidValue();
  SetOrdValue(int64_t(bits));
}

// ---- Held objects -------------------------------------------------------

QString TkboClassProperty::GetValue() const { return u'(' + GetPropInfo()->Type() + u')'; }

// ---- References to report objects -------------------------------------

namespace {

// Objects that a reference of the editor may name: of the property's class,
// and none of the edited objects (an object made its own child or master
// would loop).
bool Acceptable(const TkboPropertyEditor& editor, const TObject* obj) {
  const kbo::ClassInfo* cls = editor.GetPropInfo()->PropClass();
  if (!obj || (cls && !obj->ClassType().InheritsFrom(*cls))) return false;
  for (int i = 0; i < editor.Count(); ++i)
    if (editor.Components(i) == obj) return false;
  return true;
}

}  // namespace

QString TkboComponentProperty::GetValue() const {
  const auto* value = kbo::As<TComponent>(GetObjValue());
  return value ? value->Name() : QString();
}

void TkboComponentProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  TkboComponent* first = GetReportComponent();
  if (!first) return;
  // The objects of the first object's page; a page or report lists its own.
  const TkboComponent* scope = first->Page() ? static_cast<TkboComponent*>(first->Page()) : first;
  for (TkboComponent* obj : scope->AllObjects())
    if (Acceptable(*this, obj) && !obj->Name().isEmpty()) AddValue(obj->Name());
}

void TkboComponentProperty::SetValue(const QString& value) {
  if (value.isEmpty()) {
    SetObjValue(nullptr);
    return;
  }
  TkboComponent* first = GetReportComponent();
  TkboComponent* root = first ? first->ReportObject() : nullptr;
  TkboComponent* found = root ? root->FindObject(value) : nullptr;
  if (!Acceptable(*this, found)) InvalidValue();
  SetObjValue(found);
}
