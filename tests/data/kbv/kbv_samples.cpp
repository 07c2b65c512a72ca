#include "tests/data/kbv/kbv_samples.h"

#include <QDir>
#include <functional>
#include <tuple>
#include <utility>

#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboChBox.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboHighlight.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/data/sample_objects.h"
#include "tests/model/test_engine.h"

namespace {

struct TTitledPage {
  TkboReportPage* Page;
  TkboBand* Band;
  TkboMemoView* Memo;
};

// A report with the test engine in its final pass, whose store is written
// as a run writes it.
class TSampleRun {
 public:
  TSampleRun()
      : FOldEngineClass(std::exchange(kboEngineClass,
                                      [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
                                        return kbo::Owned<TkboCustomEngine>(kbo::Create<TTestEngine>(r));
                                      })),
        Report(kbo::Create<TkboReport>(nullptr)) {
    kboEngineClass = FOldEngineClass;
    Pages = kbo::As<TkboPreviewPages>(Report->PreviewPages());
    Engine = static_cast<TTestEngine*>(Report->Engine());
    Engine->SetFinalPass(true);
  }
  ~TSampleRun() { TObject::Free(Report); }
  TSampleRun(const TSampleRun&) = delete;
  TSampleRun& operator=(const TSampleRun&) = delete;

  // A4 with margins of 10 mm, whatever the printer has.
  TkboReportPage* NewPage(const QString& name) {
    auto* page = Make<TkboReportPage>(Report, name);
    page->SetPaperSize(9);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    return page;
  }
  // Starts the run once the template pages are complete.
  void Start() {
    for (TkboComponent* obj : Report->Objects())
      if (auto* page = kbo::As<TkboReportPage>(obj)) page->AlignChildren();
    Pages->Clear();
    Pages->Initialize();
    for (TkboComponent* obj : Report->Objects())
      if (auto* page = kbo::As<TkboReportPage>(obj)) Pages->AddSourcePage(page);
    Pages->BeginPass();
    Pages->Outline()->LevelRoot();
  }
  // A page with a title band holding one memo.
  TTitledPage NewTitledPage(const QString& name) {
    TTitledPage titled{NewPage(name), nullptr, nullptr};
    titled.Band = MakeBand<TkboReportTitle>(titled.Page, name + QStringLiteral("Title"), 30);
    titled.Memo = Memo(titled.Band, name + QStringLiteral("Text"), 10, 5, 300, QString());
    return titled;
  }
  // Count pages of the titled page, the memo showing Text(page number);
  // More(page number) puts what else the page holds below the title.
  void PutTitledPages(const TTitledPage& titled, int count, const std::function<QString(int)>& text,
                      const std::function<void(int)>& more = nullptr) {
    for (int i = 1; i <= count; ++i) {
      Pages->AddPage(titled.Page);
      titled.Memo->SetText(text(i));
      Put(titled.Band, 0);
      if (more) more(i);
    }
  }
  void Put(TkboBand* band, double top) {
    band->SetTop(top);
    Pages->AddObject(band);
  }
  void Save(const QString& fileName) {
    Pages->Finish();
    Pages->SaveToFile(fileName);
  }

 private:
  TkboEngineClass FOldEngineClass;

 public:
  TkboReport* Report;
  TkboPreviewPages* Pages = nullptr;
  TTestEngine* Engine = nullptr;
};

// Two invoices over three A4 pages: a logo (which goes to the picture cache
// once, when it is first stored), headers, rows of memos
// with display formats and highlights, lines, shapes, a barcode, a check box,
// outline entries, anchors, links of three kinds, logical page numbers and
// the total page count left for the preview to fill in.
void WriteInvoice(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Invoices \"Kobalo\" & Co, M\u00e4rz");
  run.Report->PreviewOptions()->OutlineVisible = true;
  run.Report->PreviewOptions()->OutlineWidth = 180;
  TkboReportPage* page = run.NewPage(QStringLiteral("Page1"));

  auto* header = MakeBand<TkboPageHeader>(page, QStringLiteral("PageHeader1"), 90);
  auto* logo = Make<TkboPictureView>(header, QStringLiteral("Logo"), 0, 0, 96, 48);
  TMemoryStream bitmap(LogoBitmap());
  logo->LoadPictureFromStream(bitmap, true);
  TkboMemoView* title = Memo(header, QStringLiteral("Title"), 120, 4, 400, QString());
  // Tall enough for the 16-point line, or it is cut at its foot.
  title->SetHeight(26);
  title->Font()->SetSize(16);
  title->Font()->SetStyle({fsBold});
  TkboMemoView* site = Memo(header, QStringLiteral("Site"), 540, 4, 170, QStringLiteral("kobalo.example"));
  site->Hyperlink()->SetKind(hkURL);
  site->Hyperlink()->SetValue(QStringLiteral("https://kobalo.example/invoices?id=1&lang=en"));
  site->Font()->SetStyle({fsUnderline});
  TkboMemoView* toTotals = Memo(header, QStringLiteral("ToTotals"), 540, 26, 170, QStringLiteral("Totals"));
  toTotals->Hyperlink()->SetKind(hkAnchor);
  for (const auto& [name, left, width, text] :
       std::initializer_list<std::tuple<const char*, double, double, const char*>>{
           {"HeadItem", 0, 300, "Item"}, {"HeadQty", 310, 80, "Qty"}, {"HeadPrice", 400, 150, "Amount"}}) {
    TkboMemoView* head = Memo(header, QString::fromLatin1(name), left, 60, width, QString::fromLatin1(text));
    head->Frame()->SetTyp({ftBottom});
    head->Font()->SetStyle({fsBold});
  }
  Make<TkboLineView>(header, QStringLiteral("HeaderLine"), 0, 86, 718, 0);

  auto* data = MakeBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 20);
  TkboMemoView* item = Memo(data, QStringLiteral("Item"), 0, 0, 300, QString());
  TkboMemoView* qty = Memo(data, QStringLiteral("Qty"), 310, 0, 80, QString());
  qty->SetHAlign(haRight);
  TkboMemoView* amount = Memo(data, QStringLiteral("Amount"), 400, 0, 150, QString());
  amount->SetHAlign(haRight);
  auto* format = static_cast<TkboFormat*>(amount->Formats()->Add());
  format->SetKind(fkNumeric);
  format->SetFormatStr(QStringLiteral("%2.2n"));
  format->SetDecimalSeparator(QStringLiteral(","));
  auto* negative = static_cast<TkboHighlight*>(amount->Highlights()->Add());
  negative->SetCondition(QStringLiteral("Value < 0"));
  negative->Font()->SetColor(clRed);
  auto* paid = Make<TkboCheckBoxView>(data, QStringLiteral("Paid"), 570, 2, 16, 16);

  auto* summary = MakeBand<TkboReportSummary>(page, QStringLiteral("ReportSummary1"), 110);
  auto* box = Make<TkboShapeView>(summary, QStringLiteral("TotalBox"), 390, 4, 170, 28);
  box->SetShape(skRoundRectangle);
  TkboMemoView* total = Memo(summary, QStringLiteral("Total"), 400, 8, 150, QString());
  total->SetHAlign(haRight);
  total->Font()->SetStyle({fsBold, fsUnderline});
  TkboMemoView* cancelled = Memo(summary, QStringLiteral("Cancelled"), 0, 8, 200, QString());
  cancelled->Font()->SetStyle({fsStrikeOut});
  auto* code = Make<TkboBarCodeView>(summary, QStringLiteral("InvoiceCode"), 0, 40, 200, 60);
  code->SetBarType(bcCode128);

  auto* footer = MakeBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), 24);
  TkboMemoView* pageNo = Memo(footer, QStringLiteral("PageNo"), 500, 2, 218, QString());
  pageNo->SetHAlign(haRight);
  TkboMemoView* toFirst = Memo(footer, QStringLiteral("FirstPage"), 0, 2, 200, QStringLiteral("First page"));
  toFirst->Hyperlink()->SetKind(hkPageNumber);
  toFirst->Hyperlink()->SetValue(QStringLiteral("1"));

  run.Start();
  const double footerTop = page->Height() - 24 - page->TopMargin * kb01cm - page->BottomMargin * kb01cm;
  struct Invoice {
    int Number;
    int Rows;
  };
  for (const Invoice& invoice : {Invoice{1001, 56}, Invoice{1002, 12}}) {
    const QString anchor = QStringLiteral("Totals %1").arg(invoice.Number);
    toTotals->Hyperlink()->SetValue(anchor);
    int row = 0;
    double sum = 0;
    for (bool first = true, done = false; !done; first = false) {
      run.Pages->AddPage(page);
      title->SetText(QStringLiteral("INVOICE %1").arg(invoice.Number));
      run.Put(header, 0);
      if (first) {
        run.Pages->Outline()->AddItem(QStringLiteral("Invoice %1").arg(invoice.Number), 0);
        run.Pages->Outline()->LevelUp();
      }
      double y = 100;
      for (; row < invoice.Rows && y + 20 <= footerTop - 20; ++row, y += 20) {
        const int n = row + 1;
        const double value = (n % 7 == 3 ? -1 : 1) * (n * 13.25 + invoice.Number % 100);
        item->SetText(QStringLiteral("Article %1 \u2013 \"Size %2\" <boxed>").arg(n).arg(n % 5 + 1));
        qty->SetText(QString::number(n % 9 + 1));
        amount->SetText(QString::number(value, 'f', 2).replace(u'.', u','));
        amount->Font()->SetColor(value < 0 ? clRed : clBlack);
        paid->SetChecked(n % 3 == 0);
        run.Put(data, y);
        sum += value;
      }
      if (row == invoice.Rows && y + 110 <= footerTop) {
        run.Engine->SetCurY(y);
        run.Pages->AddAnchor(anchor);
        total->SetText(QStringLiteral("Total: %1").arg(QString::number(sum, 'f', 2)));
        cancelled->SetText(invoice.Number == 1002 ? QStringLiteral("Replaces 0998") : QString());
        code->SetText(QString::number(invoice.Number));
        run.Put(summary, y);
        done = true;
      }
      pageNo->SetText(QStringLiteral("Invoice %1, page %2 of [TOTALPAGES#]")
                          .arg(invoice.Number)
                          .arg(run.Pages->GetLogicalPageNo()));
      run.Put(footer, footerTop);
    }
    run.Pages->ResetLogicalPageNumber();
  }
  run.Save(fileName);
}

// One page on each of A4, A5 landscape, Letter and a custom size; mirrored
// margins and duplex printing.
void WriteMixedPaper(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Mixed paper");
  struct Paper {
    const char* Name;
    int Size;
    TPrinterOrientation Orientation;
    double Width, Height;
  };
  const Paper papers[] = {{"A4", 9, poPortrait, 0, 0},
                          {"A5Landscape", 11, poLandscape, 0, 0},
                          {"Letter", 1, poPortrait, 0, 0},
                          {"Custom", 256, poPortrait, 120.5, 80.25}};
  std::vector<TTitledPage> templates;
  for (const Paper& paper : papers) {
    const TTitledPage titled = run.NewTitledPage(QString::fromLatin1(paper.Name));
    TkboReportPage* page = titled.Page;
    page->SetOrientation(paper.Orientation);
    if (paper.Size == 256) {
      page->SetPaperWidth(paper.Width);
      page->SetPaperHeight(paper.Height);
    } else {
      page->SetPaperSize(paper.Size);
    }
    page->LeftMargin = 20;
    page->RightMargin = 5;
    page->MirrorMargins = paper.Size == 1;
    page->Duplex = paper.Size == 9 ? dmVertical : dmNone;
    templates.push_back(titled);
  }
  run.Start();
  for (const TTitledPage& titled : templates)
    run.PutTitledPages(titled, 1, [page = titled.Page](int) {
      return QStringLiteral("%1: %2 x %3 mm")
          .arg(page->Name())
          .arg(page->PaperWidth())
          .arg(page->PaperHeight());
    });
  run.Save(fileName);
}

// Pages stored whole: one page changed as the designer writes it back, and
// the pages of a second report appended with their anchor and outline.
void WriteWholePages(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Whole pages");
  const TTitledPage page = run.NewTitledPage(QStringLiteral("Page1"));
  run.Start();
  run.PutTitledPages(page, 3, [](int i) { return QStringLiteral("Page %1 as prepared").arg(i); });
  run.Pages->Finish();
  const TkboPageHandle edited = run.Pages->GetPage(1);
  auto* editedMemo = kbo::As<TkboMemoView>(edited->FindObject(page.Memo->Name()));
  editedMemo->SetText(QStringLiteral("Page 2 as edited"));
  editedMemo->Font()->SetStyle({fsItalic});
  run.Pages->ModifyPage(1, edited.get());

  TSampleRun other;
  const TTitledPage appendix = other.NewTitledPage(QStringLiteral("Appendix"));
  appendix.Page->SetPaperSize(11);
  other.Start();
  other.PutTitledPages(appendix, 2, [&other](int i) {
    other.Pages->Outline()->AddItem(QStringLiteral("Appendix %1").arg(i), 5);
    other.Pages->Outline()->LevelUp();
    return QStringLiteral("Appendix page %1").arg(i);
  });
  other.Engine->SetCurY(5);
  other.Pages->AddAnchor(QStringLiteral("Appendix end"));
  other.Pages->Finish();
  run.Pages->AddFrom(other.Report);
  run.Pages->SaveToFile(fileName);
}

// A dot-matrix page: text in character cells and a printer command.
void WriteDotMatrix(const QString& fileName) {
  TSampleRun run;
  run.Report->SetDotMatrixReport(true);
  run.Report->ReportOptions()->Name = QStringLiteral("Dot matrix");
  auto* page = Make<TkboDMPPage>(run.Report, QStringLiteral("DMPPage1"));
  auto* band = MakeBand<TkboPageHeader>(page, QStringLiteral("DMPHeader"), kb1CharY * 3);
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("DMPText"));
  text->SetBounds(kb1CharX * 2, 0, kb1CharX * 30, kb1CharY);
  text->SetFontStyle({fsxBold});
  auto* line = Make<TkboDMPLineView>(band, QStringLiteral("DMPLine"));
  line->SetBounds(0, kb1CharY * 2, kb1CharX * 40, 0);
  Make<TkboDMPCommand>(band, QStringLiteral("DMPCommand"));
  run.Start();
  for (int i = 1; i <= 2; ++i) {
    run.Pages->AddPage(page);
    text->SetText(QStringLiteral("Delivery note %1").arg(i));
    run.Put(band, 0);
  }
  run.Save(fileName);
}

// The invoice's first pages written through the gzip compressor, as a report
// with that compressor installed saves them.
void WriteCompressed(const QString& fileName, const QString& invoice) {
  TSampleRun run;
  run.Pages->LoadFromFile(invoice, true);
  run.Report->ReportOptions()->Compressed = true;
  const kbo::Owned<TkboGZipCompressor> installed(kbo::Create<TkboGZipCompressor>(nullptr));
  run.Pages->SaveToFile(fileName);
}

// The invoice cut off in the middle of its pages.
void WriteTruncated(const QString& fileName, const QString& invoice) {
  TMemoryStream bytes;
  bytes.LoadFromFile(invoice);
  bytes.SetSize(bytes.Size() / 2);
  bytes.SaveToFile(fileName);
}

// Ten pages of plain text, one word of which, "quokka", stands on page 7
// only, near its foot: a search scrolls the hit into view and leaves page 7
// the current page.
void WriteTenPages(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Ten pages");
  const TTitledPage titled = run.NewTitledPage(QStringLiteral("Page1"));
  auto* foot = MakeBand<TkboReportSummary>(titled.Page, QStringLiteral("Foot"), 30);
  TkboMemoView* note = Memo(foot, QStringLiteral("Note"), 10, 5, 400, QString());
  run.Start();
  run.PutTitledPages(
      titled, 10, [](int i) { return QStringLiteral("Chapter %1 of ten").arg(i); },
      [&](int i) {
        note->SetText(i == 7 ? QStringLiteral("A quokka was seen here")
                             : QStringLiteral("Nothing seen on page %1").arg(i));
        run.Put(foot, 950);
      });
  run.Save(fileName);
}

// 500 pages of one line each with an outline of ten parts of five chapters:
// a long report in a small file, as each page only refers to its template.
void WritePages500(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Five hundred pages");
  run.Report->PreviewOptions()->OutlineVisible = true;
  const TTitledPage titled = run.NewTitledPage(QStringLiteral("Page1"));
  run.Start();
  TkboCustomOutline* outline = run.Pages->Outline();
  run.PutTitledPages(titled, 500, [outline](int i) {
    if (i % 50 == 1) outline->AddItem(QStringLiteral("Part %1").arg(i / 50 + 1), 0);
    if (i % 10 == 1) {
      outline->AddItem(QStringLiteral("Chapter %1").arg(i / 10 + 1), 0);
      outline->LevelUp();
    }
    if (i % 50 == 0) outline->LevelUp();
    return QStringLiteral("Page %1 of the long report").arg(i);
  });
  run.Save(fileName);
}

// A big link of one colour, so that a click finds it on the screen.
TkboMemoView* PutLink(TkboBand* band, const QString& name, const QString& text, double top, TColor colour,
                      TkboHyperlinkKind kind, const QString& value) {
  TkboMemoView* link = Make<TkboMemoView>(band, name, 0, top, 400, 100);
  link->SetText(text);
  kbo::As<TkboBrushFill>(link->Fill())->SetBackColor(colour);
  link->Hyperlink()->SetKind(kind);
  link->Hyperlink()->SetValue(value);
  return link;
}

// Four pages; page 1 has two links: to page 3 by its number (light blue,
// #C0E0FF on the screen) and to a web address (light green, #C0FFC0). Page 2
// has three that ask first: a mail address that names a file to attach
// (pink, #FFC0C0), a file (light yellow, #FFFFC0) and a detail template
// "detail.kbt" beside the report (light magenta, #FFC0FF).
void WriteLinks(const QString& fileName) {
  TSampleRun run;
  run.Report->ReportOptions()->Name = QStringLiteral("Links");
  const TTitledPage titled = run.NewTitledPage(QStringLiteral("Page1"));
  auto* links = MakeBand<TkboMasterData>(titled.Page, QStringLiteral("Links"), 260);
  PutLink(links, QStringLiteral("ToPage3"), QStringLiteral("To page 3"), 10, 0xFFE0C0, hkPageNumber,
          QStringLiteral("3"));
  PutLink(links, QStringLiteral("ToTheWeb"), QStringLiteral("To the web"), 150, 0xC0FFC0, hkURL,
          QStringLiteral("https://example.org/kobalo-walk"));
  auto* asking = MakeBand<TkboMasterData>(titled.Page, QStringLiteral("Asking"), 400);
  PutLink(asking, QStringLiteral("MailAFile"), QStringLiteral("Mail a file"), 10, 0xC0C0FF, hkURL,
          QStringLiteral("mailto:someone@example.org?subject=Walk&attach=/etc/hostname"));
  PutLink(asking, QStringLiteral("AFile"), QStringLiteral("A file"), 150, 0xC0FFFF, hkURL,
          QStringLiteral("/etc/hostname"));
  PutLink(asking, QStringLiteral("ADetail"), QStringLiteral("A detail template"), 290, 0xFFC0FF,
          hkDetailReport, QStringLiteral("Details"))
      ->Hyperlink()
      ->SetDetailReport(QStringLiteral("detail.kbt"));
  run.Start();
  run.PutTitledPages(
      titled, 4, [](int i) { return QStringLiteral("Links, page %1").arg(i); },
      [&](int i) {
        if (i == 1) run.Put(links, 40);
        if (i == 2) run.Put(asking, 40);
      });
  run.Save(fileName);
}

}  // namespace

QStringList KbvSampleNames() {
  return {
      QStringLiteral("invoice.kbv"),    QStringLiteral("mixed_paper.kbv"), QStringLiteral("whole_pages.kbv"),
      QStringLiteral("dot_matrix.kbv"), QStringLiteral("compressed.kbv"),  QStringLiteral("truncated.kbv"),
      QStringLiteral("ten_pages.kbv"),  QStringLiteral("pages_500.kbv"),   QStringLiteral("links.kbv")};
}

void WriteKbvSamples(const QString& folder) {
  const QDir dir(folder);
  const QString invoice = dir.filePath(QStringLiteral("invoice.kbv"));
  WriteInvoice(invoice);
  WriteMixedPaper(dir.filePath(QStringLiteral("mixed_paper.kbv")));
  WriteWholePages(dir.filePath(QStringLiteral("whole_pages.kbv")));
  WriteDotMatrix(dir.filePath(QStringLiteral("dot_matrix.kbv")));
  WriteCompressed(dir.filePath(QStringLiteral("compressed.kbv")), invoice);
  WriteTruncated(dir.filePath(QStringLiteral("truncated.kbv")), invoice);
  WriteTenPages(dir.filePath(QStringLiteral("ten_pages.kbv")));
  WritePages500(dir.filePath(QStringLiteral("pages_500.kbv")));
  WriteLinks(dir.filePath(QStringLiteral("links.kbv")));
}
