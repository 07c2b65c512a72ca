/*
 * Publishes the properties and events of the options component and tracks which instance is
 * current. Constructing a TkboDesigner makes it current, and kboSetDesignerOptions can put another
 * or none in its place. kboIsOperationAllowed reads the restrictions of whichever instance is
 * current at the call.
 */
#include "designer/options/kboDesigner.h"

#include "platform/kernel/kboClassBuilder.h"

namespace {

// Not owned. An instance displaced by a newer one does not become current again by itself when the
// newer one is destroyed.
TkboDesigner* Current = nullptr;

}  // namespace

KBO_CLASS_INFO(TkboDesigner, c) {
  using D = TkboDesigner;
  // The values given to def match the member initialisers in the class, so change both together.
  c.prop("CloseQuery", &D::CloseQuery, &D::CloseQuery).def(true);
  c.prop("DefaultScriptLanguage", &D::DefaultScriptLanguage, &D::DefaultScriptLanguage);
  c.prop("DefaultFont", &D::DefaultFont, &D::SetDefaultFont);
  c.prop("DefaultLeftMargin", &D::DefaultLeftMargin, &D::DefaultLeftMargin);
  c.prop("DefaultRightMargin", &D::DefaultRightMargin, &D::DefaultRightMargin);
  c.prop("DefaultTopMargin", &D::DefaultTopMargin, &D::DefaultTopMargin);
  c.prop("DefaultBottomMargin", &D::DefaultBottomMargin, &D::DefaultBottomMargin);
  c.prop("DefaultPaperSize", &D::DefaultPaperSize, &D::DefaultPaperSize);
  c.prop("DefaultOrientation", &D::DefaultOrientation, &D::DefaultOrientation).def(poPortrait);
  c.prop("OpenDir", &D::OpenDir, &D::OpenDir);
  c.prop("SaveDir", &D::SaveDir, &D::SaveDir);
  c.prop("TemplatesExt", &D::TemplatesExt, &D::TemplatesExt);
  c.prop("TemplateDir", &D::TemplateDir, &D::TemplateDir);
  c.prop("Standalone", &D::Standalone, &D::Standalone).def(false);
  c.prop("Restrictions", &D::Restrictions, &D::Restrictions)
      .def(TkboDesignerRestrictions())
      .type("TkboDesignerRestrictions");
  c.prop("RTLLanguage", &D::RTLLanguage, &D::RTLLanguage).def(false);
  c.prop("MemoParentFont", &D::MemoParentFont, &D::MemoParentFont).def(false);
  // Events are registered by name and type name only, without the member pointers the properties
  // have.
  c.method("OnLoadReport", "TkboLoadReportEvent");
  c.method("OnLoadRecentReport", "TkboLoadRecentReportEvent");
  c.method("OnSaveReport", "TkboSaveReportEvent");
  c.method("OnShow", "TNotifyEvent");
  c.method("OnInsertObject", "TNotifyEvent");
  c.method("OnShowStartupScreen", "TNotifyEvent");
  c.method("OnGetTemplateList", "TkboGetTemplateListEvent");
}

TkboDesigner::TkboDesigner(TComponent* owner) : TComponent(owner), FDefaultFont(kbo::MakeOwned<TFont>()) {
  FDefaultFont->SetName(QStringLiteral("Arial"));
  FDefaultFont->SetSize(10);
  Current = this;
}

TkboDesigner::~TkboDesigner() {
  // A newer component may have taken over, and its place must survive the end of this one.
  if (Current == this) Current = nullptr;
}

void TkboDesigner::SetDefaultFont(TFont* value) {
  // Assigned into the owned font, so the pointer DefaultFont() returns stays the same; null leaves
  // the font as it is.
  if (value) FDefaultFont->Assign(value);
}

TkboDesigner* kboDesignerOptions() { return Current; }

void kboSetDesignerOptions(TkboDesigner* value) { Current = value; }

bool kboIsOperationAllowed(TkboDesignerRestriction restriction) {
  // With only drDontLoadReport in the set, asking for it gives false and asking for
  // drDontSaveReport gives true.
  return !Current || !Current->Restrictions.Contains(restriction);
}
