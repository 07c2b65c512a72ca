/*
 * Carries one property of several selected objects between the inspector's text and the objects.
 * Add fills two parallel lists; the typed getters read the first entry, and the typed setters hand
 * WriteEach a function that writes one object and answers its undo. GetValues fills the list that
 * Edit steps through and DrawListItem draws, so it has to run before a row is drawn. The number
 * functions at the end share one settings pointer for the whole program.
 */
#include "model/propedit/kboPropertyEditor.h"

#include <QAction>
#include <QMenu>
#include <vector>

#include "model/bases/kboClassRef.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboComponent.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboVariant.h"

KBO_CLASS_INFO(TkboPropertyEditor, c) {}
KBO_CLASS_INFO(TkboComponentEditor, c) {}

namespace {

// The grey in which the inspector draws its grid lines after a row.
constexpr TColor kGridColor = 0x808080;

// Borrowed, not owned: installed settings must stay alive until others, or null, replace them.
// Null selects the locale's.
const TFormatSettings* gInstalledSettings = nullptr;

}  // namespace

// ---- The property editor ------------------------------------------------

TkboPropertyEditor* TkboPropertyEditor::Create(const kbo::ClassInfo& editorClass,
                                               TkboCustomDesigner* designer) {
  return kboCreateFromClass<TkboPropertyEditor>(
      editorClass, nullptr, [designer](TkboPropertyEditor& e) { e.FDesigner = designer; });
}

// With the values False and True and the first object at True (index 1, the last), next is 0 and
// every object gets False. In a mixed selection all objects thus end with the value that follows
// the first one's.
bool TkboPropertyEditor::Edit() {
  GetValues();
  if (FValues.Count() == 0) return false;
  const int current = FValues.IndexOf(GetValue());
  // After the last value, or from a value not offered, start again.
  const int next = current < 0 || current == FValues.Count() - 1 ? 0 : current + 1;
  SetValue(FValues[next]);
  return true;
}

QString TkboPropertyEditor::GetName() const { return FProps.isEmpty() ? QString() : FProps.first()->Name; }

// Overrides call this before adding their own entries: it drops the previous ones and sets the
// sorting while the list is still empty.
void TkboPropertyEditor::GetValues() {
  FValues.Clear();
  FValues.SetSorted(GetAttributes().Contains(paSortList));
}

void TkboPropertyEditor::DrawListItem(TCanvas& canvas, int index, const TRect& rect) {
  canvas.FillRect(rect);
  canvas.TextOut(rect.Left + FItemHeight + 4, rect.Top + 1, FValues[index]);
  canvas.Pen()->SetColor(kGridColor);
}

void TkboPropertyEditor::DrawValue(TCanvas& canvas, const TRect& rect) {
  canvas.TextOut(rect.Left + FItemHeight - 2, rect.Top, GetValue());
  canvas.Pen()->SetColor(kGridColor);
}

// Both lists grow together, so index i is one object and its own description. The object is held
// weakly, the description as a plain pointer that must outlive the editor.
void TkboPropertyEditor::Add(TObject* obj, const kbo::PropInfo* prop) {
  FComponents.append(obj);
  FProps.append(prop);
}

TkboComponent* TkboPropertyEditor::GetReportComponent() const {
  return kbo::As<TkboComponent>(GetComponent());
}

// A first object freed since the rows were made reads as nothing.
double TkboPropertyEditor::GetFloatValue() const {
  // Also null when nothing was added, which keeps the null GetPropInfo of an empty editor from
  // being used.
  const TObject* obj = GetComponent();
  return obj ? GetPropInfo()->GetFloat(obj) : 0;
}
int64_t TkboPropertyEditor::GetOrdValue() const {
  const TObject* obj = GetComponent();
  return obj ? GetPropInfo()->GetOrd(obj) : 0;
}
QString TkboPropertyEditor::GetStrValue() const {
  const TObject* obj = GetComponent();
  return obj ? GetPropInfo()->GetStr(obj) : QString();
}
Variant TkboPropertyEditor::GetVarValue() const {
  const TObject* obj = GetComponent();
  return obj ? GetPropInfo()->GetVar(obj) : Variant();
}
TObject* TkboPropertyEditor::GetObjValue() const {
  const TObject* obj = GetComponent();
  return obj ? GetPropInfo()->GetObj(obj) : nullptr;
}

// With three objects and holdInspector set, updates stop before the first write and resume just
// before the third, so only that one reaches an updating inspector. The held flag makes release
// act once, though both the loop and the scope guard call it.
void TkboPropertyEditor::WriteEach(const TWrite& write, bool holdInspector) {
  TkboCustomDesigner* designer = holdInspector && Count() > 0 ? FDesigner : nullptr;
  bool held = false;
  auto release = [&] {
    if (!held) return;
    held = false;
    designer->EnableInspectorUpdate();
  };
  if (designer) {
    designer->DisableInspectorUpdate();
    held = true;
  }
  // A failed write must not leave the inspector without updates.
  const auto releaseOnExit = kbo::ScopeGuard(release);
  std::vector<std::function<void()>> undo;
  try {
    for (int i = 0; i < Count(); ++i) {
      if (i == Count() - 1) release();
      // An object freed since the rows were made is left out.
      TObject* obj = FComponents[i].get();
      if (!obj) continue;
      // The undo is kept only once the write has returned. An object whose own write raises has
      // none, so its setter must raise before it changes anything.
      if (auto u = write(obj, *FProps[i])) undo.push_back(std::move(u));
    }
  } catch (...) {
    // Put back what the earlier objects held, so that none keeps half of
    // the change; a failure to restore one doesn't stop the others.
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
      try {
        (*u)();
      } catch (...) {
      }
    }
    // The caller gets the original error, after the earlier objects are restored.
    throw;
  }
}

void TkboPropertyEditor::SetFloatValue(double value) {
  WriteEach([value](TObject* obj, const kbo::PropInfo& p) -> std::function<void()> {
    if (!p.SetFloat) return {};
    const double old = p.GetFloat(obj);
    p.SetFloat(obj, value);
    return [&p, obj, old] { p.SetFloat(obj, old); };
  });
}

void TkboPropertyEditor::SetOrdValue(int64_t value) {
  WriteEach(
      [value](TObject* obj, const kbo::PropInfo& p) -> std::function<void()> {
        if (!p.SetOrd) return {};
        const int64_t old = p.GetOrd(obj);
        p.SetOrd(obj, value);
        return [&p, obj, old] { p.SetOrd(obj, old); };
      },
      true);
}

// The new text may be captured by reference because WriteEach finishes before this returns; the
// old one is captured by value because the undo outlives the call that made it.
void TkboPropertyEditor::SetStrValue(const QString& value) {
  WriteEach([&value](TObject* obj, const kbo::PropInfo& p) -> std::function<void()> {
    if (!p.SetStr) return {};
    const QString old = p.GetStr(obj);
    p.SetStr(obj, value);
    return [&p, obj, old] { p.SetStr(obj, old); };
  });
}

void TkboPropertyEditor::SetVarValue(const Variant& value) {
  WriteEach([&value](TObject* obj, const kbo::PropInfo& p) -> std::function<void()> {
    if (!p.SetVar) return {};
    const Variant old = p.GetVar(obj);
    p.SetVar(obj, value);
    return [&p, obj, old] { p.SetVar(obj, old); };
  });
}

void TkboPropertyEditor::SetObjValue(TObject* value) {
  WriteEach([value](TObject* obj, const kbo::PropInfo& p) -> std::function<void()> {
    if (!p.SetObj) return {};
    TObject* held = p.GetObj(obj);
    const kbo::ClassInfo* cls = p.PropClass();
    // A reference is put back as it was; an owned value object takes a copy
    // of the value, so its old state is kept in a copy of its own.
    if (!held || (cls && cls->InheritsFrom(TComponent::StaticClassInfo()))) {
      p.SetObj(obj, value);
      return [&p, obj, held] { p.SetObj(obj, held); };
    }
    // The copy is taken before the write, which may change the held object in place. It is shared
    // because std::function needs a copyable callable, and it lives until WriteEach drops its undo
    // list. An abstract class can't be created, so it gets no copy.
    std::shared_ptr<TObject> keep;
    if (auto* persistent = kbo::As<TPersistent>(held); persistent && !held->ClassType().IsAbstract()) {
      auto* copy = kbo::As<TPersistent>(held->ClassType().Create(nullptr));
      keep.reset(copy, [](TObject* o) { TObject::Free(o); });
      if (copy) copy->Assign(persistent);
    }
    p.SetObj(obj, value);
    if (!keep) return [] {};
    return [&p, obj, keep] { p.SetObj(obj, keep.get()); };
  });
}

// Never returns, so callers such as TkboEnumProperty::SetValue need no branch to skip the write
// that follows.
void TkboPropertyEditor::InvalidValue() { throw Exception(kboResources().Get(QStringLiteral("prInvProp"))); }

// ---- The component editor -----------------------------------------------

TkboComponentEditor* TkboComponentEditor::Create(const kbo::ClassInfo& editorClass, TkboComponent* component,
                                                 TkboCustomDesigner* designer, QMenu* menu) {
  return kboCreateFromClass<TkboComponentEditor>(editorClass, nullptr, [&](TkboComponentEditor& e) {
    e.FComponent = component;
    e.FDesigner = designer;
    e.FMenu = menu;
  });
}

QAction* TkboComponentEditor::AddItem(const QString& caption, int tag, bool checked) {
  const bool separator = caption == QLatin1String("-");
  auto* action = new QAction(separator ? QString() : caption, FMenu);
  action->setData(tag);
  action->setSeparator(separator);
  // Only a ticked command is checkable: choosing it clears the tick, while an unticked one stays a
  // plain command.
  action->setCheckable(checked);
  action->setChecked(checked);
  FMenu->addAction(action);
  return action;
}

// ---- Numbers as typed ---------------------------------------------------

const TFormatSettings& kboInspectorFormatSettings() {
  if (gInstalledSettings) return *gInstalledSettings;
  // Read once, at the first call that needs it; a later change of the system's locale isn't seen.
  static const TFormatSettings locale = LocaleFormatSettings();
  return locale;
}

const TFormatSettings* kboSetInspectorFormatSettings(const TFormatSettings* settings) {
  const TFormatSettings* previous = gInstalledSettings;
  gInstalledSettings = settings;
  return previous;
}

double kboInspectorStrToFloat(const QString& text) {
  const TFormatSettings& fs = kboInspectorFormatSettings();
  QString s = text.trimmed();
  // No thousands separators are understood: "1,234" reads as 1.234, and "1,234.5" ends up with two
  // decimal separators and is refused.
  for (QChar& c : s)
    if (c == u',' || c == u'.') c = fs.DecimalSeparator;
  return StrToFloat(s, fs);
}
