// A report object with a published property of every kind the editors know,
// and an editor of a class for one property of several such objects.
#pragma once

#include <gtest/gtest.h>

#include <QList>

#include "model/propedit/kboPropertyEditors.h"
#include "platform/graphics/kboFont.h"
#include "platform/ui/kboCursors.h"
#include "platform/ui/kboShortCuts.h"
#include "platform/values/kboVariant.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"

namespace pe {
// Declared out of alphabetical order, so that the sorted value list differs
// from the ordinal order.
KBO_ENUM(TPeKind, pkZeta, pkAlpha, pkMid)
KBO_ENUM(TPeLetter, a, b, c)
using TPeLetters = kbo::TSet<TPeLetter>;
}  // namespace pe

class TPeSubject : public TTestView {
  KBO_CLASS(TPeSubject, TTestView)
 public:
  using TTestView::TTestView;

  int Fragile() const { return FFragile; }
  // Refuses every write while FailWrites is set.
  void SetFragile(int value) {
    Writes << (Designer && Designer->InspectorLocked);
    if (FailWrites) throw Exception(QStringLiteral("write refused"));
    FFragile = value;
  }
  TkboView* Link() const { return FLink; }
  void SetLink(TkboView* value) { FLink = value; }
  TFont* Typeface() const { return FTypeface.get(); }
  void SetTypeface(TFont* value) { FTypeface->Assign(value); }

  int FCount = 0;
  int64_t FBig = 0;
  double FRatio = 0;
  QChar FLetter;
  QString FText;
  pe::TPeKind FKind = pe::pkZeta;
  bool FFlag = false;
  pe::TPeLetters FLetters;
  TColor FShade = clBlack;
  int FResult = 0;
  TShortCut FKeys = 0;
  TCursor FPointer = crDefault;
  TDateTime FStamp = 0, FDay = 0, FHour = 0;
  Variant FAny;
  int FFixed = 7;
  int FFragile = 0;
  bool FailWrites = false;
  // The designer whose inspector lock each write of Fragile records.
  TTestDesigner* Designer = nullptr;
  QList<bool> Writes;

 private:
  TkboView* FLink = nullptr;
  kbo::Owned<TFont> FTypeface = kbo::MakeOwned<TFont>();
};

// Records when the inspector's updates are switched off and on.
class RecordingDesigner : public TTestDesigner {
 public:
  using TTestDesigner::TTestDesigner;
  void DisableInspectorUpdate() override {
    Calls << QStringLiteral("Disable");
    TTestDesigner::DisableInspectorUpdate();
  }
  void EnableInspectorUpdate() override {
    Calls << QStringLiteral("Enable");
    TTestDesigner::EnableInspectorUpdate();
  }
};

// Objects of a report page, with editors made for their properties.
class PropertyEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
    band = kbo::Create<TTestBand>(page);
    band->SetName(QStringLiteral("Band1"));
  }
  void TearDown() override {
    kboSetInspectorFormatSettings(nullptr);
    TObject::Free(report);
  }
  TPeSubject* Subject(const QString& name) {
    auto* s = kbo::Create<TPeSubject>(band);
    s->SetName(name);
    return s;
  }
  // An editor of class E for the property of every object.
  template <class E>
  kbo::Owned<TkboPropertyEditor> Editor(const char* prop, QList<TObject*> objects,
                                        TkboCustomDesigner* designer = nullptr) {
    kbo::Owned<TkboPropertyEditor> e(TkboPropertyEditor::Create(E::StaticClassInfo(), designer));
    for (TObject* obj : objects) e->Add(obj, obj->ClassType().FindProperty(QLatin1String(prop)));
    return e;
  }

  TTestReport* report = nullptr;
  TkboPage* page = nullptr;
  TTestBand* band = nullptr;
};
