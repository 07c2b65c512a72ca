// Prepared reports compared structurally: the same pages, and on each the
// same objects in the same order, at the same places to 0.01 px, with the
// same texts. The corpus of tests/data/engine holds the expected ones.
#pragma once

#include <QPoint>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"

// KBO_TEST_DATA has to be a string literal, as it is joined to "/engine/" at compile time. Nothing
// checks here that the file exists.
inline QString CorpusFile(const QString& fileName) {
  return QStringLiteral(KBO_TEST_DATA "/engine/") + fileName;
}

// One printed object as plain values, so that a comparison needs no live page. Left and Top are
// absolute, not relative to a parent.
struct TPrinted {
  QString Class, Name, Text;
  double Left, Top, Width, Height;
};

struct TPreparedPage {
  QPoint Size;
  std::vector<TPrinted> Objects;
};

inline std::vector<TPreparedPage> Prepared(TkboCustomPreviewPages* pages) {
  std::vector<TPreparedPage> all;
  for (int i = 0; i < pages->Count(); ++i) {
    TPreparedPage page{pages->GetPageSize(i), {}};
    const TkboPageHandle built = pages->GetPage(i);
    // A null handle still gives an entry, with its size and no objects, so that later pages keep
    // their numbers.
    if (built)
      for (TkboComponent* obj : built->AllObjects()) {
        auto* memo = kbo::As<TkboCustomMemoView>(obj);
        auto* barcode = kbo::As<TkboBarCodeView>(obj);
        // Only memos and barcodes give a text; objects of other classes are compared by class,
        // name and place.
        const QString text = memo ? memo->GetText() : barcode ? barcode->Text() : QString();
        page.Objects.push_back({obj->ClassName(), obj->Name(), text, obj->AbsLeft(), obj->AbsTop(),
                                obj->Width(), obj->Height()});
      }
    all.push_back(std::move(page));
  }
  return all;
}

inline std::string Describe(const TPrinted& o) {
  // The text is filled in last, so that a "%1" inside it is not taken for a place of a later
  // argument.
  return QStringLiteral("%1 %2 (%3, %4, %5 x %6) \"%7\"")
      .arg(o.Class, o.Name)
      .arg(o.Left)
      .arg(o.Top)
      .arg(o.Width)
      .arg(o.Height)
      .arg(o.Text)
      .toStdString();
}

// The first difference between two prepared reports; empty when alike.
inline std::string FirstDifference(const std::vector<TPreparedPage>& actual,
                                   const std::vector<TPreparedPage>& expected) {
  // Equal counts let the loop below index both reports with one number.
  if (actual.size() != expected.size())
    return "pages: " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
  for (size_t p = 0; p < actual.size(); ++p) {
    const std::string where = "page " + std::to_string(p + 1) + ": ";
    if (actual[p].Size != expected[p].Size) return where + "another size";
    const auto& a = actual[p].Objects;
    const auto& e = expected[p].Objects;
    // The common objects come before the counts: with 3 objects against 4, a changed second one is
    // reported as object 2, and the count only when the first three agree.
    for (size_t i = 0; i < std::min(a.size(), e.size()); ++i) {
      // The bound is strict: 10.004 matches 10, 10.02 does not, and a NaN matches nothing.
      const bool placed = std::abs(a[i].Left - e[i].Left) < 0.01 && std::abs(a[i].Top - e[i].Top) < 0.01 &&
                          std::abs(a[i].Width - e[i].Width) < 0.01 &&
                          std::abs(a[i].Height - e[i].Height) < 0.01;
      if (a[i].Class != e[i].Class || a[i].Name != e[i].Name || a[i].Text != e[i].Text || !placed)
        return where + "object " + std::to_string(i + 1) + " is " + Describe(a[i]) + ", expected " +
               Describe(e[i]);
    }
    if (a.size() != e.size())
      return where + std::to_string(a.size()) + " objects instead of " + std::to_string(e.size());
  }
  return {};
}
