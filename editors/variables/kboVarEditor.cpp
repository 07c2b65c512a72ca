/*
 * Edits a working copy of the report's variables through a tree and a memo. Nodes find their
 * dictionary entries by name, so each command must keep the stored node name and the entry name
 * equal. A change of selection writes the memo's edited text back before it shows the next
 * expression, and the commands that read the whole copy select the root first to force that write.
 * FUpdating silences the tree's handlers while the code itself changes nodes. Only OkBClick copies
 * the result into the report.
 */
#include "editors/variables/kboVarEditor.h"

#include <QIcon>

#include "designer/dialogs/kboDialogPlace.h"
#include "designer/dialogs/kboEditStrings.h"
#include "designtools/trees/kboDataTree.h"
#include "editors/common/kboButtonImages.h"
#include "editors/common/kboDataTreeDrop.h"
#include "editors/common/kboUserFiles.h"
#include "editors/variables/kboVarList.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption VarEditorCaptions[] = {
    {"", "2900"},
    {"NewCategoryB", "2901", true},
    {"NewVarB", "2902", true},
    {"EditB", "2903", true},
    {"DeleteB", "2904", true},
    {"EditListB", "2905", true},
    {"LoadB", "2906", true},
    {"SaveB", "2907", true},
    {"CancelB", "2", true},
    {"OkB", "1", true},
};

constexpr int CategoryImage = 66;
constexpr int VariableImage = 80;
constexpr int KindRole = Qt::UserRole;
// The node's text as the dictionary knows it; the label may be in editing.
constexpr int NameRole = Qt::UserRole + 1;

const QString Section = QStringLiteral("Form5.TkboVarEditorForm");

}  // namespace

TkboVarEditorForm::TkboVarEditorForm(TkboReport* report, QWidget* parent)
    : QDialog(parent),
      FReport(report),
      FVariables(kbo::MakeOwned<TkboVariables>()),
      FDataTree(new TkboDataTreeForm(nullptr)) {
  setupUi(this);
  // The copy is taken here, so leaving the dialog without OK needs no undo.
  if (FReport) FVariables->Assign(FReport->Variables());
  if (parent) setWindowIcon(parent->windowIcon());
  kboSetupDialog(*this, VarEditorCaptions);
  ExprPanel->setText(u' ' + kboResources().Get(QStringLiteral("2908")));
  kboSetButtonImages({{NewCategoryB, 65},
                      {NewVarB, 67},
                      {EditB, 68},
                      {DeleteB, 81},
                      {EditListB, 69},
                      {LoadB, 1},
                      {SaveB, 2},
                      {CancelB, 55},
                      {OkB, 56}});
  // The data tree was created without a parent; adding it to the layout makes Panel its parent and
  // owner.
  Panel->layout()->addWidget(FDataTree);
  Splitter1->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(0, 1);
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setPixelSize(13);
  ExprMemo->setFont(memoFont);
  FDataTree->SetReport(report);
  FDataTree->UpdateItems();
  kboAcceptDataTreeDrops(*ExprMemo, *FDataTree);

  connect(NewCategoryB, &QAction::triggered, this, kboGuardedSlot([this] { NewCategoryBClick(); }));
  connect(NewVarB, &QAction::triggered, this, kboGuardedSlot([this] { NewVarBClick(); }));
  connect(EditB, &QAction::triggered, this, kboGuardedSlot([this] { EditBClick(); }));
  connect(DeleteB, &QAction::triggered, this, kboGuardedSlot([this] { DeleteBClick(); }));
  connect(EditListB, &QAction::triggered, this, kboGuardedSlot([this] { EditListBClick(); }));
  connect(LoadB, &QAction::triggered, this, kboGuardedSlot([this] { LoadBClick(); }));
  connect(SaveB, &QAction::triggered, this, kboGuardedSlot([this] { SaveBClick(); }));
  connect(OkB, &QAction::triggered, this, kboGuardedSlot([this] { OkBClick(); }));
  connect(CancelB, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(VarTree, &QTreeWidget::currentItemChanged, this,
          kboGuardedSlot([this](QTreeWidgetItem* current) { VarTreeChange(current); }));
  connect(VarTree, &QTreeWidget::itemChanged, this,
          kboGuardedSlot([this](QTreeWidgetItem* node) { VarTreeEdited(node); }));
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers modifiers) {
    if (virtualKey == VK_RETURN && (modifiers & Qt::ControlModifier)) {
      kboGuarded([&] { OkBClick(); });
      return true;
    }
    if (virtualKey != VK_ESCAPE) return false;
    done(mrCancel);
    return true;
  });
  // The memo holds one expression: Enter breaks no line.
  kboPreviewKeys(*ExprMemo, [](int virtualKey, Qt::KeyboardModifiers modifiers) {
    // Ctrl+Enter is left alone here, because the dialog's own key handler takes it as OK.
    return virtualKey == VK_RETURN && !(modifiers & Qt::ControlModifier);
  });
  // The label editor comes later, so these keys reach it undisturbed.
  kboPreviewKeys(*VarTree, [this](int virtualKey, Qt::KeyboardModifiers modifiers) {
    return !(modifiers & Qt::ControlModifier) && VarTreeKeyDown(virtualKey);
  });
  FillTree();
}

TkboVarEditorForm::~TkboVarEditorForm() = default;

std::span<const TkboCaption> TkboVarEditorForm::Captions() { return VarEditorCaptions; }

QPoint& TkboVarEditorForm::LastPosition() {
  // The static outlives the form, and hideEvent writes through the returned reference what the
  // next showEvent reads.
  static QPoint position;
  return position;
}

bool TkboVarEditorForm::ReportInherited() const { return FReport && FReport->IsAncestor(); }

TkboVarEditorForm::TNodeKind TkboVarEditorForm::KindOf(const QTreeWidgetItem* node) {
  // No node counts as the root, so callers can pass currentItem() without a null test.
  return node ? TNodeKind(node->data(0, KindRole).toInt()) : nkRoot;
}

QString TkboVarEditorForm::EntryName(const QTreeWidgetItem* node) {
  const QString name = node->data(0, NameRole).toString();
  // A leading space marks a category in the dictionary: the node "Sales" is the entry " Sales" as
  // a category and "Sales" as a variable.
  return KindOf(node) == nkCategory ? u' ' + name : name;
}

QTreeWidgetItem* TkboVarEditorForm::AddNode(QTreeWidgetItem* parent, const QString& text, TNodeKind kind) {
  // With a parent the node is in the tree at once, and the settings below then raise itemChanged,
  // so callers set FUpdating first. A null parent gives a loose node for the caller to place.
  auto* node = new QTreeWidgetItem(parent, QStringList(text));
  node->setData(0, KindRole, int(kind));
  node->setData(0, NameRole, text);
  node->setIcon(0, QIcon(kboResources().DesignButtonImages().Pixmap(kind == nkVariable ? VariableImage
                                                                                       : CategoryImage)));
  // The root is no entry of the dictionary: its label never edits.
  if (kind != nkRoot) node->setFlags(node->flags() | Qt::ItemIsEditable);
  return node;
}

void TkboVarEditorForm::SetRootText() {
  const bool any = Root()->childCount() > 0;
  const auto updating = kbo::ValueScope(FUpdating, true);
  Root()->setText(0, kboResources().Get(QLatin1String(any ? "vaVar" : "vaNoVar")));
}

void TkboVarEditorForm::FillTree() {
  {
    // With the handlers silent, clearing the tree writes no pending expression; the memo and
    // FMemoVariable are therefore reset by hand below. A caller that wants to keep the pending
    // text must select the root beforehand.
    const auto updating = kbo::ValueScope(FUpdating, true);
    TStringList categories, names;
    FVariables->GetCategoriesList(categories);
    VarTree->clear();
    auto* root = new QTreeWidgetItem(VarTree);
    root->setData(0, KindRole, int(nkRoot));
    root->setIcon(0, QIcon(kboResources().DesignButtonImages().Pixmap(CategoryImage)));
    // Variables before the first category (a dictionary without categories
    // has only those) stand directly under the root, as variables.
    FVariables->GetVariablesList(QString(), names);
    for (int i = 0; i < names.Count(); ++i) AddNode(root, names[i], nkVariable);
    for (int c = 0; c < categories.Count(); ++c) {
      QTreeWidgetItem* category = AddNode(root, categories[c], nkCategory);
      FVariables->GetVariablesList(categories[c], names);
      for (int i = 0; i < names.Count(); ++i) AddNode(category, names[i], nkVariable);
    }
    SetRootText();
    VarTree->expandAll();
    VarTree->scrollToTop();
    VarTree->setCurrentItem(nullptr);
    FMemoVariable.clear();
    ExprMemo->clear();
    ExprMemo->document()->setModified(false);
  }
  // The selection handler was silent during the rebuild, so the buttons are set here.
  UpdateButtons(nullptr);
}

QString TkboVarEditorForm::UniqueName(const QString& base) const {
  // Takes the lowest free number: with "New Variable1" and "New Variable3" present, the result is
  // "New Variable2".
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (FVariables->IndexOf(name) < 0) return name;
  }
}

// The change of selection runs VarTreeChange, which stores the memo's pending text. Commands call
// this before they read FVariables as a whole.
void TkboVarEditorForm::SelectRoot() { VarTree->setCurrentItem(Root()); }

void TkboVarEditorForm::NewCategoryBClick() {
  const QString name = UniqueName(QStringLiteral(" New Category"));
  const auto updating = kbo::ValueScope(FUpdating, true);
  // The dictionary gets the name with its leading space, the node gets it without.
  AddNode(Root(), name.mid(1), nkCategory);
  FVariables->Add()->SetName(name);
  SetRootText();
  VarTree->expandAll();
}

QTreeWidgetItem* TkboVarEditorForm::NewVarTarget() const {
  QTreeWidgetItem* selected = VarTree->currentItem();
  if (KindOf(selected) == nkCategory) return selected;
  if (KindOf(selected) == nkVariable) return selected->parent();
  for (int i = Root()->childCount() - 1; i >= 0; --i)
    if (KindOf(Root()->child(i)) == nkCategory) return Root()->child(i);
  // Without a category the children of the root can only be variables, and the new one joins them.
  return Root()->childCount() > 0 ? Root() : nullptr;
}

void TkboVarEditorForm::NewVarBClick() {
  QTreeWidgetItem* target = NewVarTarget();
  if (!target) return;
  const QString name = UniqueName(QStringLiteral("New Variable"));
  int at = target->childCount();
  if (target == Root()) {
    // Variables before any category: their block, and their nodes, come first.
    TStringList uncategorised;
    FVariables->GetVariablesList(QString(), uncategorised);
    // The uncategorised variables fill the indexes from 0, so their count is the place right
    // behind them. With a, b and then category Sales the new entry goes to index 2, which moves
    // Sales to 3; the node goes to child position 2 as well.
    TkboVariable* variable = FVariables->Insert(uncategorised.Count());
    variable->SetName(name);
    variable->SetValue(QString());
    at = uncategorised.Count();
  } else {
    FVariables->AddVariable(target->data(0, NameRole).toString(), name, QString());
  }
  // No node is made unless the entry is there, so the tree shows nothing that the dictionary
  // lacks.
  if (FVariables->IndexOf(name) < 0) return;
  const auto updating = kbo::ValueScope(FUpdating, true);
  // AddNode could only append, so the node is made loose and inserted at its position.
  target->insertChild(at, AddNode(nullptr, name, nkVariable));
  SetRootText();
  VarTree->expandAll();
}

void TkboVarEditorForm::EditBClick() {
  QTreeWidgetItem* node = VarTree->currentItem();
  // The edited label comes back through itemChanged to VarTreeEdited, which does the renaming.
  if (node && node != Root()) VarTree->editItem(node);
}

void TkboVarEditorForm::VarTreeEdited(QTreeWidgetItem* node) {
  if (FUpdating || KindOf(node) == nkRoot) return;
  // The label already holds the new text here; the old name survives only in NameRole and is what
  // finds the entry.
  const QString oldText = node->data(0, NameRole).toString();
  // Spaces around a name would make a variable a category header.
  const QString text = node->text(0).trimmed();
  const auto restore = [&] {
    const auto updating = kbo::ValueScope(FUpdating, true);
    node->setText(0, oldText);
  };
  // The prefix keeps the two kinds apart, so a variable may have the same visible name as a
  // category.
  const QString prefix = KindOf(node) == nkCategory ? QStringLiteral(" ") : QString();
  const int index = FVariables->IndexOf(prefix + oldText);
  // An inherited entry keeps its name, as its disabled EditB says.
  if (text == oldText || text.isEmpty() || index < 0 || FVariables->Items(index)->IsInherited)
    return restore();
  const int taken = FVariables->IndexOf(prefix + text);
  // A change of letter case alone finds the entry itself.
  if (taken >= 0 && taken != index) {
    restore();
    kboErrorMsg(kboResources().Get(QStringLiteral("vaDupName")));
    return;
  }
  FVariables->Items(index)->SetName(prefix + text);
  // The memo follows the renamed entry; under the old name WriteExpression would find nothing and
  // drop the pending text.
  if (FMemoVariable == prefix + oldText) FMemoVariable = prefix + text;
  const auto updating = kbo::ValueScope(FUpdating, true);
  node->setText(0, text);
  // NameRole changes together with the entry, or later lookups through this node would fail.
  node->setData(0, NameRole, text);
}

void TkboVarEditorForm::DeleteBClick() {
  QTreeWidgetItem* node = VarTree->currentItem();
  if (KindOf(node) == nkRoot) return;
  const QString name = node->data(0, NameRole).toString();
  // A pending expression of what goes goes with it.
  bool memoGoes = FMemoVariable == EntryName(node);
  // Deleting a category takes its child nodes along, so the memo may be showing one of those.
  for (int i = 0; i < node->childCount(); ++i)
    memoGoes = memoGoes || EntryName(node->child(i)) == FMemoVariable;
  if (memoGoes) FMemoVariable.clear();
  if (KindOf(node) == nkCategory)
    FVariables->DeleteCategory(name);
  else
    FVariables->DeleteVariable(name);
  // The entries go before the node, because deleting the current node moves the selection and runs
  // VarTreeChange, which reads the dictionary. The node's children are deleted with it.
  delete node;
  SetRootText();
}

void TkboVarEditorForm::WriteExpression() {
  // An unedited value is not written back, so it keeps its type instead of turning into text.
  if (FMemoVariable.isEmpty() || !ExprMemo->document()->isModified()) return;
  // Only an entry still there: a write would otherwise append a new one.
  if (FVariables->IndexOf(FMemoVariable) >= 0)
    FVariables->SetVariable(FMemoVariable, ExprMemo->toPlainText());
  // The mark is cleared even when the entry was gone, so the same text is not tried again.
  ExprMemo->document()->setModified(false);
}

void TkboVarEditorForm::VarTreeChange(QTreeWidgetItem* current) {
  if (FUpdating) return;
  // This must come first: FMemoVariable still names the entry whose text is in the memo, and the
  // lines below replace both.
  WriteExpression();
  UpdateButtons(current);
  FMemoVariable = KindOf(current) == nkVariable ? EntryName(current) : QString();
  const Variant value = FMemoVariable.isEmpty() ? Variant() : FVariables->GetVariable(FMemoVariable);
  ExprMemo->setPlainText(value.IsNull() || value.IsEmpty() ? QString() : value.AsString());
  // Only what the user types from here on counts as an edit.
  ExprMemo->document()->setModified(false);
}

void TkboVarEditorForm::UpdateButtons(QTreeWidgetItem* node) {
  // Both commands replace the whole working copy, inherited entries included, so they are off in
  // an inherited report.
  LoadB->setEnabled(!ReportInherited());
  EditListB->setEnabled(!ReportInherited());
  const int index = node ? FVariables->IndexOf(EntryName(node)) : -1;
  // For the root or no node, EditB and DeleteB keep their state; their handlers test for the root
  // themselves.
  if (KindOf(node) == nkRoot || index < 0) return;
  EditB->setEnabled(!FVariables->Items(index)->IsInherited);
  DeleteB->setEnabled(EditB->isEnabled());
}

bool TkboVarEditorForm::VarTreeKeyDown(int virtualKey) {
  // The keys do what their buttons do, and nothing while a button is off.
  const auto run = [this](QAction* button, void (TkboVarEditorForm::*command)()) {
    if (button->isEnabled()) kboGuarded([&] { (this->*command)(); });
    // The key counts as used even when the button is off, so the tree does nothing of its own with
    // it.
    return true;
  };
  switch (virtualKey) {
    case VK_RETURN:
    case VK_F2:
      return run(EditB, &TkboVarEditorForm::EditBClick);
    case VK_INSERT:
      // An empty tree has no place for a variable, as NewVarTarget returns null there, so Insert
      // starts with a category.
      return Root()->childCount() == 0 ? run(NewCategoryB, &TkboVarEditorForm::NewCategoryBClick)
                                       : run(NewVarB, &TkboVarEditorForm::NewVarBClick);
    case VK_DELETE:
      return run(DeleteB, &TkboVarEditorForm::DeleteBClick);
    default:
      return false;
  }
}

void TkboVarEditorForm::EditListBClick() {
  // The pending expression must be in FVariables before the lines are read back, since the values
  // are taken from there by name.
  SelectRoot();
  TkboStringsEditorForm editor(this);
  TStringList lines;
  kboVariablesToLines(*FVariables, lines);
  editor.SetLines(lines);
  if (kboShowDialog(editor) == mrOk) {
    editor.GetLines(lines);
    // The new dictionary is built apart, because FVariables is still needed as the source of the
    // old values.
    TkboVariables edited;
    kboVariablesFromLines(lines, *FVariables, edited);
    FVariables->Assign(&edited);
    FillTree();
  }
  SelectRoot();
}

void TkboVarEditorForm::LoadFile(const QString& fileName) {
  TkboVariables loaded;
  loaded.LoadFromXMLItem(
      kboReadUserDocument(fileName, "variables", QStringLiteral("vaNotDictionary"))->Root());
  // Reached only after the file was read in full, so an exception above leaves the working copy
  // untouched.
  FVariables->Assign(&loaded);
  FillTree();
}

void TkboVarEditorForm::LoadBClick() {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(kboResources().Get(QStringLiteral("2909")));
  dialog.SetDefaultExt(QStringLiteral("kbw"));
  if (dialog.Execute()) LoadFile(dialog.FileName());
}

void TkboVarEditorForm::SaveBClick() {
  // Stores the pending expression, so that the file holds it too. The file gets the working copy,
  // whether or not OK follows.
  SelectRoot();
  TSaveDialog dialog(nullptr);
  dialog.SetFilter(kboResources().Get(QStringLiteral("2910")));
  dialog.SetDefaultExt(QStringLiteral("kbw"));
  if (dialog.Execute()) FVariables->SaveToFile(dialog.FileName());
}

void TkboVarEditorForm::OkBClick() {
  // Without this the expression still being edited would be missing from the report.
  SelectRoot();
  if (FReport) FReport->Variables()->Assign(FVariables.get());
  done(mrOk);
}

void TkboVarEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for instance on restoring a minimised window;
  // a refill then would lose the selection and the pending text.
  if (event->spontaneous()) return;
  kboGuarded([&] {
    if (FReport) {
      kboRestoreDialogPlace(*this, *FReport);
      const auto ini = FReport->GetIniFile();
      const int memoHeight = ini->ReadInteger(Section, QStringLiteral("Split1Pos"), 76);
      const int panelWidth = ini->ReadInteger(Section, QStringLiteral("Split2Pos"), 400);
      // The stored height is the memo's alone, while the splitter pane also holds the label. With
      // 76 stored and a label of 20 the pane gets 96, and a splitter 500 high leaves 404 for the
      // upper pane.
      const int boxHeight = memoHeight + ExprPanel->sizeHint().height();
      // At least one pixel remains for the first pane when the stored size exceeds the window.
      Splitter1->setSizes({qMax(1, Splitter1->height() - boxHeight), boxHeight});
      Splitter2->setSizes({qMax(1, Splitter2->width() - panelWidth), panelWidth});
    }
    FillTree();
    VarTree->setFocus();
    FDataTree->SetLastPosition(LastPosition());
  });
}

void TkboVarEditorForm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) {
    // Kept in memory, so it works without a report, unlike the sizes below.
    LastPosition() = FDataTree->GetLastPosition();
    kboGuarded([&] {
      if (!FReport) return;
      kboSaveDialogPlace(*this, *FReport);
      const auto ini = FReport->GetIniFile();
      // Writes the memo's height without the label, as showEvent adds the label again.
      ini->WriteInteger(Section, QStringLiteral("Split1Pos"), ExprMemo->height());
      ini->WriteInteger(Section, QStringLiteral("Split2Pos"), Panel->width());
    });
  }
  QDialog::hideEvent(event);
}

bool kboOpenVarEditor(TkboCustomDesigner& designer, TObject*) {
  TkboVarEditorForm form(designer.Report(), kboDialogParent(&designer));
  return kboShowDialog(form) == mrOk;
}
