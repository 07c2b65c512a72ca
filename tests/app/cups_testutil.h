// Helpers of the tests that print on the private CUPS server test.sh starts
// (scripts/start-cupsd.sh): where its cups-pdf queue writes, waiting for a
// job, and what poppler's tools read back from a PDF.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TkboPrinterBackend;

namespace kbotest {

// The two programs' printer backends, for tests that run with each.
enum class Kind { Qt, Cups };
void PrintTo(Kind kind, std::ostream* os);
std::string KindName(const ::testing::TestParamInfo<Kind>& info);
std::unique_ptr<TkboPrinterBackend> MakeBackend(Kind kind);

// The folder the cups-pdf queue writes into; empty when no server was
// started for the tests (the reason is then in SkipReason()).
QString CupsPdfFolder();
QString SkipReason();

// A job title no other test uses (letters, digits and underscores only, so
// cups-pdf keeps it in the file name).
QString UniqueTitle(const QString& stem);

// The PDF cups-pdf made of the job with this title, once the job has
// completed; empty (with the reason in Error) when it failed or took longer
// than a minute and a half.
QString WaitForCupsPdf(const QString& title, QString* error);

// Whether the server has (or had) a job with this title.
bool HasJob(const QString& title);
// How many jobs the server has (or had) with this title.
int JobCount(const QString& title);

// The value of a job attribute of the completed job with this title, as
// text ("two-sided-long-edge", "2"); empty when there is none.
QString JobAttribute(const QString& title, const char* name);

// A second queue on the test server, its PPD the cups-pdf one with lines
// replaced (each pair: a line and the line in its place), at a location when
// one is given; removed again when it goes. Name() is empty when the server
// didn't take it.
class ExtraQueue {
 public:
  ExtraQueue(const QString& suffix, const std::vector<std::pair<QString, QString>>& lines,
             const QString& location = {});
  ~ExtraQueue();
  ExtraQueue(const ExtraQueue&) = delete;
  ExtraQueue& operator=(const ExtraQueue&) = delete;
  const QString& Name() const { return FName; }

 private:
  QString FName;
};

struct PdfPage {
  double Width = 0;  // points, as the page is shown (after its rotation)
  double Height = 0;
  // The text runs along the long side: a landscape page, whether the sheet
  // is shown wide or stands upright with the text turned on it.
  bool Landscape = false;
};
struct PdfInfo {
  bool Valid = false;
  int Pages = 0;
  std::vector<PdfPage> PageSizes;
  QStringList Texts;  // the text of each page, trimmed
};
// What pdfinfo and pdftotext read from File.
PdfInfo ReadPdf(const QString& file);

}  // namespace kbotest
