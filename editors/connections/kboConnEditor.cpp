/*
 * Keeps a list of connections as rows of a tree widget and edits one row at a time in a second
 * dialog. The rows are the only store: name, System or User, kind, and the connection string in a
 * hidden column. New and Edit copy values between a row and the item dialog, and a row changes
 * only when that dialog ends with mrOk.
 */
#include "editors/connections/kboConnEditor.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption ConnCaptions[] = {
    {"", "5800"}, {"NewB", "5801"}, {"DeleteB", "5802"}, {"OKB", "clClose"}, {"EditB", "132"},
};

// The hidden column that keeps each row's connection string.
constexpr int kStringColumn = 3;

}  // namespace

TkboConnectionItemEdit::TkboConnectionItemEdit(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  connect(ConnB, &QToolButton::clicked, this, [this] { ConnBClick(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TkboConnectionItemEdit::ConnBClick() {
  // Without a report or a handler the button does nothing; otherwise the handler gets the current
  // string and its answer replaces the text.
  if (Report && Report->OnEditConnection) ConnE->setText(Report->OnEditConnection(ConnE->text()));
}

TkboConnEditorForm::TkboConnEditorForm(TkboReport* report, QWidget* parent)
    : QDialog(parent), FReport(report) {
  setupUi(this);
  kboSetupDialog(*this, ConnCaptions);
  ConnLV->headerItem()->setText(0, kboResources().Get(QStringLiteral("cpName")));
  // The hidden column has index 3, so four columns are needed; the count must be set before that
  // column can be hidden.
  ConnLV->setColumnCount(kStringColumn + 1);
  ConnLV->setColumnHidden(kStringColumn, true);
  ConnLV->setColumnWidth(0, 300);
  ConnLV->setColumnWidth(1, 150);
  ConnLV->setColumnWidth(2, 150);
  connect(NewB, &QPushButton::clicked, this, [this] { NewBClick(); });
  connect(EditB, &QPushButton::clicked, this, [this] { EditBClick(); });
  connect(DeleteB, &QPushButton::clicked, this, [this] { DeleteBClick(); });
  connect(TestB, &QPushButton::clicked, this, [this] { TestBClick(); });
  connect(OKB, &QPushButton::clicked, this, [this] { OKBClick(); });
}

std::span<const TkboCaption> TkboConnEditorForm::Captions() { return ConnCaptions; }

QString TkboConnEditorForm::DatabaseKind() { return QStringLiteral("ADO Database"); }

// Leaves column 2, the kind, untouched: NewBClick sets it once and EditBClick relies on it.
void TkboConnEditorForm::SetRow(QTreeWidgetItem& row, const TkboConnectionItemEdit& edit) {
  row.setText(0, edit.NameE->text());
  row.setText(1, edit.SystemRB->isChecked() ? QStringLiteral("System") : QStringLiteral("User"));
  row.setText(kStringColumn, edit.ConnE->text());
}

void TkboConnEditorForm::NewBClick() {
  TkboConnectionItemEdit edit(this);
  // Must be set before the dialog is shown, since its connection button looks for the event there.
  edit.Report = FReport;
  if (kboShowDialog(edit) != mrOk) return;
  // The row is created only after mrOk, so cancelling leaves no empty entry. Passing ConnLV
  // appends the row and gives the tree ownership.
  auto* row = new QTreeWidgetItem(ConnLV);
  SetRow(*row, edit);
  row->setText(2, DatabaseKind());
  ConnLV->setCurrentItem(row);
}

void TkboConnEditorForm::EditBClick() {
  QTreeWidgetItem* row = ConnLV->currentItem();
  // Only rows of the kind made here can be edited; with no current row, or one of another kind,
  // nothing opens.
  if (!row || row->text(2) != DatabaseKind()) return;
  TkboConnectionItemEdit edit(this);
  edit.Report = FReport;
  edit.NameE->setText(row->text(0));
  edit.SystemRB->setChecked(row->text(1) == QStringLiteral("System"));
  edit.UserRB->setChecked(row->text(1) == QStringLiteral("User"));
  // The string comes from the hidden column, so an edit that changes just the name writes the same
  // string back.
  edit.ConnE->setText(row->text(kStringColumn));
  if (kboShowDialog(edit) != mrOk) return;
  SetRow(*row, edit);
  ConnLV->setCurrentItem(row);
}

void TkboConnEditorForm::DeleteBClick() {
  QTreeWidgetItem* row = ConnLV->currentItem();
  if (!row) return;
  if (Dialogs().MessageBox(QStringLiteral("Delete connection ") + row->text(0) + QLatin1Char('?'),
                           windowTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES)
    delete row;
}

// No database layer is linked in: there is nothing to test against.
void TkboConnEditorForm::TestBClick() { (void)ConnLV->currentItem(); }

void TkboConnEditorForm::OKBClick() {
  ConnLV->clearSelection();
  ConnLV->setCurrentItem(nullptr);
  done(mrOk);
}

bool kboOpenConnEditor(TkboCustomDesigner& designer, TObject*) {
  TkboConnEditorForm form(designer.Report());
  return kboShowDialog(form) == mrOk;
}
