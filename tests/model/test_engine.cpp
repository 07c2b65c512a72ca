/*
 * Runs a report onto numbered pages and notes where each object lands. Run shows the dialogs and
 * hands each chosen page to RunPage, which steps through the master bands' records; PutBand fills
 * and measures a band, then places it whole or passes it to SplitBand. FPage is set just while a
 * page runs, and it switches FreeSpace, ShowBand and NewPage from plain recording to real output.
 * CurY is where the next band starts, so placing a band must also advance it.
 */
#include "tests/model/test_engine.h"
#include "platform/graphics/kboUnits.h"

#include <algorithm>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "tests/model/split_driver.h"

namespace {}  // namespace

double TTestEngine::FreeSpace() { return FPage ? PageHeight() - CurY() : FreeSpaceResult; }

void TTestEngine::ShowBand(TkboBand* band) {
  Calls << QStringLiteral("ShowBand");
  ShownBands.push_back(band);
  if (FPage) PutBand(band);
}

void TTestEngine::NewPage() {
  Calls << QStringLiteral("NewPage");
  if (FPage) BeginPage(false);
}

bool TTestEngine::Run(bool runDialogs, bool clearLastReport, TkboPage* page) {
  Calls << QStringLiteral("Run(%1,%2,%3)").arg(runDialogs).arg(clearLastReport).arg(page != nullptr);
  SetRunning(true);
  // Clears the running state on every way out, including the early returns and the exception from
  // BeginPage.
  const kbo::ScopeGuard running([this] { SetRunning(false); });
  if (OnRun) return OnRun(*this);
  // Reset after the OnRun branch, so a replaced run keeps the earlier Output. Calls and ShownBands
  // are not cleared and grow from run to run.
  Output.clear();
  PagesMade = 0;
  if (runDialogs && !RunDialogs()) return false;
  for (TkboComponent* c : Report()->Objects()) {
    auto* reportPage = kbo::As<TkboReportPage>(c);
    // An embedded page runs only inside its subreport.
    if (!reportPage || !reportPage->Visible() || reportPage->IsSubReport()) continue;
    if (!page || page == reportPage) RunPage(reportPage);
  }
  return PagesMade > 0;
}

bool TTestEngine::RunDialogs() {
  for (TkboComponent* c : Report()->Objects()) {
    auto* dialog = kbo::As<TkboDialogPage>(c);
    if (!dialog || !dialog->Visible() || dialog->Form()->ControlCount() == 0) continue;
    if (dialog->ShowModal() == mrCancel) return false;
  }
  return true;
}

void TTestEngine::RunPage(TkboReportPage* page) {
  FPage = page;
  const kbo::ScopeGuard done([this] { FPage = nullptr; });
  page->AlignChildren();
  // The list belongs to the page and outlives the run; without clearing it a second run would
  // print each band twice.
  page->MasterBands().clear();
  for (TkboComponent* c : page->Objects()) {
    auto* master = kbo::As<TkboMasterData>(c);
    // A band without a dataset still counts when it has rows; its records then come from
    // VirtualDataSet below.
    if (master && !master->Vertical() && (master->DataSet() || master->RowCount() > 0))
      page->MasterBands().append(master);
  }
  // Must precede BeginPage, whose title and header already ask FreeSpace, which is computed from
  // this height.
  SetPageHeight((page->PaperHeight() - page->TopMargin - page->BottomMargin) * kb01cm);
  BeginPage(true);
  for (TkboBand* band : page->MasterBands()) {
    // The cast relies on the list holding nothing but the master bands added above.
    auto* master = static_cast<TkboDataBand*>(band);
    TkboDataSet* records = master->DataSet() ? master->DataSet() : master->VirtualDataSet();
    records->First();
    while (!records->Eof()) {
      ShowBand(master);
      records->Next();
    }
  }
}

void TTestEngine::BeginPage(bool first) {
  // Tested before counting: with MaxPages 50, the 51st page throws and PagesMade stays 50.
  if (PagesMade >= MaxPages)
    throw Exception(QStringLiteral("the report needs more than %1 pages").arg(MaxPages));
  ++PagesMade;
  SetCurY(0);
  if (PreviewPages()) PreviewPages()->AddPage(FPage);
  TkboBand* title = first ? FPage->FindBand(TkboReportTitle::StaticClassInfo()) : nullptr;
  TkboBand* header = FPage->FindBand(TkboPageHeader::StaticClassInfo());
  if (title && FPage->TitleBeforeHeader) PutBand(title);
  if (header) PutBand(header);
  if (title && !FPage->TitleBeforeHeader) PutBand(title);
}

void TTestEngine::Put(TkboReportComponent* obj, double top, double height) {
  auto* memo = kbo::As<TkboCustomMemoView>(obj);
  // PagesMade counts from one, Output.Page from zero. The text is read now, so a split memo
  // records what it holds for this part.
  Output.push_back({PagesMade - 1, obj->Name(), top, height, memo ? memo->GetText() : QString()});
  if (PreviewPages()) PreviewPages()->AddObject(obj);
}

void TTestEngine::PutBand(TkboBand* band) {
  band->BeforePrint();
  band->GetData();
  QList<TkboReportComponent*> objects;
  for (TkboComponent* c : band->Objects())
    if (auto* obj = kbo::As<TkboReportComponent>(c)) {
      obj->BeforePrint();
      obj->GetData();
      objects << obj;
    }
  // Views that stretch take the height they need; the band grows with them.
  double height = band->Height();
  // A second pass, because CalcHeight needs the data loaded above. A band 20 high with a view at
  // top 5 that needs 30 grows to 35.
  for (TkboReportComponent* obj : objects)
    if (auto* view = kbo::As<TkboStretcheable>(obj); view && view->StretchMode() != smDontStretch) {
      view->SetHeight(view->CalcHeight());
      height = std::max(height, view->Top() + view->Height());
    }
  band->SetHeight(height);
  if (height > FreeSpace() && band->AllowSplit()) {
    SplitBand(band, objects);
  } else {
    // After the break the band is placed even if it is taller than the whole page.
    if (height > FreeSpace()) BeginPage(false);
    Put(band, CurY(), height);
    for (TkboReportComponent* obj : objects) Put(obj, CurY() + obj->Top(), obj->Height());
    SetCurY(CurY() + height);
  }
  for (TkboReportComponent* obj : objects) obj->AfterPrint();
  band->AfterPrint();
}

// The stretcheable views split page by page; each page carries a part of
// the band down to the page's end, the last one down to the views' bottom.
void TTestEngine::SplitBand(TkboBand* band, const QList<TkboReportComponent*>& objects) {
  std::vector<TkboStretcheable*> views;
  for (TkboReportComponent* obj : objects)
    if (auto* view = kbo::As<TkboStretcheable>(obj)) views.push_back(view);
  TSplitDriver driver([this](int) { return FreeSpace(); }, MaxPages);
  double bottom = 0;
  driver.OnPart = [&](const TSplitPart& part) {
    Put(part.View, CurY() + part.Top, part.Height);
    bottom = std::max(bottom, part.Top + part.Height);
  };
  driver.OnNewPage = [&](int) {
    // The band's part is recorded before BeginPage, which moves CurY and the page number on.
    Put(band, CurY(), FreeSpace());
    BeginPage(false);
    bottom = 0;
  };
  driver.Run(views);
  Put(band, CurY(), bottom);
  SetCurY(CurY() + bottom);
}
