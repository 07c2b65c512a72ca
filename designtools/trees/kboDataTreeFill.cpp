// The data tree's four fills: data sets and fields, variables, and, built
// lazily from the script's contents, functions and classes.
#include <QCheckBox>
#include <QLabel>

#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboDataTreeNodes.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboVariables.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "script/contents/zq_icontents.h"
#include "script/core/zq_iinterpreter.h"
#include "script/xml/zq_xml.h"

using namespace kbo::datatree;

namespace {

// The type lookup may throw for a field the data set cannot resolve. Such a field, and one whose
// type has no case here, falls through to 54, so one bad field costs its own glyph and not the
// rest of the fill.
int FieldImage(TkboDataSet& dataSet, const QString& field) {
  try {
    switch (dataSet.GetFieldType(field)) {
      case fftNumeric:
        return 104;
      case fftString:
        return 102;
      case fftBoolean:
        return 107;
      case fftDateTime:
        return 106;
    }
  } catch (const Exception&) {
  }
  return 54;
}

QString ItemText(const TzqXMLItem& item, const char* attribute) {
  return QString::fromUtf8(item.Prop(attribute));
}

// The function categories and functions below Item; "hidden" ones are left
// out with everything below them.
void AddFunctions(QTreeWidgetItem* parent, const TzqXMLItem& item) {
  // Recurses through the contents: an item with children becomes a category node and its children
  // go below it, an item without children becomes a function node.
  for (int i = 0; i < item.Count(); ++i) {
    const TzqXMLItem& child = *item.Items(i);
    const QString text = ItemText(child, "text");
    if (child.Count() > 0) {
      // A category's text is a resource key, so the comparison below sees the resource's text and
      // not the key.
      const QString category = kboResources().Get(text);
      if (category.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0) continue;
      AddFunctions(AddNode(parent, category, nkCategory, 66), child);
      continue;
    }
    // Drops the leading keyword: in "function Copy(S: String)" the first space is at 8, so the
    // text from 9 on, "Copy(S: String)", remains. Without a space indexOf gives -1 and the whole
    // text is kept.
    const QString declaration = text.mid(text.indexOf(u' ') + 1);
    if (declaration.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0) continue;
    QTreeWidgetItem* node = AddNode(parent, declaration, nkFunction, 52);
    // The node shows the shortened declaration; ShowFunction needs the full one, keyword included,
    // and reads it from here.
    node->setData(0, TextRole, text);
    node->setData(0, DescRole, kboResources().Get(ItemText(child, "description")));
  }
}

}  // namespace

// The data sets whose nodes are collapsed now.
QSet<QString> TkboDataTreeForm::ExpandedLessDataSets() const {
  QSet<QString> names;
  // A data set node's text is its alias, so these names can be matched against the aliases when
  // FillDataTree builds the nodes anew.
  for (QTreeWidgetItem* node : AllNodes(*DataTree))
    if (KindOf(node) == nkDataSet && !node->isExpanded()) names << node->text(0);
  return names;
}

void TkboDataTreeForm::FillDataTree() {
  TStringList dataSets, fields;
  // One check box orders both lists; unchecked, they keep the order in which the report and the
  // data set hand them over.
  dataSets.SetSorted(SortCB->isChecked());
  fields.SetSorted(SortCB->isChecked());
  if (FReport) FReport->GetDatasetList(dataSets);
  // Must be taken before the tree is cleared, because afterwards there are no nodes left to ask.
  // The first fill has no earlier nodes and starts from the remembered names.
  const QSet<QString> collapsed = FFirstFill ? CollapsedDataSets() : ExpandedLessDataSets();

  DataTree->clear();
  // Also the case without a report, as the list then stays empty. The message takes the tree's
  // place until a later fill finds data sets.
  if (dataSets.Count() == 0) {
    NoDataL->setText(kboResources().Get(QStringLiteral("dtNoData")) + QStringLiteral("\n\n") +
                     kboResources().Get(QStringLiteral("dtNoData1")));
    DataTree->hide();
    NoDataPn->show();
    return;
  }
  NoDataPn->hide();
  DataTree->show();
  QTreeWidgetItem* root =
      AddNode(DataTree->invisibleRootItem(), kboResources().Get(QStringLiteral("dtData")), nkRoot, 53);
  for (int i = 0; i < dataSets.Count(); ++i) {
    auto* dataSet = kbo::As<TkboDataSet>(dataSets.GetObject(i));
    // An entry whose object is not a data set gets no node.
    if (!dataSet) continue;
    const QString alias = FReport->GetAlias(dataSet);
    // A data set that cannot list its fields still shows, without the
    // fields of the one before.
    fields.Clear();
    try {
      dataSet->GetFieldList(fields);
    } catch (const Exception&) {
    }
    QTreeWidgetItem* dataSetNode = AddNode(root, alias, nkDataSet, 72);
    dataSetNode->setData(0, AliasRole, alias);
    for (int j = 0; j < fields.Count(); ++j) {
      QTreeWidgetItem* field = AddNode(dataSetNode, fields[j], nkField, FieldImage(*dataSet, fields[j]));
      // Fields carry the alias as well, so the data set can be found from either kind of node
      // without going through the parent.
      field->setData(0, AliasRole, alias);
    }
    // Data sets that were not collapsed before open, which includes those new to the report.
    dataSetNode->setExpanded(!collapsed.contains(alias));
  }
  root->setExpanded(true);
  // Comes last because it judges nodes by their children: a data set without fields stays plain.
  BoldParents(*DataTree);
}

void TkboDataTreeForm::FillVariablesTree() {
  VariablesTree->clear();
  QTreeWidgetItem* root =
      AddNode(VariablesTree->invisibleRootItem(), kboResources().Get(QStringLiteral("dtVar")), nkRoot, 66);
  // Only the report's own variables depend on a report; the root and the system variables appear
  // without one.
  if (FReport) {
    TStringList categories, variables;
    FReport->Variables()->GetCategoriesList(categories);
    auto addVariables = [&](QTreeWidgetItem* parent, const QString& category) {
      FReport->Variables()->GetVariablesList(category, variables);
      for (int j = 0; j < variables.Count(); ++j) AddNode(parent, variables[j], nkVariable, 80);
    };
    for (int i = 0; i < categories.Count(); ++i)
      addVariables(AddNode(root, categories[i], nkCategory, 66), categories[i]);
    // With no categories the variables asked for under the empty category name hang directly below
    // the root.
    if (categories.Count() == 0) addVariables(root, QString());
  }
  QTreeWidgetItem* system = AddNode(root, kboResources().Get(QStringLiteral("dtSysVar")), nkCategory, 66);
  for (const char* name :
       {"Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#", "CopyName#"})
    AddNode(system, QString::fromLatin1(name), nkVariable, 80);
  VariablesTree->expandAll();
  BoldParents(*VariablesTree);
  VariablesTree->scrollToTop();
}

// The script's contents, once per window, when functions or classes first show.
void TkboDataTreeForm::BuildContents() {
  // The flag is set only once there is a script to read, so a call that comes too early can be
  // repeated later. It is set before the work, so a failure below is not tried again.
  if (FContentsBuilt || !FReport || !FReport->Script()) return;
  FContentsBuilt = true;
  FReport->Script()->AddRTTI();
  zqGenerateXMLContents(FReport->Script(), FContents->Root(), false);
}

void TkboDataTreeForm::FillFunctionsTree() {
  TzqXMLItem* functions = FContents->Root()->FindItem("Functions");
  // Nothing clears the tree here, so a second call would add a second root beside the first.
  AddFunctions(
      AddNode(FunctionsTree->invisibleRootItem(), kboResources().Get(QStringLiteral("dtFunc")), nkRoot, 66),
      *functions);
  FunctionsTree->expandAll();
  BoldParents(*FunctionsTree);
  FunctionsTree->scrollToTop();
}

void TkboDataTreeForm::FillClassesTree() {
  const TzqXMLItem* classes = FContents->Root()->FindItem("Classes");
  QTreeWidgetItem* root = AddNode(ClassesTree->invisibleRootItem(), kboGet(2106), nkRoot, 66);
  for (int i = 0; i < classes->Count(); ++i) {
    TzqXMLItem* item = classes->Items(i);
    QTreeWidgetItem* node = AddNode(root, ItemText(*item, "text"), nkClass, 78);
    // A plain address into FContents, owned by that document: it must stay alive and unchanged
    // while a node still holds the address.
    node->setData(0, ItemRole, QVariant::fromValue(quintptr(item)));
    // The placeholder gives the class a child and so something to open; ExpandClass replaces it.
    // Image -1 means no icon.
    AddNode(node, QStringLiteral("more..."), nkMember, -1);
  }
  root->setExpanded(true);
  // Top level only, since the placeholder makes every class a parent and all of them would turn
  // bold.
  BoldParents(*ClassesTree, true);
}

// The members replace the placeholder once, the first time a class opens.
void TkboDataTreeForm::ExpandClass(QTreeWidgetItem* node) {
  // A valid ItemRole marks a class not yet filled. Clearing it below makes later calls return
  // here.
  if (KindOf(node) != nkClass || !node->data(0, ItemRole).isValid()) return;
  const auto* item = reinterpret_cast<const TzqXMLItem*>(node->data(0, ItemRole).value<quintptr>());
  node->setData(0, ItemRole, QVariant());
  // takeChildren detaches the nodes and hands over their ownership, so they have to be deleted
  // here.
  qDeleteAll(node->takeChildren());
  for (int i = 0; i < item->Count(); ++i) {
    const QString text = ItemText(*item->Items(i), "text");
    // The leading word picks the glyph: "property Name" gets 73, "event OnClick" 79, and anything
    // else, such as "procedure Clear", 74.
    const int image = text.startsWith(QLatin1String("property")) ? 73
                      : text.startsWith(QLatin1String("event"))  ? 79
                                                                 : 74;
    AddNode(node, text, nkMember, image);
  }
}

void TkboDataTreeForm::ShowFunction() {
  const QTreeWidgetItem* node = FunctionsTree->currentItem();
  // KindOf yields 0 for a null node, so with no current item, as with a category, both labels are
  // emptied and the node is not read.
  const bool function = KindOf(node) == nkFunction;
  FunctionNameL->setText(function ? node->data(0, TextRole).toString() : QString());
  FunctionDescL->setText(function ? node->data(0, DescRole).toString() : QString());
}
