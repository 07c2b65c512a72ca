/*
 * Checks barcodes along two routes. RenderSymbol draws one into an image that ZXing or zbarimg
 * decodes, while RunsOfPattern and RunsOfZint reduce our pattern and zint's dump to strings of
 * element letters that can be compared directly. The readers and RunsOfZint return an empty string
 * when they fail, and ReadZXing also when built without the library, so HaveZXing and HaveProgram
 * are there to tell a missing tool from an unreadable symbol.
 */
#include "tests/barcode/barcode_testutil.h"

#include "platform/kernel/kboClassBuilder.h"
#include "tests/barcode/report_testutil.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#ifdef KBO_HAVE_ZXING
// Has to stand before the include: it makes ZXing's text() return UTF-8 in a std::string, which
// ReadZXing passes on as it is.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#endif

KBO_CLASS_INFO(kbotest::TBarcodeBand, c) {}

namespace kbotest {

Barcode::Barcode(TkboBarcodeType typ, const QString& text) : B(kbo::Create<TkboBarcode>(nullptr)) {
  B->SetTyp(typ);
  B->SetText(text);
}

Barcode::~Barcode() { TObject::Free(B); }

QString PatternOf(TkboBarcode* barcode) {
  QString pattern;
  barcode->MakePattern(pattern);
  return pattern;
}

// Px scales the symbol's width, its height of 60 and the white margin of 10 that readers need
// around it. With a GetWidth() of 95 and px 2 the image is 230 x 160 at angle 0 or 180, and 160 x
// 230 at 90. The barcode keeps the angle afterwards.
QImage RenderSymbol(TkboBarcode* barcode, int px, double angle, bool showText) {
  const int w = barcode->GetWidth() * px;
  const int across = 60 * px;
  const int quiet = 10 * px;
  barcode->SetAngle(angle);
  const bool horizontal = angle == 0 || angle == 180;
  const int rw = horizontal ? w : across, rh = horizontal ? across : w;
  QImage image(rw + 2 * quiet, rh + 2 * quiet, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(&image);
    barcode->DrawBarcode(&canvas, TRect(quiet, quiet, quiet + rw, quiet + rh), showText);
  }
  return image;
}

bool HaveZXing() {
#ifdef KBO_HAVE_ZXING
  return true;
#else
  return false;
#endif
}

std::string ReadZXing(const QImage& image, const char* format, std::string* symbology, bool code39Extended) {
#ifdef KBO_HAVE_ZXING
  // The view only points into this image, so it must live until ReadBarcode is done. The line
  // length is passed along because QImage pads its rows to four bytes: 230 pixels take 232.
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                        int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormatFromString(format));
  hints.setTryCode39ExtendedMode(code39Extended);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  // On failure symbology is left untouched.
  if (!result.isValid()) return std::string();
  if (symbology) *symbology = result.symbologyIdentifier();
  return result.text();
#else
  return std::string();
#endif
}

bool HaveProgram(const char* name) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

std::string ReadZbar(const QImage& image, const QStringList& symbologies) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("symbol.png"));
  if (!image.save(file)) return std::string();
  // zbarimg applies its options in order, so everything is switched off first and then only the
  // requested symbologies are switched on.
  QStringList args{QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("--nodbus"),
                   QStringLiteral("-Sdisable")};
  for (const QString& name : symbologies) args << QStringLiteral("-S%1.enable").arg(name);
  args << file;
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), args);
  if (!zbar.waitForFinished(60000)) return std::string();
  // Trimming removes the newline zbarimg adds, but also any spaces at the ends of the data.
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString();
}

namespace {

// Widths may be in any unit, as Letters only compares them within one list.
struct Run {
  bool Bar;
  bool Half;
  int Width;
};

// Letters of the runs; an element wider than one and a half times the
// narrowest is wide.
QString Letters(std::vector<Run> runs) {
  while (!runs.empty() && !runs.front().Bar) runs.erase(runs.begin());
  while (!runs.empty() && !runs.back().Bar) runs.pop_back();
  // Both ends are bars by now, so a quiet zone can't influence the narrowest width, which is taken
  // over bars and spaces alike.
  int narrow = INT_MAX;
  for (const Run& r : runs) narrow = std::min(narrow, r.Width);
  QString out;
  for (const Run& r : runs) {
    // Kept in whole numbers: with a narrowest run of 2, a width of 3 is still narrow (6 > 6 fails)
    // and 4 is wide.
    const bool wide = r.Width * 2 > narrow * 3;
    out += r.Half ? u'h' : r.Bar ? (wide ? u'B' : u'b') : (wide ? u'S' : u's');
  }
  return out;
}

// Joins neighbours of the same kind, so three single black modules and one bar of width 3 give the
// same run. A half bar next to a full one stays separate.
void Append(std::vector<Run>& runs, bool bar, bool half, int width) {
  if (!runs.empty() && runs.back().Bar == bar && runs.back().Half == half)
    runs.back().Width += width;
  else
    runs.push_back(Run{bar, half, width});
}

}  // namespace

QString RunsOfPattern(TkboBarcode* barcode) {
  std::vector<Run> runs;
  for (QChar code : PatternOf(barcode)) {
    int width = 0;
    TkboBarLineType kind = white;
    barcode->GetModuleProps(code, width, kind);
    Append(runs, kind != white, kind == black_half, width);
  }
  return Letters(runs);
}

QString RunsOfZint(int zintType, const QString& data, const QStringList& extra) {
  QProcess zint;
  zint.start(QStringLiteral("zint"), QStringList{QStringLiteral("-b"), QString::number(zintType)} + extra +
                                         QStringList{QStringLiteral("--dump"), QStringLiteral("-d"), data});
  if (!zint.waitForFinished(30000) || zint.exitCode() != 0) return QString();
  // One line of hexadecimal bytes per row of modules, the first module in
  // the highest bit. Symbols of several rows (PostNet) have their tall bars
  // in the first row only and every bar in the last.
  std::vector<std::vector<bool>> rows;
  for (const QString& line :
       QString::fromLatin1(zint.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    std::vector<bool> modules;
    for (const QString& byte : line.split(u' ', Qt::SkipEmptyParts)) {
      // A row whose length is not a multiple of eight ends in a single digit.
      const int value = byte.toInt(nullptr, 16);
      // Each digit stands for four modules, highest bit first: "A0" gives 10100000, a lone "A"
      // just 1010.
      for (int bit = 4 * int(byte.size()) - 1; bit >= 0; --bit) modules.push_back((value >> bit) & 1);
    }
    rows.push_back(modules);
  }
  if (rows.empty()) return QString();
  const std::vector<bool>& all = rows.back();
  std::vector<Run> runs;
  for (size_t i = 0; i < all.size(); ++i) {
    // A module set in the last row but clear in the first belongs to a short bar. The index is
    // shared, so the first row must be as long as the last.
    const bool half = all[i] && rows.size() > 1 && !rows.front()[i];
    Append(runs, all[i], half, 1);
  }
  return Letters(runs);
}

}  // namespace kbotest
