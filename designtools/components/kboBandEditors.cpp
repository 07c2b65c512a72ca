/*
 * Offers check items for the selected band and applies the chosen one to it. GetMenuItems filters
 * the shared table by band number and orientation, then adds what the virtual OwnItems returns.
 * Execute gets back only the tag and looks it up in the same tables, so tags must be unique among
 * the items one editor offers. The column header and page footer editors leave the shared items
 * out and work from their own table alone.
 */
#include "designtools/components/kboBandEditors.h"

#include <algorithm>
#include <initializer_list>

#include "designer/seams/kboDialogOpeners.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboBand.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBandEditor, c) {}
KBO_CLASS_INFO(TkboDataBandEditor, c) {}
KBO_CLASS_INFO(TkboHeaderEditor, c) {}
KBO_CLASS_INFO(TkboPageHeaderEditor, c) {}
KBO_CLASS_INFO(TkboGroupHeaderEditor, c) {}
KBO_CLASS_INFO(TkboColumnHeaderEditor, c) {}
KBO_CLASS_INFO(TkboColumnFooterEditor, c) {}
KBO_CLASS_INFO(TkboOverlayEditor, c) {}
KBO_CLASS_INFO(TkboPageFooterEditor, c) {}

namespace {

// Starts at 10 to stay clear of the classes' own tags, which count from 0. An own tag of 10 or
// more would be taken for a band item in Execute.
enum BandTag { btStretch = 10, btSplit, btKeepChild, btPrintChild, btStartPage };

constexpr TkboCheckItem BandItems[] = {
    {btStretch, "mvStretch", "Stretched"},        {btSplit, "bvSplit", "AllowSplit"},
    {btKeepChild, "bvKeepChild", "KeepChild"},    {btPrintChild, "bvPrintChild", "PrintChildIfInvisible"},
    {btStartPage, "bvStartPage", "StartNewPage"},
};

bool IsOneOf(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Whether a band of the number offers the item: page and column headers
// and footers neither split nor start pages, and a vertical band neither
// stretches, splits nor keeps its child.
bool Offered(int tag, int number, bool vertical) {
  // A band numbered 3 that is not vertical gets stretch, keep child and print child, but neither
  // split nor start page. A vertical band numbered 4 gets print child and start page.
  switch (tag) {
    case btStretch:
      return !vertical;
    case btSplit:
      return !vertical && !IsOneOf(number, {2, 3, 15, 16});
    case btKeepChild:
      return !vertical && !IsOneOf(number, {2, 15});
    case btPrintChild:
      return true;
    // Stands for btStartPage; a new tag needs a case of its own or it follows this rule.
    // Orientation plays no part here.
    default:
      return !IsOneOf(number, {2, 3, 5, 13, 15, 16});
  }
}

constexpr TkboCheckItem DataBandItems[] = {
    {0, "bvPrintIfEmpty", "PrintIfDetailEmpty"}, {1, "bvFooterAfterEach", "FooterAfterEach"},
    {2, "bvKeepDetail", "KeepTogether"},         {3, "bvKeepFooter", "KeepFooter"},
    {4, "bvKeepHeader", "KeepHeader"},
};
constexpr TkboCheckItem HeaderItems[] = {{0, "bvReprint", "ReprintOnNewPage"}};
constexpr TkboCheckItem PageHeaderItems[] = {{0, "bvOnFirst", "PrintOnFirstPage"}};
constexpr TkboCheckItem PageFooterItems[] = {{0, "bvOnFirst", "PrintOnFirstPage"},
                                             {1, "bvOnLast", "PrintOnLastPage"}};
constexpr int gtResetPageNo = 3;
constexpr TkboCheckItem GroupHeaderItems[] = {
    {0, "bvKeepGroup", "KeepTogether"},
    {1, "bvReprint", "ReprintOnNewPage"},
    {2, "bvDrillDown", "DrillDown"},
    {gtResetPageNo, "bvResetPageNo", "ResetPageNumbers"},
};
constexpr TkboCheckItem ColumnHeaderItems[] = {{btStretch, "mvStretch", "Stretched"}};

bool OpenOn(TkboDesignerDialog dialog, const TkboComponentEditor& editor) {
  // Without a designer this is false and no dialog is opened; the test has to precede the
  // dereference.
  return editor.Designer() && kboOpenDialog(dialog, *editor.Designer(), editor.Component());
}

}  // namespace

void TkboBandEditor::GetMenuItems() {
  auto* band = kbo::As<TkboBand>(Component());
  if (!band || !kboSingleSelection(*this)) return;
  // Passed on one at a time, as a span of length 1, so that the refused entries can be left out
  // while the table's order is kept.
  for (const TkboCheckItem& item : BandItems)
    if (Offered(item.Tag, band->GetBandNumber(), band->Vertical())) kboAddCheckItems(*this, {&item, 1});
  kboAddCheckItems(*this, OwnItems());
}

bool TkboBandEditor::Execute(int tag, bool checked) {
  TkboComponent* band = kboFirstModifiable(*this);
  if (!band) return false;
  // The own items are tried only when the shared table does not know the tag.
  if (!kboApplyCheckItem(band, BandItems, tag, checked)) kboApplyCheckItem(band, OwnItems(), tag, checked);
  return true;
}

bool TkboDataBandEditor::Edit() { return OpenOn(TkboDesignerDialog::ddDataBand, *this); }

std::span<const TkboCheckItem> TkboDataBandEditor::OwnItems() const {
  auto* band = kbo::As<TkboBand>(Component());
  // Depends on the table's order: the two items a vertical band keeps must stay in front. Execute
  // reads this list too, so tags 2 to 4 are not found for a vertical band.
  return std::span(DataBandItems).first(band && band->Vertical() ? 2 : 5);
}

std::span<const TkboCheckItem> TkboHeaderEditor::OwnItems() const { return HeaderItems; }

std::span<const TkboCheckItem> TkboPageHeaderEditor::OwnItems() const { return PageHeaderItems; }

bool TkboGroupHeaderEditor::Edit() { return OpenOn(TkboDesignerDialog::ddGroup, *this); }

bool TkboGroupHeaderEditor::Execute(int tag, bool checked) {
  if (!TkboBandEditor::Execute(tag, checked)) return false;
  // Runs after the base has applied the item, and the base returned false if there was no band to
  // modify, so the lookup here repeats one that succeeded.
  if (tag == gtResetPageNo && checked) kboSetBoolProperty(kboFirstModifiable(*this), "StartNewPage", true);
  return true;
}

std::span<const TkboCheckItem> TkboGroupHeaderEditor::OwnItems() const { return GroupHeaderItems; }

void TkboColumnHeaderEditor::GetMenuItems() {
  if (kboSingleSelection(*this)) kboAddCheckItems(*this, ColumnHeaderItems);
}

bool TkboColumnHeaderEditor::Execute(int tag, bool checked) {
  TkboComponent* band = kboFirstModifiable(*this);
  // Passes on whether the item was applied, where the band and page footer editors return true for
  // any tag once they have a band.
  return band && kboApplyCheckItem(band, ColumnHeaderItems, tag, checked);
}

void TkboPageFooterEditor::GetMenuItems() {
  if (kboSingleSelection(*this)) kboAddCheckItems(*this, PageFooterItems);
}

bool TkboPageFooterEditor::Execute(int tag, bool checked) {
  TkboComponent* band = kboFirstModifiable(*this);
  if (!band) return false;
  kboApplyCheckItem(band, PageFooterItems, tag, checked);
  return true;
}
