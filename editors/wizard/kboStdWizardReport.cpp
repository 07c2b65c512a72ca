/*
 * Lays out a report from the wizard's choices on the page that kboMakeEmptyReport created. The
 * column widths are measured first with scratch objects, shrunk if asked, and then used for both
 * the header and the data rows of a table so that these line up. Bands are placed by a running
 * top: title, column header, group headers and data go down from the top, while the footers start
 * far below. Text objects carry only style names until the report gets the style set at the end.
 */
#include "editors/wizard/kboStdWizardReport.h"

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboException.h"

namespace {

constexpr double BandHeight = 7 * kb01cm;
constexpr double RowHeight = 6 * kb01cm;   // title and header rows
constexpr double DataHeight = 5 * kb01cm;  // data rows, and the label gap
constexpr double BandStep = 30;            // between bands placed one after another
constexpr double FooterTop = 1000;         // the footers stack upwards from here
constexpr double Overflow = 1;             // a row wraps once it passes the width by more

TkboStyleItem* StyleOf(const TkboWizardChoices& choices, const QString& name) {
  return choices.Style && !choices.DotMatrix ? choices.Style->Find(name) : nullptr;
}

// A text object on Band, or a scratch one without parent and name.
TkboCustomMemoView* CreateMemo(const TkboWizardChoices& choices, TkboComponent* band) {
  TkboCustomMemoView* memo = choices.DotMatrix
                                 ? static_cast<TkboCustomMemoView*>(kbo::Create<TkboDMPMemoView>(band))
                                 : kbo::Create<TkboMemoView>(band);
  if (band) memo->CreateUniqueName();
  return memo;
}

TkboCustomMemoView* AddMemo(const TkboWizardChoices& choices, TkboComponent* band, double left, double top,
                            double width, double height, const QString& style) {
  TkboCustomMemoView* memo = CreateMemo(choices, band);
  memo->SetBounds(left, top, width, height);
  // Styles take effect when the report gets the style set.
  if (!choices.DotMatrix && !style.isEmpty()) memo->SetStyle(style);
  return memo;
}

TkboCustomMemoView* AddDataMemo(const TkboWizardChoices& choices, TkboComponent* band, double left,
                                double top, double width, double height, const QString& field,
                                const QString& style) {
  TkboCustomMemoView* memo = AddMemo(choices, band, left, top, width, height, style);
  memo->SetDataSet(choices.DataSet);
  memo->SetDataField(field);
  return memo;
}

template <class T>
T* AddBand(TkboPage* page, double top, double width, double height) {
  T* band = kbo::Create<T>(page);
  band->CreateUniqueName();
  band->SetBounds(0, top, width, height);
  return band;
}

// The tabular rows: a new row once X + Width would pass the page, unless
// the row is still empty (a first column wider than the page starts no
// empty row). Answers the top of the last row.
template <class AddCell>
double LayRow(const TkboWizardColumns& columns, double pageWidth, double rowHeight, AddCell add) {
  double x = 0, y = 0;
  for (size_t i = 0; i < columns.Width.size(); ++i) {
    // With widths 300, 300 and 200 on a page of 700, the third column would reach 800, past 701,
    // so it goes to x 0 of the second row and the result is rowHeight. The tolerance absorbs
    // rounding when FitTo has made the columns fill the page exactly.
    if (x > 0 && x + columns.Width[i] > pageWidth + Overflow) {
      x = 0;
      y += rowHeight;
    }
    add(int(i), x, y);
    x += columns.Width[i];
  }
  return y;
}

}  // namespace

// The column gets the larger width, and Extra sums what the data needs beyond the headers: header
// 40 with data 60 gives width 60 and 20 more in Extra. A header wider than its data adds nothing,
// as that column has no room to give in FitTo.
void TkboWizardColumns::Add(double headerWidth, double dataWidth) {
  HeaderWidth.push_back(headerWidth);
  DataWidth.push_back(dataWidth);
  double width = headerWidth;
  if (headerWidth <= dataWidth) {
    width = dataWidth;
    Extra += dataWidth - headerWidth;
  }
  Width.push_back(width);
  TotalWidth += width;
  TotalHeaderWidth += headerWidth;
  MaxHeaderWidth = std::max(MaxHeaderWidth, headerWidth);
}

// The sums keep their measured values, which the loop needs unchanged. Headers 50 and 100 with
// data 150 and 60 give widths 150 and 100, 250 in all, and Extra 100. On a page of 200 the first
// column gives up 100 / 100 * 50, and both end at 100.
void TkboWizardColumns::FitTo(double pageWidth) {
  if (TotalWidth <= pageWidth) return;
  for (size_t i = 0; i < Width.size(); ++i) {
    // Here the data widths count for nothing: headers of 100 and 300 on a page of 200 become 50
    // and 150.
    if (TotalHeaderWidth > pageWidth)
      Width[i] = HeaderWidth[i] * pageWidth / TotalHeaderWidth;
    else if (HeaderWidth[i] < DataWidth[i])
      // Extra > 0 here: the headers fit while the whole does not.
      Width[i] -= (DataWidth[i] - HeaderWidth[i]) / Extra * (TotalWidth - pageWidth);
  }
}

void kboMakeEmptyReport(TkboReport& report, bool dotMatrix) {
  report.Clear();
  report.SetFileName(QString());
  report.SetDotMatrixReport(dotMatrix);
  // The order of the pages matters: kboBuildWizardReport looks for its page at index 1, behind the
  // data page.
  kbo::Create<TkboDataPage>(&report)->SetName(QStringLiteral("Data"));
  TkboReportPage* page = dotMatrix ? kbo::Create<TkboDMPPage>(&report) : kbo::Create<TkboReportPage>(&report);
  page->SetName(QStringLiteral("Page1"));
  page->SetDefaults();
}

TkboWizardColumns kboMeasureWizardColumns(const TkboWizardChoices& choices) {
  TkboWizardColumns columns;
  const kbo::Owned<TkboCustomMemoView> header(CreateMemo(choices, nullptr));
  const kbo::Owned<TkboCustomMemoView> data(CreateMemo(choices, nullptr));
  // The scratch objects belong to no report that could look up a style name, so the style itself
  // is applied.
  header->ApplyStyle(StyleOf(choices, QStringLiteral("Header")));
  data->ApplyStyle(StyleOf(choices, QStringLiteral("Data")));
  for (const QString& field : choices.Fields) {
    header->SetText(field);
    // The data is measured as a row of zeros as long as the field's display width, so 5 gives
    // "00000"; without a data set, or with a negative width, the text is empty.
    const int chars = choices.DataSet ? choices.DataSet->GetDisplayWidth(field) : 0;
    data->SetText(QString(std::max(chars, 0), u'0'));
    columns.Add(header->CalcWidth(), data->CalcWidth());
  }
  return columns;
}

void kboBuildWizardReport(TkboReport& report, const TkboWizardChoices& choices) {
  report.SetFileName(QString());
  report.SetDotMatrixReport(choices.DotMatrix);
  report.DataSets()->Clear();
  if (choices.DataSet) report.DataSets()->Add(choices.DataSet);

  auto* page = report.PagesCount() > 1 ? kbo::As<TkboReportPage>(report.Pages(1)) : nullptr;
  if (!page) throw EComponentError(QStringLiteral("The report has no page to build on"));
  page->SetOrientation(choices.Portrait ? poPortrait : poLandscape);
  // Read after the orientation is set, since that can change the paper width. The millimetres
  // between the margins, 190 for a 210 page with margins of 10, become report units by way of
  // inches.
  const double pageWidth = (page->PaperWidth() - page->LeftMargin - page->RightMargin) * kb1in / kboMmPerInch;

  TkboWizardColumns columns = kboMeasureWizardColumns(choices);
  // FitTo narrows Width alone, which only the tabular layout reads, so the option makes no
  // difference to a columnar report.
  if (choices.FitWidth) columns.FitTo(pageWidth);
  const QStringList& fields = choices.Fields;

  auto* title = AddBand<TkboReportTitle>(page, 0, pageWidth, BandHeight);
  double nextTop = BandStep;
  TkboCustomMemoView* titleMemo = AddMemo(choices, title, 0, 0, 0, RowHeight, QStringLiteral("Title"));
  titleMemo->SetAlign(baWidth);
  titleMemo->SetHAlign(haCenter);
  titleMemo->SetVAlign(vaCenter);
  titleMemo->SetText(QStringLiteral("Report"));

  if (choices.Tabular) {
    auto* header = AddBand<TkboPageHeader>(page, nextTop, pageWidth, BandHeight);
    // Added before the cells, so it is the band's first object; its height waits until LayRow has
    // shown how many rows there are.
    TkboCustomMemoView* line = AddMemo(choices, header, 0, 0, pageWidth, 0, QStringLiteral("Header line"));
    const double y = LayRow(columns, pageWidth, RowHeight, [&](int i, double x, double top) {
      AddMemo(choices, header, x, top, columns.Width[size_t(i)], RowHeight, QStringLiteral("Header"))
          ->SetText(fields[i]);
    });
    header->SetHeight(y + RowHeight);
    // The line frames the whole band; a dot-matrix page has no lines.
    if (choices.DotMatrix)
      TObject::Free(line);
    else
      line->SetHeight(header->Height());
    nextTop += header->Height();
  }

  for (const QString& group : choices.Groups) {
    auto* header = AddBand<TkboGroupHeader>(page, nextTop, pageWidth, BandHeight);
    const QString alias = choices.DataSet ? choices.DataSet->UserName() : QString();
    // For data set Customers and field Country this gives Customers."Country".
    header->Condition = alias + QStringLiteral(".\"") + group + u'"';
    nextTop += BandStep;
    TkboCustomMemoView* memo =
        AddDataMemo(choices, header, 0, 0, 0, RowHeight, group, QStringLiteral("Group header"));
    memo->SetAlign(baWidth);
    memo->SetVAlign(vaCenter);
  }

  auto* data = AddBand<TkboMasterData>(page, nextTop, pageWidth, 0);
  data->SetDataSet(choices.DataSet);
  nextTop += BandStep;
  double y = 0;
  if (choices.Tabular) {
    y = LayRow(columns, pageWidth, DataHeight, [&](int i, double x, double top) {
      AddDataMemo(choices, data, x, top, columns.Width[size_t(i)], DataHeight, fields[i],
                  QStringLiteral("Data"));
    });
  } else {
    for (int i = 0; i < fields.size(); ++i) {
      AddMemo(choices, data, 0, y, columns.MaxHeaderWidth, DataHeight, QStringLiteral("Header"))
          ->SetText(fields[i]);
      AddDataMemo(choices, data, columns.MaxHeaderWidth + DataHeight, y, columns.DataWidth[size_t(i)],
                  DataHeight, fields[i], QStringLiteral("Data"));
      y += DataHeight;
    }
  }
  // In the tabular layout y is the top of the last row, so this closes that row. In the columnar
  // one y is already below the last field, so one blank row is left between records: three fields
  // give a height of four rows.
  data->SetHeight(y + DataHeight);

  double footerTop = FooterTop;
  // With two groups the footers lie at 1000 and 970, so the first one made is the lowest,
  // mirroring the headers, whose first is the highest.
  for (qsizetype i = 0; i < choices.Groups.size(); ++i) {
    AddBand<TkboGroupFooter>(page, footerTop, pageWidth, 0);
    footerTop -= BandStep;
  }

  auto* footer = AddBand<TkboPageFooter>(page, FooterTop, pageWidth, BandHeight);
  TkboCustomMemoView* line = CreateMemo(choices, footer);
  line->SetAlign(baWidth);
  line->Frame()->SetTyp(TkboFrameTypes{ftTop});
  line->Frame()->SetWidth(2);
  TkboCustomMemoView* date = AddMemo(choices, footer, 0, 1, 0, RowHeight, QString());
  date->SetAutoWidth(true);
  date->SetText(QStringLiteral("[Date] [Time]"));
  TkboCustomMemoView* pageNo = AddMemo(choices, footer, 100, 1, 2 * kb1cm, RowHeight, QString());
  pageNo->SetAlign(baRight);
  pageNo->SetHAlign(haRight);
  pageNo->SetText(QStringLiteral("Page [Page#]"));

  if (!choices.DotMatrix) report.SetStyles(choices.Style);
}
