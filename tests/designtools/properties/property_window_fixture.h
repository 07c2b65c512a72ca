// The object inspector of the test designer over a band with two memos, a
// line and a picture, shown as a floating window offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "designtools/properties/kboPropertyEdit.h"
#include "designtools/properties/kboPropertyGrid.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/propedit/kboPropertyList.h"
#include "model/report/kboDataBand.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/test_designer.h"

class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Band = kbo::Create<TkboMasterData>(Designer.ReportPage());
    Band->SetName(QStringLiteral("MasterData1"));
    Memo = Make<TkboMemoView>(QStringLiteral("Memo1"));
    Memo2 = Make<TkboMemoView>(QStringLiteral("Memo2"));
    Line = Make<TkboLineView>(QStringLiteral("Line1"));
    Picture = Make<TkboPictureView>(QStringLiteral("Picture1"));
    Designer.UpdateObjects();
    Inspector = TkboObjectInspector::Create(&Designer);
    Inspector->setFloating(true);
    Inspector->resize(320, 640);
    Inspector->show();
    Inspector->SetObjects(QList<TObject*>(Designer.Objects().begin(), Designer.Objects().end()));
  }

  // Before the designer frees its report.
  void TearDown() override { delete Inspector; }

  template <class T>
  T* Make(const QString& name) {
    T* obj = kbo::Create<T>(Band);
    obj->SetName(name);
    obj->SetWidth(100);
    return obj;
  }

  void Select(const QList<TObject*>& objects) { Inspector->SetSelectedObjects(objects); }
  TkboInspectorEdit* Edit() const { return Inspector->Edit(); }
  TkboInspectorGrid* Grid() const { return Inspector->Grid(); }

  QStringList Names() const {
    QStringList names;
    for (const TkboInspectorRow& row : Inspector->Rows()) names << row.Item->Editor()->GetName();
    return names;
  }
  int RowOf(const QString& name) const { return int(Names().indexOf(name)); }
  QString Current() const {
    const TkboInspectorRow* row = Inspector->Row(Inspector->ItemIndex());
    return row ? row->Item->Editor()->GetName() : QString();
  }
  // Makes the named row current and types Text over its value.
  void Type(const QString& row, const QString& text) {
    Inspector->SetItemIndex(RowOf(row));
    Edit()->selectAll();
    synthetic_input::KeyClicks(Edit(), text);
  }
  void Key(int key) { synthetic_input::KeyClick(Edit(), key); }
  // A point inside row Index of the grid, X pixels from its left.
  QPointF At(int index, int x) const { return QPointF(x, index * Inspector->RowHeight() + 3); }

  TestDesigner Designer;
  TkboMasterData* Band = nullptr;
  TkboMemoView* Memo = nullptr;
  TkboMemoView* Memo2 = nullptr;
  TkboLineView* Line = nullptr;
  TkboPictureView* Picture = nullptr;
  TkboObjectInspector* Inspector = nullptr;
};
