// The "New Item" dialog on a real designer: what OK and Cancel run, the
// wizard images, the templates, and the save question before the report
// is replaced.
#include <QDir>
#include <QFile>

#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboFileCommands.h"
#include "editors/newitem/kboNewItemForm.h"
#include "editors/wizard/kboStdWizard.h"
#include "model/bases/kboRegistries.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/editors/wizard_fixture.h"

namespace {

// A wizard with its own bitmap that counts its runs and makes nothing.
class RefusingWizard : public TkboCustomWizard {
  KBO_CLASS(RefusingWizard, TkboCustomWizard)
 public:
  using TkboCustomWizard::TkboCustomWizard;
  QString GetDescription() const override { return QStringLiteral("Refusing"); }
  bool Execute() override {
    ++Runs;
    return false;
  }
  static inline int Runs = 0;
};

}  // namespace

KBO_CLASS_INFO(RefusingWizard, c) {}

namespace {

class NewItem : public WizardDesigner {
 protected:
  NewItem() {
    RefusingWizard::Runs = 0;
    kboWizards().RegisterWithBitmaps(RefusingWizard::StaticClassInfo(), &Bitmap, false, nullptr);
    // An unnamed report reads its parent from the current folder.
    UseTemplates(Templates.path());
  }
  ~NewItem() override { kboWizards().Unregister(RefusingWizard::StaticClassInfo()); }

  void UseTemplates(const QString& folder) {
    QFile::copy(QStringLiteral(KBO_TEST_DATA "/design/footer.kbt"), folder + "/footer.kbt");
    Form->Commands().File().SetTemplateFolder(folder);
  }

  // Runs the dialog with Choose acting in it before it closes with Result.
  bool Open(int result, std::function<void(TkboNewItemForm&)> choose) {
    Dialogs.OnShowModal = [=](QDialog& d) {
      choose(static_cast<TkboNewItemForm&>(d));
      return result;
    };
    return kboOpenNewItemForm(*Form, nullptr);
  }
  static void Pick(QListWidget* list, const QString& caption) {
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    list->setCurrentItem(found[0]);
  }
  static void PickTemplate(TkboNewItemForm& d) {
    d.Pages->setCurrentWidget(d.TemplateTab);
    Pick(d.TemplateLV, QStringLiteral("footer.kbt"));
  }

  TBitmap Bitmap{32, 32};
  QTemporaryDir Templates{QDir::currentPath() + QStringLiteral("/templates-XXXXXX")};
};

TEST_F(NewItem, ListsTheWizardsAndTemplates) {
  TkboNewItemForm dialog(*Form);
  dialog.FormShow();
  ASSERT_GE(dialog.ItemsLV->count(), 5);
  EXPECT_EQ(dialog.ItemsLV->item(0)->text(), QStringLiteral("Standard Report Wizard"));
  EXPECT_EQ(dialog.ItemsLV->item(3)->text(), QStringLiteral("Dot-Matrix Report"));
  ASSERT_EQ(dialog.TemplateLV->count(), 1);
  EXPECT_EQ(dialog.TemplateLV->item(0)->text(), QStringLiteral("footer.kbt"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Item"));
}

// OK without a choice and Cancel with one run nothing.
TEST_F(NewItem, NothingWithoutAChoiceOrOnCancel) {
  EXPECT_FALSE(Open(mrOk, [](TkboNewItemForm&) {}));
  EXPECT_FALSE(Open(mrOk, [](TkboNewItemForm& d) { d.Pages->setCurrentWidget(d.TemplateTab); }));
  EXPECT_FALSE(Open(mrCancel, [](TkboNewItemForm& d) { Pick(d.ItemsLV, QStringLiteral("Refusing")); }));
  EXPECT_FALSE(Open(mrCancel, PickTemplate));
  EXPECT_EQ(RefusingWizard::Runs, 0);
  EXPECT_TRUE(Untouched());
  EXPECT_FALSE(Form->Modified());
}

// A wizard that makes nothing leaves the report unmodified; one that makes
// a report marks it modified.
TEST_F(NewItem, RunsTheChosenWizard) {
  EXPECT_FALSE(Open(mrOk, [](TkboNewItemForm& d) { Pick(d.ItemsLV, QStringLiteral("Refusing")); }));
  EXPECT_EQ(RefusingWizard::Runs, 1);
  EXPECT_FALSE(Form->Modified());
  EXPECT_TRUE(Open(mrOk, [](TkboNewItemForm& d) { Pick(d.ItemsLV, QStringLiteral("Standard Report")); }));
  EXPECT_FALSE(Untouched());
  EXPECT_TRUE(Form->Modified());
}

// A wizard's bitmap joins the wizard images once, however often the
// dialog opens.
TEST_F(NewItem, AddsEachWizardImageOnce) {
  const int before = kboResources().WizardButtonImages().Count();
  for (int i = 0; i < 2; ++i) {
    TkboNewItemForm dialog(*Form);
    dialog.FormShow();
  }
  EXPECT_EQ(kboResources().WizardButtonImages().Count(), before + 1);
  EXPECT_EQ(kboWizards().Items(kboWizards().Count() - 1)->ImageIndex, before);
}

// A template replaces the report and leaves it without a file name; with
// "Inherit" it becomes the parent of an empty report.
TEST_F(NewItem, LoadsOrInheritsATemplate) {
  Report->SetFileName(Dir.filePath(QStringLiteral("old.kbt")));
  EXPECT_TRUE(Open(mrOk, PickTemplate));
  EXPECT_FALSE(Untouched());
  EXPECT_NE(Report->FindObject(QStringLiteral("PageFooter1")), nullptr);
  EXPECT_TRUE(Report->FileName().isEmpty());
  EXPECT_TRUE(Report->ParentReport().isEmpty());
  EXPECT_TRUE(Open(mrOk, [](TkboNewItemForm& d) {
    PickTemplate(d);
    d.InheritCB->setChecked(true);
  }));
  EXPECT_EQ(QDir::current().absoluteFilePath(Report->ParentReport()),
            QDir(Form->Commands().File().TemplateFolder()).absoluteFilePath(QStringLiteral("footer.kbt")));
  EXPECT_NE(Report->FindObject(QStringLiteral("PageFooter1")), nullptr);
  EXPECT_TRUE(Report->FileName().isEmpty());
}

// A parent outside the folder the report reads it from is refused with a
// message; a plain new report stays, and the next load works.
TEST_F(NewItem, RefusedParentLeavesNoTrace) {
  UseTemplates(Dir.path());
  EXPECT_TRUE(Open(mrOk, [](TkboNewItemForm& d) {
    PickTemplate(d);
    d.InheritCB->setChecked(true);
  }));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("footer.kbt")));
  EXPECT_TRUE(Report->ParentReport().isEmpty());
  EXPECT_EQ(Report->FindObject(QStringLiteral("PageFooter1")), nullptr);
  EXPECT_NE(Report->FindObject(QStringLiteral("Page1")), nullptr);
  EXPECT_TRUE(Open(mrOk, PickTemplate));
  EXPECT_NE(Report->FindObject(QStringLiteral("PageFooter1")), nullptr);
}

// The report's own template loader takes the template when it has one.
TEST_F(NewItem, HandsTheTemplateToTheReportsLoader) {
  QString loaded;
  Report->OnLoadTemplate = [&](TkboReport*, const QString& name) { loaded = name; };
  EXPECT_TRUE(Open(mrOk, PickTemplate));
  EXPECT_TRUE(loaded.endsWith(QStringLiteral("/footer.kbt")));
  EXPECT_FALSE(Untouched());
}

// A modified report is kept when the user cancels the save question.
TEST_F(NewItem, AsksBeforeReplacingAModifiedReport) {
  Form->SetModified(true);
  Dialogs.Answers = {IDCANCEL};
  EXPECT_FALSE(Open(mrOk, PickTemplate));
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Untouched());
  EXPECT_TRUE(Form->Modified());
  Dialogs.Answers = {IDCANCEL};
  EXPECT_FALSE(Open(mrOk, [](TkboNewItemForm& d) { Pick(d.ItemsLV, QStringLiteral("Standard Report")); }));
  EXPECT_TRUE(Untouched());
}

}  // namespace
