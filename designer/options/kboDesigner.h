// The designer's options component: an application creates one to preset the
// defaults of new reports, to take over loading and saving, and to forbid
// operations. The last one created is the current one; without one every
// operation is allowed and the built-in defaults apply.
#pragma once

#include <functional>

#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboPrinterTypes.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboEvents.h"

class TStrings;
class TkboReport;

KBO_ENUM(TkboDesignerRestriction, drDontInsertObject, drDontDeletePage, drDontCreatePage,
         drDontChangePageOptions, drDontCreateReport, drDontLoadReport, drDontSaveReport, drDontPreviewReport,
         drDontEditVariables, drDontChangeReportOptions, drDontEditReportData, drDontShowRecentFiles,
         drDontEditReportScript, drDontEditInternalDatasets)
using TkboDesignerRestrictions = kbo::TSet<TkboDesignerRestriction>;

using TkboLoadReportEvent = std::function<bool(TkboReport* report)>;
using TkboLoadRecentReportEvent = std::function<bool(TkboReport* report, const QString& fileName)>;
using TkboSaveReportEvent = std::function<bool(TkboReport* report, bool saveAs)>;
using TkboGetTemplateListEvent = std::function<void(TStrings* list)>;

class TkboDesigner : public TComponent {
  KBO_CLASS(TkboDesigner, TComponent)
 public:
  // Becomes the current options component.
  explicit TkboDesigner(TComponent* owner);
  // Stops being the current one, when it still is.
  ~TkboDesigner() override;

  bool CloseQuery = true;
  QString DefaultScriptLanguage = QStringLiteral("PascalScript");
  TFont* DefaultFont() const { return FDefaultFont.get(); }
  void SetDefaultFont(TFont* value);
  double DefaultLeftMargin = 10, DefaultRightMargin = 10, DefaultTopMargin = 10, DefaultBottomMargin = 10;
  int DefaultPaperSize = 9;
  TPrinterOrientation DefaultOrientation = poPortrait;
  QString OpenDir, SaveDir;
  QString TemplatesExt = QStringLiteral("kbt");
  QString TemplateDir;
  bool Standalone = false;
  TkboDesignerRestrictions Restrictions;
  bool RTLLanguage = false;
  bool MemoParentFont = false;

  TkboLoadReportEvent OnLoadReport;
  TkboLoadRecentReportEvent OnLoadRecentReport;
  TkboSaveReportEvent OnSaveReport;
  TNotifyEvent OnShow;
  TNotifyEvent OnInsertObject;
  TNotifyEvent OnShowStartupScreen;
  TkboGetTemplateListEvent OnGetTemplateList;

 private:
  kbo::Owned<TFont> FDefaultFont;
};

// The current options component; null when there is none.
TkboDesigner* kboDesignerOptions();
// Makes Value current (prepared-page mode swaps in its own and back).
void kboSetDesignerOptions(TkboDesigner* value);
// True without an options component, else when Restriction is not among its
// restrictions.
bool kboIsOperationAllowed(TkboDesignerRestriction restriction);
