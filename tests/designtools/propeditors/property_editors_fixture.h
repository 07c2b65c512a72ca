// The designer window on a report page with a data band holding two memos,
// a picture and a line, with its object inspector; the editors' texts in a
// pinned locale (a point for decimals) and no dialog that blocks.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/propedit/kboPropertyList.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"

class InspectorEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Previous = kboSetInspectorFormatSettings(&Settings);
    Report = kbo::Create<TkboReport>(nullptr);
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->resize(900, 700);
    Form->show();
    Page = static_cast<TkboReportPage*>(Form->Page());
    Band = kbo::Create<TkboMasterData>(Page);
    Band->SetName(QStringLiteral("MasterData1"));
    Band->SetBounds(0, 20, 700, 100);
    Memo = Make<TkboMemoView>(QStringLiteral("Memo1"));
    Memo2 = Make<TkboMemoView>(QStringLiteral("Memo2"));
    Picture = Make<TkboPictureView>(QStringLiteral("Picture1"));
    Line = Make<TkboLineView>(QStringLiteral("Line1"));
    Form->UpdateObjects();
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    kboSetInspectorFormatSettings(Previous);
    // The editors library's openers are not installed in these tests.
    kboClearDialogOpeners();
  }

  template <class T>
  T* Make(const QString& name) {
    T* obj = kbo::Create<T>(Band);
    obj->SetName(name);
    obj->SetBounds(10, 10, 96, 20);
    return obj;
  }

  // The editor the inspector gives the property of the objects.
  kbo::Owned<TkboPropertyEditor> EditorOf(const QList<TObject*>& objects, const QString& prop) const {
    const kbo::PropInfo* info = objects.first()->ClassType().FindProperty(prop);
    EXPECT_TRUE(info) << prop.toStdString();
    if (!info) return {};
    const kbo::ClassInfo* cls = kboPropertyEditorClass(objects.first()->ClassType(), *info);
    EXPECT_TRUE(cls) << prop.toStdString();
    if (!cls) return {};
    kbo::Owned<TkboPropertyEditor> editor(TkboPropertyEditor::Create(*cls, Form));
    for (TObject* obj : objects) editor->Add(obj, obj->ClassType().FindProperty(prop));
    return editor;
  }
  kbo::Owned<TkboPropertyEditor> EditorOf(TObject* obj, const QString& prop) const {
    return EditorOf(QList<TObject*>{obj}, prop);
  }

  TkboObjectInspector& Inspector() const { return *static_cast<TkboObjectInspector*>(Form->Inspector()); }
  // Selects the objects in the designer and shows their rows.
  void Inspect(const QList<TObject*>& objects) {
    Form->SelectedObjects().clear();
    for (TObject* obj : objects)
      if (auto* component = kbo::As<TkboComponent>(obj)) Form->SelectedObjects() << component;
    Inspector().Inspect(objects);
  }
  // The unit of the designer, kept when the page is shown again.
  void SetUnits(TkboDesignerUnits units) {
    Form->Core().SetReportPageUnits(units);
    Form->Core().SetUnits(units);
  }
  // The row of that name; -1 when not shown.
  int RowOf(const QString& name) const {
    for (int i = 0; i < Inspector().Count(); ++i)
      if (Inspector().Row(i)->Item->Editor()->GetName() == name) return i;
    return -1;
  }

  TFormatSettings Settings;
  const TFormatSettings* Previous = nullptr;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
  TkboReportPage* Page = nullptr;
  TkboMasterData* Band = nullptr;
  TkboMemoView* Memo = nullptr;
  TkboMemoView* Memo2 = nullptr;
  TkboPictureView* Picture = nullptr;
  TkboLineView* Line = nullptr;
};
