// Band output: a band with its child chain, evaluated at print time, moved
// to the next column or page when it does not fit, and copied into the
// prepared pages.
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

#include "engine/kboEngine.h"
#include "engine/kboShiftTree.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// A dot-matrix text whose frame has a bottom line takes one text row more
// than its height: the line prints on a row of its own.
double DotMatrixUnderline(TkboComponent* c) {
  const auto* memo = kbo::As<TkboDMPMemoView>(c);
  return memo && memo->Frame()->Typ().Contains(ftBottom) ? 17 : 0;
}

}  // namespace

void TkboEngine::ShowBand(TkboBand* band) {
  // Down the child chain in a loop, however long it is; each band's keep
  // ends and its values count once the bands below it have printed. The
  // bands are held until then: a script's band may come from anywhere. A
  // band freed meanwhile (by a script, in an event) prints no more, nor
  // does its chain.
  std::vector<TkboBand*> shown;
  TkboRunHold held;
  const qsizetype printing = FPrinting.size();
  const kbo::ScopeGuard printed([this, printing] { FPrinting.resize(printing); });
  for (; band && !band->IsDestroying(); band = band->Child()) {
    CheckInPage("ShowBand");
    held.Add(band);
    FPrinting.append(band);
    if (band->KeepChild()) StartKeep(band);
    OutputBand(band);
    shown.push_back(band);
    if (band->IsDestroying()) break;
    // The other columns of a data band print beside its first, not under it.
    auto* dataBand = kbo::As<TkboDataBand>(band);
    if ((dataBand && dataBand->CurColumn() > 1) || !(band->Visible() || band->PrintChildIfInvisible())) break;
  }
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if ((*it)->KeepChild()) EndKeep(*it);
    if (kbo::As<TkboDataBand>(*it) && !(*it)->IsDestroying()) FAggregates.AddValue(*it, 0);
  }
}

void TkboEngine::CallFromScript(TScriptCall call, TkboBand* band) {
  if (FPrinting.isEmpty()) {
    TkboCustomEngine::CallFromScript(call, band);
    return;
  }
  if (call == TScriptCall::ShowBand)
    for (const TkboBand* b = band; b; b = b->Child())
      if (FPrinting.contains(b))
        throw EkboEngineError(
            QStringLiteral("Engine.ShowBand cannot show %1 from the events of its own print")
                .arg(b->Name().isEmpty() ? b->ClassName() : b->Name()));
  const TPrintState saved = FPrint;
  const int line = CurLine(), lineThrough = CurLineThrough();
  const kbo::ScopeGuard back([this, &saved, line, lineThrough] {
    FPrint = saved;
    SetCurLine(line);
    SetCurLineThrough(lineThrough);
  });
  TkboCustomEngine::CallFromScript(call, band);
}

void TkboEngine::OutputBand(TkboBand* band) {
  if (band->Vertical()) {
    OutputVerticalBand(band);
    return;
  }
  // The copies a cross band gathered go with its print, however it ends.
  const kbo::ScopeGuard dropCopies([band] { DropPrintCopies(band); });
  const bool cross = band->HasCrossObjects && !kbo::As<TkboPageHeader>(band);
  const double crossX = CurX();
  QList<qsizetype> crossBounds;
  // A cross band printed inside another's print (a header of the new page
  // it starts) gives the other back its band and bounds.
  const kbo::ScopeGuard crossed([this, cross, outer = FPrint.CrossBand, outerBounds = FPrint.CrossBounds] {
    if (!cross) return;
    FPrint.CrossBand = outer;
    FPrint.CrossBounds = outerBounds;
  });
  if (cross) {
    TkboReport* report = Report();
    report->SetCurrentObjectName(band->Name());
    // FinishBand gives the band back once its print is under way.
    TPrintSaved saved(*this, band);
    report->DoBeforePrint(band);
    if (band->IsDestroying()) return;
    // The vertical records leave the line counters at theirs.
    const int line = CurLine(), lineThrough = CurLineThrough();
    PrepareCrossBand(band);
    crossBounds = FPrint.CrossBounds;
    SetCurX(0);
    SetCurLine(line);
    SetCurLineThrough(lineThrough);
    Pages().SetAddPageAction(apAdd);
    SavePrintState(band);
  }
  // Bands printed meanwhile (the headers of a new page) may cross too.
  const auto crossAgain = [&] {
    if (!cross) return;
    FPrint.CrossBand = band;
    FPrint.CrossBounds = crossBounds;
  };
  auto* dataBand = kbo::As<TkboDataBand>(band);
  auto* groupHeader = kbo::As<TkboGroupHeader>(band);
  if (!FPrint.ReprintingHeaders && band->Visible() && band->StartNewPage() && !FOutputContainer &&
      // The first record or group of a run starts where it stands.
      !((dataBand || groupHeader) && band->LineN == 1)) {
    FPrint.NewPageBand = band;
    const kbo::ScopeGuard broken([this] { FPrint.NewPageBand.reset(); });
    if (groupHeader && groupHeader->ResetPageNumbers) Pages().ResetLogicalPageNumber();
    NewPage();
  }
  crossAgain();
  [&] {
    const TFinishScope finish(*this, band);
    PrepareBand(band);
    band->OutputHeight = band->Height();
    // A hidden band takes no room on the page, nor does one freed.
    if (!band->Visible() || band->IsDestroying()) return;
    const bool multiColumn = dataBand && dataBand->Columns > 1;
    const bool nullBand = kbo::As<TkboNullBand>(band) != nullptr;
    // Columns of a data band move as a row, not one by one. Headers printed
    // again on a new page are not tested: one that did not fit would start
    // yet another page, and print again there. A title prints once.
    const bool reprinted = FPrint.ReprintingHeaders && !kbo::As<TkboReportTitle>(band);
    if (!multiColumn && !nullBand && !kbo::As<TkboOverlay>(band) && !FOutputContainer && !reprinted &&
        band->Height() > FreeSpace() && FitBand(band))
      return;
    if (!nullBand) {
      band->SetLeft(multiColumn ? band->Left() + CurX() : CurX());
      band->SetTop(CurY());
    }
    if (FOutputContainer) {
      TkboBand* copy = kbo::Create<TkboBand>(FOutputContainer);
      copy->AssignWithChildren(band);
      copy->CreateFillMemo();
    } else if (cross) {
      band->CreateFillMemo();
      crossAgain();
      band->SetLeft(0);
      OutputCrossBand(band, crossX);
    } else {
      band->CreateFillMemo();
      if (!(FPrint.ReprintingHeaders && Pages().BandExists(band))) Pages().AddObject(band);
    }
    SetCurY(CurY() + band->Height());
  }();
  FAggregates.ResetBand(band);
  if (band->Visible() && !band->IsDestroying()) ShowSubreports(band);
}

bool TkboEngine::FitBand(TkboBand* band) {
  // A band with nothing to split is moved whole like one that may not split.
  // A cross band moves whole: its copies are laid out for one page height.
  const bool splits = band->AllowSplit() && !FKeeping && !band->HasCrossObjects &&
                      band->Objects().size() > (band->FillMemo() ? 1 : 0);
  if (!splits && (band->Height() <= GetPageHeight() - FooterHeight() || band->HasCrossObjects)) {
    if (!FKeeping) RecalcForNewPage(band);
    // A child of the page header would wait for a page that never has room.
    if (!(kbo::As<TkboChild>(band) && FPrint.PrintingPageHeader)) NewColumn();
    return false;
  }
  // A band taller than a page that may not split starts on a fresh page
  // unless it is the first of its run.
  if (!band->AllowSplit() && band->LineThrough > 1 && !band->StartNewPage()) {
    FPrint.CurBand = band;
    NewColumn();
  }
  // A block cannot be kept together around a band that splits: it is given
  // up, and what it holds stays where it printed.
  if (FKeeping && FKeepBand.Is(band)) {
    EndKeep(band);
  } else if (FKeeping) {
    FKeeping = false;
    FAggregates.EndKeep();
  }
  // Nothing to split: the band prints whole where it stands.
  if (band->Objects().size() <= (band->FillMemo() ? 1 : 0)) return false;
  SplitBand(band);
  return true;
}

void TkboEngine::PrepareBand(TkboBand* band) {
  if (band->IsDestroying()) return;
  TkboReport* report = Report();
  FPrint.CurBand = band;
  kbo::BuildShiftTree(band);
  // A cross band was evaluated before its vertical bands ran.
  if (band != FPrint.CrossBand) {
    report->SetCurrentObjectName(band->Name());
    SavePrintState(band);
    report->DoBeforePrint(band);
  }
  bool grew = false;
  bool onParent = false;
  // The script may add or free objects of the band while it prints.
  const kbo::Holds<TkboComponent> objects = kbo::HoldEach<TkboComponent>(band->Objects());
  for (qsizetype i = 0; i < objects.size(); ++i) {
    auto* obj = kbo::As<TkboReportComponent>(objects[i].get());
    // The copies of a cross band were evaluated as they were made; an
    // object freed by an event before it prints no more.
    if (!obj || IsCrossCopy(band, i) || obj->IsDestroying()) continue;
    if (auto* subreport = kbo::As<TkboSubreport>(obj); subreport && subreport->PrintOnParent) onParent = true;
    report->SetCurrentObjectName(obj->Name());
    SavePrintState(obj);
    if (!band->Visible()) continue;
    report->DoBeforePrint(obj);
    if (!obj->Visible() || obj->IsDestroying()) continue;
    obj->GetData();
    report->DoNotifyEvent(obj, obj->OnAfterData);
    auto* view = kbo::As<TkboStretcheable>(obj);
    if (!view || view->StretchMode() == smDontStretch) continue;
    const double height = view->CalcHeight();
    view->Growth = height > view->Height() ? height - view->Height() : 0;
    if (view->Growth > 0) {
      view->SetHeight(height);
      grew = true;
    }
  }
  if (!band->Visible() || band->IsDestroying()) return;
  if (grew) kbo::ShiftObjects(band);
  if (onParent) PrintSubreportsOnParent(band);
  // A later child reaches the bottom only when it lies strictly lower.
  double bottom = 0;
  TkboComponent* lowest = nullptr;
  for (TkboComponent* c : band->Objects())
    if (c->Top() + c->Height() > bottom) {
      bottom = c->Top() + c->Height();
      lowest = c;
    }
  if (lowest) bottom += DotMatrixUnderline(lowest);
  if (band->Stretched()) band->SetHeight(bottom);
  report->SetCurrentObjectName(band->Name());
  report->DoNotifyEvent(band, band->OnAfterCalcHeight);
  for (TkboComponent* c : band->Objects())
    if (auto* view = kbo::As<TkboStretcheable>(c); view && view->StretchMode() == smMaxHeight)
      view->SetHeight(bottom - view->Top() - DotMatrixUnderline(view));
}

void TkboEngine::FinishBand(TkboBand* band, bool events) {
  // A band freed by an event lost its objects with it, and has no more events.
  if (band->IsDestroying()) return;
  TkboReport* report = Report();
  // Taken before the events run, which may change or free the band's
  // objects; a band's few objects stay on the stack.
  kbo::Holds<TkboReportComponent> objects;
  for (qsizetype i = 0; i < band->Objects().size() && !IsCrossCopy(band, i); ++i)
    if (auto* obj = kbo::As<TkboReportComponent>(band->Objects()[i])) objects.append(obj);
  // The template comes back however the events end.
  bool objectsBack = false;
  kbo::ScopeGuard back([&] {
    if (!objectsBack)
      for (const auto& obj : objects) RestorePrintState(obj.get());
    RestorePrintState(band);
  });
  if (events && band->Visible())
    for (const auto& obj : objects) {
      if (obj->IsDestroying()) continue;
      report->SetCurrentObjectName(obj->Name());
      report->DoAfterPrint(obj.get());
    }
  objectsBack = true;
  for (const auto& obj : objects) RestorePrintState(obj.get());
  if (events) {
    report->SetCurrentObjectName(band->Name());
    report->DoAfterPrint(band);
  }
  back.Dismiss();
  RestorePrintState(band);
  if (band->IsDestroying()) return;
  DropPrintCopies(band);
}

void TkboEngine::ForgetPrintSaves() {
  static uint32_t lastRun = 0;
  FPrintRun = ++lastRun;
}

int& TkboEngine::PrintSaves(TkboReportComponent* obj) {
  TkboReportComponent::TPrintSaves& saves = obj->PrintSaves;
  if (saves.Run != FPrintRun) saves = {FPrintRun, 0};
  return saves.Count;
}

void TkboEngine::SavePrintState(TkboReportComponent* obj) {
  if (PrintSaves(obj)++ == 0) obj->BeforePrint();
}

void TkboEngine::RestorePrintState(TkboReportComponent* obj) {
  int& saves = PrintSaves(obj);
  if (saves == 0 || --saves > 0) return;
  // A freed object has nothing to give back.
  if (!obj->IsDestroying()) obj->AfterPrint();
}

void TkboEngine::DropPrintCopies(TkboBand* band) {
  // Objects added while printing go with the print, newest first.
  if (band->OwnCount == -1) return;
  const qsizetype own = std::max(band->OwnCount, 0);
  band->OwnCount = -1;
  if (band->Objects().size() <= own) return;
  while (band->Objects().size() > own) TObject::Free(band->Objects().last());
  // The shift tree may have taken them in: the next print builds it anew.
  band->ShiftChildren().clear();
}

void TkboEngine::RecalcForNewPage(TkboBand* band) {
  bool suppressed = false;
  for (TkboComponent* c : band->Objects())
    if (auto* memo = kbo::As<TkboCustomMemoView>(c); memo && memo->SuppressRepeated()) {
      memo->ResetSuppress();
      suppressed = true;
    }
  if (!suppressed || band->HasCrossObjects) return;
  FinishBand(band);
  // Bands without line counters leave the current line as it is.
  if (band->LineThrough > 0) {
    SetCurLine(band->LineN);
    SetCurLineThrough(band->LineThrough);
  }
  SetSecondScriptCall(true);
  const kbo::ScopeGuard called([this] { SetSecondScriptCall(false); });
  PrepareBand(band);
}
