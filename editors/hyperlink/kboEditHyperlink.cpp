/*
 * Edits the hyperlink of a view, one of six kinds. FRows ties each kind to its radio button,
 * panel, value field, expression box and hint, so most code works on a row and only the two detail
 * kinds need extra steps. The order is SetView, FormShow, the modal dialog, then FormHide with the
 * result, which writes to the link after OK. For a detail report the chosen template is loaded
 * briefly to list its variables.
 */
#include "editors/hyperlink/kboEditHyperlink.h"

#include <QFileInfo>

#include "designtools/components/kboViewEditor.h"
#include "editors/hyperlink/kboDetailReportPath.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "preview/widgets/kboComboEdit.h"

namespace {

constexpr TkboCaption HyperlinkCaptions[] = {
    {"", "6200"},
    {"KindGB", "6201"},
    {"UrlRB", "6202"},
    {"PageNumberRB", "6203"},
    {"AnchorRB", "6204"},
    {"ReportRB", "6205"},
    {"ReportPageRB", "6206"},
    {"CustomRB", "6207"},
    {"PropertiesGB", "6208"},
    {"UrlL", "6209"},
    {"UrlExprL", "6210"},
    {"PageNumberL", "6211"},
    {"PageNumberExprL", "6212"},
    {"AnchorL", "6213"},
    {"AnchorExprL", "6214"},
    {"ReportNameL", "6215"},
    {"ReportParamL", "6216"},
    {"ReportValueL", "6217"},
    {"ReportExprL", "6218"},
    {"ReportPageL", "6219"},
    {"ReportPageParamL", "6216"},
    {"ReportPageValueL", "6217"},
    {"ReportPageExprL", "6218"},
    {"CustomL", "6220"},
    {"CustomExprL", "6221"},
    {"Hint1L", "6222"},
    {"ReportWarningL", "6230"},
    {"ModifyAppearanceCB", "6229"},
    {"OKB", "1"},
    {"CancelB", "2"},
};

// Category headers of the variables begin with a blank.
void FillVariableNames(QComboBox& box, TkboReport* report) {
  // The box is cleared before the null test, so without a report it ends up empty instead of
  // keeping old names.
  box.clear();
  if (!report) return;
  TkboVariables* variables = report->Variables();
  for (int i = 0; i < variables->Count(); ++i) {
    const QString& name = variables->Items(i)->Name();
    if (!name.isEmpty() && !name.startsWith(u' ')) box.addItem(name);
  }
}

}  // namespace

TkboHyperlinkEditorForm::TkboHyperlinkEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, HyperlinkCaptions);
  // The rows hold pointers to widgets, so they can be built only after setupUi has created them.
  FRows = {
      {UrlRB, UrlP, hkURL, UrlE, UrlExprE, "6223"},
      {PageNumberRB, PageNumberP, hkPageNumber, PageNumberE, PageNumberExprE, "6224"},
      {AnchorRB, AnchorP, hkAnchor, AnchorE, AnchorExprE, "6225"},
      {ReportRB, ReportP, hkDetailReport, ReportValueE, ReportExprE, "6226"},
      {ReportPageRB, ReportPageP, hkDetailPage, ReportPageValueE, ReportPageExprE, "6227"},
      {CustomRB, CustomP, hkCustom, CustomE, CustomExprE, "6228"},
  };
  for (const KindRow& row : FRows) {
    // A change of kind sends toggled twice, once for the button going off and once for the one
    // going on; acting on the second alone switches the panel once.
    connect(row.RB, &QRadioButton::toggled, this, [this](bool on) {
      if (on) KindClick();
    });
    TkboComboEdit* edit = row.ExprE;
    edit->OnButtonClick = [this, edit](QObject*) { ExprButtonClick(edit); };
  }
  ReportNameE->OnButtonClick = [this](QObject*) { ReportNameEButtonClick(); };
  // This signal also comes from setEditText, so the warning follows names loaded by FormShow or
  // chosen from a file as well as typed ones.
  connect(ReportNameE, &QComboBox::editTextChanged, this, [this] { UpdateReportWarning(); });
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  KindClick();
  UpdateReportWarning();
}

std::span<const TkboCaption> TkboHyperlinkEditorForm::Captions() { return HyperlinkCaptions; }

const TkboHyperlinkEditorForm::KindRow& TkboHyperlinkEditorForm::CheckedRow() const {
  for (const KindRow& row : FRows)
    if (row.RB->isChecked()) return row;
  // With no button checked the URL row stands in, so callers always get a row.
  return FRows.front();
}

QString TkboHyperlinkEditorForm::ReportFileName() const {
  // Without a designer or report the name is empty, and the path functions then leave names as
  // they are.
  return FDesigner && FDesigner->Report() ? FDesigner->Report()->FileName() : QString();
}

void TkboHyperlinkEditorForm::FormShow() {
  TkboReport* report = FDesigner ? FDesigner->Report() : nullptr;
  FillVariableNames(*ReportPageParamCB, report);
  ReportPageCB->clear();
  for (int i = 0; report && i < report->PagesCount(); ++i) {
    auto* page = kbo::As<TkboReportPage>(report->Pages(i));
    // The page being edited is left out, so a link is not offered its own page as target.
    if (page && page != FDesigner->Page()) ReportPageCB->addItem(page->Name());
  }
  // Adding the first page makes it current; this takes the selection back, so a page shows only if
  // the link names it.
  ReportPageCB->setCurrentIndex(-1);
  const TkboHyperlink* link = FView->Hyperlink();
  for (const KindRow& row : FRows) {
    // Only the row of the link's kind is filled from the link.
    if (row.Kind != link->Kind()) continue;
    row.RB->setChecked(true);
    row.ValueE->setText(link->Value());
    row.ExprE->setEditText(link->Expression());
  }
  if (link->Kind() == hkDetailReport) {
    ReportNameE->setEditText(link->DetailReport());
    // Comes before the variable is set, because filling the list clears the box together with its
    // text.
    FillVariablesFromFile(link->DetailReport());
    ReportParamCB->setEditText(link->ReportVariable());
  } else if (link->Kind() == hkDetailPage) {
    // The whole name must match, including case. A page that is not in the list gives -1, which
    // leaves the box without a selection.
    ReportPageCB->setCurrentIndex(
        ReportPageCB->findText(link->DetailPage(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    ReportPageParamCB->setEditText(link->ReportVariable());
  }
  // Called directly because checking a button that is already checked sends no signal, and the
  // panel and hint must match in that case too.
  KindClick();
}

void TkboHyperlinkEditorForm::KindClick() {
  const KindRow& row = CheckedRow();
  PanelsSW->setCurrentWidget(row.Panel);
  Hint2L->setText(kboResources().Get(QLatin1String(row.HintKey)));
}

void TkboHyperlinkEditorForm::ReportNameEButtonClick() {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(kboResources().Get(QStringLiteral("2471")));
  dialog.SetOptions(kboOfReadOnly);
  if (dialog.Execute()) ChooseReportFile(dialog.FileName());
}

void TkboHyperlinkEditorForm::ChooseReportFile(const QString& fileName) {
  ReportNameE->setEditText(kboDetailReportName(fileName, ReportFileName()));
  // Reads the name back from the box, so the variables come from the file the stored name leads
  // to. The variable is then emptied, as it belonged to the template chosen before.
  FillVariablesFromFile(ReportNameE->currentText());
  ReportParamCB->setEditText(QString());
}

void TkboHyperlinkEditorForm::FillVariablesFromFile(const QString& name) {
  ReportParamCB->clear();
  // Loading reads the template only: its script does not run, and its
  // errors are not shown. A template's password is still asked for.
  try {
    // The report lives only inside this block and is freed on leaving it, also when loading
    // throws.
    const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    report->EngineOptions()->SetNewSilentMode(simSilent);
    report->LoadFromFile(kboDetailReportFile(name, ReportFileName()), false);
    FillVariableNames(*ReportParamCB, report.get());
  } catch (const std::exception&) {
    // After a failed load the list stays empty, but the dialog goes on and a variable name can
    // still be typed.
    ReportParamCB->clear();
  }
}

void TkboHyperlinkEditorForm::UpdateReportWarning() {
  // An empty name counts as reachable, so a blank box shows no warning.
  ReportWarningL->setVisible(!kboDetailReportReachable(ReportNameE->currentText()));
}

void TkboHyperlinkEditorForm::ExprButtonClick(TkboComboEdit* edit) {
  const QString expression = FDesigner ? FDesigner->InsertExpression(edit->currentText()) : QString();
  // An empty answer, or no designer, leaves the expression as it was.
  if (!expression.isEmpty()) edit->setEditText(expression);
}

void TkboHyperlinkEditorForm::FormHide(int modalResult) {
  if (modalResult != mrOk || !FView) return;
  TkboHyperlink* link = FView->Hyperlink();
  // The checked row alone decides what is written; text left in the panels of other kinds is
  // ignored.
  const KindRow& row = CheckedRow();
  link->SetKind(row.Kind);
  link->SetValue(row.ValueE->text());
  link->SetExpression(row.ExprE->currentText());
  if (row.Kind == hkDetailReport) {
    link->SetDetailReport(ReportNameE->currentText());
    link->SetReportVariable(ReportParamCB->currentText());
  } else if (row.Kind == hkDetailPage) {
    link->SetDetailPage(ReportPageCB->currentText());
    link->SetReportVariable(ReportPageParamCB->currentText());
    // The page opens from the link only: it is not printed with the report.
    TkboReport* report = FDesigner ? FDesigner->Report() : nullptr;
    const QString name = ReportPageCB->currentText();
    // The name is looked up in the whole report, so the cast makes sure that the object found is a
    // page before it is hidden. Without a name or a report nothing is looked up.
    if (auto* page = report && !name.isEmpty() ? kbo::As<TkboReportPage>(report->FindObject(name)) : nullptr)
      page->SetVisible(false);
  }
  if (ModifyAppearanceCB->isChecked()) kboShowAsLink(*FView);
}

bool kboOpenHyperlinkEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* view = kbo::As<TkboView>(object);
  if (!view) return false;
  TkboHyperlinkEditorForm form(&designer, kboDialogParent(&designer));
  // FormShow reads the link through the view, so the view has to be set first.
  form.SetView(view);
  form.FormShow();
  const int result = kboShowDialog(form);
  form.FormHide(result);
  return result == mrOk;
}
