/*
 * Answers the engine's questions about heights and free space, and forwards a few calls to the
 * prepared pages and the aggregate list. FreeSpace builds on GetPageHeight, FooterHeight and the
 * current output position, and the header and footer bands are looked up through FPageBands.
 * Endless pages are handled apart because their height follows the output.
 */
#include "engine/kboEngine.h"

#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboEngine, c) {}

namespace {

// A band and the chain of child bands below it.
double ChainHeight(TkboBand* band) {
  double height = 0;
  for (TkboBand* b = band; b; b = b->Child()) height += b->Height();
  return height;
}

double BandHeight(TkboPageBands& bands, const TkboReportPage* page, const kbo::ClassInfo& bandClass) {
  const TkboBand* band = bands.Find(page, bandClass);
  return band ? band->Height() : 0;
}

double FootersHeight(TkboPageBands& bands, const TkboReportPage* page) {
  return BandHeight(bands, page, TkboColumnFooter::StaticClassInfo()) +
         BandHeight(bands, page, TkboPageFooter::StaticClassInfo());
}

// Room that counts as unlimited on an endless page.
constexpr double kboEndlessFreeSpace = 1000000;

}  // namespace

TkboEngine::TkboEngine(TkboReport* report) : TkboCustomEngine(report), FAggregates(report) {
  ForgetPrintSaves();
}

TkboEngine::~TkboEngine() = default;

TkboPreviewPages& TkboEngine::Pages() const {
  auto* pages = kbo::As<TkboPreviewPages>(PreviewPages());
  // Raises instead of returning null, so callers can use the result without a check.
  if (!pages) throw EkboEngineError(QStringLiteral("The report has no prepared pages to write to"));
  return *pages;
}

double TkboEngine::GetPageHeight() const {
  if (FCurPage && FCurPage->EndlessHeight) return FootersHeight(FPageBands, FCurPage) + CurY();
  return FPageHeight;
}

double TkboEngine::HeaderHeight() {
  if (!FCurPage) return 0;
  return ChainHeight(FPageBands.Find(FCurPage, TkboColumnHeader::StaticClassInfo())) +
         ChainHeight(FPageBands.Find(FCurPage, TkboPageHeader::StaticClassInfo()));
}

double TkboEngine::FooterHeight() { return FootersHeight(FPageBands, FCurPage); }

double TkboEngine::FreeSpace() {
  // The height of an endless page is its footers plus the output position, so the subtraction
  // below would give 0 and nothing would fit.
  if (FCurPage && FCurPage->EndlessHeight) return kboEndlessFreeSpace;
  if (FLastFooterHeight != 0) return GetPageHeight() - FLastFooterHeight - CurY();
  // On a page 1000 high with footers of 80 and output at 700, 220 are left.
  return GetPageHeight() - FooterHeight() - CurY();
}

void TkboEngine::ResetVerticalPass() {
  TkboCustomEngine::ResetVerticalPass();
  CloseKeep();
}

void TkboEngine::ShowBandOfClass(const kbo::ClassInfo& bandClass) {
  if (FCurPage) ShowBand(FCurPage->FindBand(bandClass));
}

Variant TkboEngine::GetAggregateValue(const QString& name, const QString& expression, TkboBand* band,
                                      int flags) {
  // The band now printing and the current vertical column select the total; a call with no item
  // for that band gives Null.
  return FAggregates.GetValue(FPrint.CurBand.get(), CurVColumn(), name, expression, band, flags);
}

void TkboEngine::AddAnchor(const QString& text) { Pages().AddAnchor(text); }

int TkboEngine::GetAnchorPage(const QString& text) { return Pages().GetAnchorPage(text); }
