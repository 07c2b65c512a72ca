/*
 * Takes a test's print job from backend to readable result: the job gets a title, the CUPS server
 * is polled until it ends, its PDF is looked up in the output folder and poppler's tools read it
 * back. The title is the key all the way through, as the job lookups and the file search both go
 * by it, so two jobs sharing one would be confused. The folder, server and queue names come from
 * environment variables. Programs are started through Run, which blocks for up to a minute.
 */
#include "cups_testutil.h"

#include "app/cupsprinter/kboCupsPrinterBackend.h"
#include "app/qtprinter/kboQtPrinterBackend.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

namespace kbotest {

void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::Qt ? "Qt" : "Cups"); }

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Qt ? "QtBackend" : "CupsBackend";
}

std::unique_ptr<TkboPrinterBackend> MakeBackend(Kind kind) {
  if (kind == Kind::Qt) return std::make_unique<TkboQtPrinterBackend>();
  return std::make_unique<TkboCupsPrinterBackend>();
}

QString CupsPdfFolder() { return qEnvironmentVariable("KBO_CUPS_PDF_OUT"); }

QString SkipReason() {
  const QString why = qEnvironmentVariable("KBO_CUPS_SKIP_REASON");
  return QStringLiteral("no CUPS server for the tests (%1); ./test.sh starts one as root")
      .arg(why.isEmpty() ? QStringLiteral("KBO_CUPS_PDF_OUT is not set") : why);
}

// The process id keeps apart test programs that run side by side, the counter the calls within
// one: in process 4711 a first call with "copies" gives kbo_copies_4711_1.
QString UniqueTitle(const QString& stem) {
  static std::atomic<int> counter{0};
  return QStringLiteral("kbo_%1_%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++counter);
}

namespace {

// The last job of that title among all jobs of the server; its state, or
// 0. Matches counts the jobs of that title.
ipp_jstate_t JobState(const QString& title, int* id, int* matches = nullptr) {
  cups_job_t* jobs = nullptr;
  // A null queue name and a 0 for "my jobs" ask for the jobs of every queue and user, finished
  // ones included. A failed query returns -1, so the loop is skipped and the result is 0, as for
  // an unknown title.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  ipp_jstate_t state = ipp_jstate_t(0);
  const QByteArray wanted = title.toUtf8();
  if (matches) *matches = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].title && wanted == jobs[i].title) {
      // The id is written only on a match, so callers start it at 0.
      state = jobs[i].state;
      *id = jobs[i].id;
      if (matches) ++*matches;
    }
  cupsFreeJobs(count, jobs);
  return state;
}

}  // namespace

QString WaitForCupsPdf(const QString& title, QString* error) {
  QDeadlineTimer deadline(90000);
  int id = 0;
  ipp_jstate_t state = ipp_jstate_t(0);
  while (!deadline.hasExpired()) {
    state = JobState(title, &id);
    // IPP numbers its job states in order: pending 3, held 4, processing 5, stopped 6, canceled 7,
    // aborted 8, completed 9. The comparison therefore ends the wait on failures as well as on
    // success, while the 0 of a job not listed yet keeps it polling.
    if (state >= IPP_JSTATE_STOPPED) break;
    QThread::msleep(100);
  }
  if (state != IPP_JSTATE_COMPLETED) {
    *error = QStringLiteral("job \"%1\" did not complete (state %2)").arg(title).arg(int(state));
    return {};
  }
  // The wildcards leave room for whatever else the file name holds around the title. No match and
  // several matches are both errors, since neither tells which PDF belongs to the job.
  const QStringList files =
      QDir(CupsPdfFolder()).entryList({QStringLiteral("*%1*.pdf").arg(title)}, QDir::Files);
  if (files.size() != 1) {
    *error = QStringLiteral("job %1 left %2 files named after \"%3\"").arg(id).arg(files.size()).arg(title);
    return {};
  }
  return QDir(CupsPdfFolder()).filePath(files.first());
}

bool HasJob(const QString& title) {
  int id = 0;
  return JobState(title, &id) != 0;
}

int JobCount(const QString& title) {
  int id = 0, matches = 0;
  JobState(title, &id, &matches);
  return matches;
}

QString JobAttribute(const QString& title, const char* name) {
  int id = 0;
  if (JobState(title, &id) == 0) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8();
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  // cupsDoRequest frees the request itself, so only the response is deleted below. Without a
  // response the value stays empty.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QString value;
  // IPP_TAG_ZERO accepts an attribute of any type, which ippAttributeString then turns into text,
  // cut off at 255 bytes.
  if (ipp_attribute_t* attr = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
    char text[256];
    ippAttributeString(attr, text, sizeof(text));
    value = QString::fromUtf8(text);
  }
  ippDelete(response);
  return value;
}

namespace {

// Ok is false when the program can't start, runs out of time, crashes or exits with anything but
// 0. The output read so far is returned in each case, so a caller that needs it complete has to
// look at ok.
QString Run(const QString& program, const QStringList& args, bool* ok) {
  QProcess process;
  process.start(program, args);
  *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0;
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

namespace {

bool Lpadmin(const QStringList& args) {
  bool ok = false;
  Run(QStringLiteral("lpadmin"),
      QStringList{QStringLiteral("-h"), qEnvironmentVariable("CUPS_SERVER")} + args, &ok);
  return ok;
}

}  // namespace

ExtraQueue::ExtraQueue(const QString& suffix, const std::vector<std::pair<QString, QString>>& lines,
                       const QString& location) {
  QFile source(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"));
  QTemporaryFile ppd;
  // Returning here leaves FName empty, which tells the caller there is no queue and the destructor
  // that there is nothing to remove.
  if (!source.open(QIODevice::ReadOnly) || !ppd.open()) return;
  QString text = QString::fromUtf8(source.readAll());
  // Replaces every occurrence; a line the PPD doesn't contain changes nothing and raises no error.
  for (const auto& [line, replacement] : lines) text.replace(line, replacement);
  ppd.write(text.toUtf8());
  // lpadmin opens the file by name from another process, so the text must have left the buffer
  // first. The temporary file lasts until the constructor returns, after lpadmin has finished.
  ppd.flush();
  // One of its own for each test program, as they run side by side.
  const QString name = QStringLiteral("%1-%2-%3")
                           .arg(qEnvironmentVariable("KBO_CUPS_QUEUE"), suffix)
                           .arg(QCoreApplication::applicationPid());
  // The -E has to follow -p: there it enables the queue and lets it accept jobs, whereas before it
  // lpadmin takes it as a request for encryption.
  QStringList args{QStringLiteral("-p"),
                   name,
                   QStringLiteral("-E"),
                   QStringLiteral("-v"),
                   QStringLiteral("cups-pdf:/%1").arg(name),
                   QStringLiteral("-P"),
                   ppd.fileName()};
  if (!location.isEmpty()) args << QStringLiteral("-L") << location;
  if (Lpadmin(args)) FName = name;
}

ExtraQueue::~ExtraQueue() {
  if (!FName.isEmpty()) Lpadmin({QStringLiteral("-x"), FName});
}

// Valid depends on pdfinfo alone. If pdftotext fails, Landscape falls back to the page's shape and
// Texts stays empty.
PdfInfo ReadPdf(const QString& file) {
  PdfInfo info;
  bool ok = false;
  // A last page of -1 makes pdfinfo list the size and rotation of every page instead of the first
  // one's only.
  const QString text =
      Run(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("-1"), file}, &ok);
  if (!ok) return info;
  info.Valid = true;
  const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  info.Pages = pages.match(text).captured(1).toInt();
  // "Page    1 size: 595 x 842 pts (A4)" and "Page    1 rot:  90"
  const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"),
                                QRegularExpression::MultilineOption);
  const QRegularExpression rot(QStringLiteral("^Page\\s+\\d+ rot:\\s+(\\d+)"),
                               QRegularExpression::MultilineOption);
  auto sizes = size.globalMatch(text);
  auto rots = rot.globalMatch(text);
  while (sizes.hasNext()) {
    const auto m = sizes.next();
    PdfPage page{m.captured(1).toDouble(), m.captured(2).toDouble()};
    // Sizes and rotations are walked in step, one of each per page. A quarter turn either way
    // swaps the sides: 595 x 842 with rot 90 or 270 is shown as 842 x 595.
    if (rots.hasNext() && rots.next().captured(1).toInt() % 180 == 90) std::swap(page.Width, page.Height);
    info.PageSizes.push_back(page);
  }
  // The longest word's box taller than wide: the text is turned on its
  // page (a word of one narrow letter, such as "x", stands taller than wide
  // on any page).
  const QString boxes =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &ok);
  const QRegularExpression tag(
      QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re"));
  std::vector<bool> turned;
  double longest = 0;
  // Matches come in document order, so a page tag opens a new entry and the words after it count
  // for that page.
  for (auto it = tag.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      turned.push_back(false);
      longest = 0;
    } else if (!turned.empty()) {
      const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
      const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
      // Only a longer word may change the verdict: after a box 10 wide and 40 high has marked the
      // page as turned, an "x" of 5 x 7 is passed over.
      if (std::max(w, h) <= longest) continue;
      longest = std::max(w, h);
      turned.back() = h > w;
    }
  }
  for (size_t i = 0; i < info.PageSizes.size(); ++i) {
    PdfPage& page = info.PageSizes[i];
    const bool wide = page.Width > page.Height;
    // An upright 595 x 842 page with turned text counts as landscape, and a wide page with turned
    // text as portrait. A page without words goes by its shape.
    page.Landscape = i < turned.size() && turned[i] ? !wide : wide;
  }
  const QString all =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &ok);
  for (const QString& page : all.split(QLatin1Char('\f'))) info.Texts << page.simplified();
  // pdftotext ends each page with a form feed, so the split leaves one empty piece after the last
  // page. Just that one is dropped, which keeps a blank last page in the list.
  if (!info.Texts.isEmpty() && info.Texts.last().isEmpty()) info.Texts.removeLast();
  return info;
}

}  // namespace kbotest
