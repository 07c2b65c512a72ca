/*
 * Brings two-dimensional barcodes into forms that tests can compare: a drawn picture, or rows of
 * '1' and '0' from the generator or from the zint program. ModuleRows and ZintMatrix share one row
 * format, so their results compare directly. RenderSymbol2D changes the generator it is given: the
 * text stays off and the rotation stays set afterwards.
 */
#include "tests/barcode/twod/twod_testutil.h"

#include <QProcess>
#include <QTemporaryDir>

#include "tests/platform/canvas_testutil.h"

namespace kbotest {

QImage RenderSymbol2D(TkboBarcode2DBase* generator, double scale, int rotation) {
  generator->SetShowText(false);
  generator->SetRotation(rotation);
  int w = int(generator->GetWidth() * scale * generator->Zoom()) + 1;
  int h = int(generator->GetHeight() * scale * generator->Zoom()) + 1;
  // A quarter turn exchanges the sides, so the image must follow.
  if (rotation == 90 || rotation == 270) std::swap(w, h);
  Surface s(w + 20, h + 20);
  generator->Draw(s.Canvas.get(), scale, scale, 10, 10);
  s.Canvas->ReleaseHandle();
  return s.Image;
}

std::vector<QString> ModuleRows(const TkboBarcode2DBase* generator) {
  std::vector<QString> rows;
  for (int r = 0; r < generator->RowCount(); ++r) {
    QString row;
    for (int c = 0; c < generator->ColumnCount(); ++c) row += generator->IsDark(r, c) ? u'1' : u'0';
    rows.push_back(row);
  }
  return rows;
}

std::vector<QString> ZintMatrix(int zintType, const QStringList& args, const QByteArray& data) {
  QTemporaryDir dir;
  QFile input(dir.filePath(QStringLiteral("data")));
  if (!input.open(QIODevice::WriteOnly) || input.write(data) != data.size()) return {};
  // Closing writes out buffered data before zint opens the file.
  input.close();
  QProcess zint;
  zint.start(QStringLiteral("zint"),
             QStringList{QStringLiteral("-b"), QString::number(zintType), QStringLiteral("--dump"),
                         QStringLiteral("--input=") + input.fileName()} +
                 args);
  // A zint that cannot be started also ends here, as the wait then fails.
  if (!zint.waitForFinished(30000) || zint.exitCode() != 0) return {};
  // One line of hexadecimal digits per row, the first module in the highest
  // bit; a row whose length is no multiple of four ends in a partial digit.
  std::vector<QString> rows;
  for (const QString& line :
       QString::fromLatin1(zint.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    QString row;
    for (const QString& group : line.split(u' ', Qt::SkipEmptyParts)) {
      const int value = group.toInt(nullptr, 16);
      // The group's length sets the number of bits, which keeps leading zeros: "05" gives
      // 00000101.
      for (int bit = 4 * int(group.size()) - 1; bit >= 0; --bit) row += (value >> bit) & 1 ? u'1' : u'0';
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kbotest
