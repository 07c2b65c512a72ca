#include "preview/layout/kboDockLayoutCheck.h"

#include <QDataStream>
#include <QDockWidget>
#include <QMainWindow>
#include <QSet>
#include <QToolBar>

namespace {

// The markers and flags of the format QMainWindow::saveState writes.
constexpr int kboLayoutVersionMarker = 0xff;
constexpr uchar kboDockStateMarker = 0xfd;
constexpr uchar kboToolBarStateMarker = 0xfc;
constexpr uchar kboSequenceMarker = 0xfc;
constexpr uchar kboTabMarker = 0xfa;
constexpr uchar kboWidgetMarker = 0xfb;
constexpr uchar kboDockVisible = 1, kboDockFloating = 2;
constexpr uchar kboToolBarShown = 1, kboToolBarVertical = 2;
// Far more than a window holds; Qt's own limits a widget's size at 2^24.
constexpr int kboMostLayoutItems = 64;
constexpr int kboDeepestLayoutNesting = 8;
constexpr int kboLargestLayoutSize = 1 << 25;
constexpr int kboDockAreas = 4;
constexpr quint32 kboLongestLayoutName = 2048;
// A floating window's frame: as large as the largest screens, and on them.
constexpr int kboLargestWindow = 8192;
constexpr int kboFarthestWindow = 1 << 16;

class TkboDockLayoutReader {
 public:
  TkboDockLayoutReader(const QByteArray& layout, const QMainWindow& window) : FStream(layout) {
    FStream.setVersion(QDataStream::Qt_5_0);
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>()) FDocks.insert(dock->objectName());
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) FToolBars.insert(bar->objectName());
  }

  bool Read() {
    if (Int() != kboLayoutVersionMarker || Int() != 0) return false;
    bool docks = false, toolBars = false;
    while (Ok() && !FStream.atEnd()) {
      const uchar marker = Byte();
      if (marker == kboDockStateMarker && !docks) {
        docks = true;
        if (!DockAreas()) return false;
      } else if (marker == kboToolBarStateMarker && !toolBars) {
        toolBars = true;
        if (!ToolBarLines()) return false;
      } else {
        return false;
      }
    }
    // A main window always writes both.
    return Ok() && docks && toolBars;
  }

 private:
  bool Ok() const { return FStream.status() == QDataStream::Ok; }
  uchar Byte() {
    quint8 value = 0;
    FStream >> value;
    return value;
  }
  int Int() {
    qint32 value = 0;
    FStream >> value;
    return value;
  }
  quint32 UInt() {
    quint32 value = 0;
    FStream >> value;
    return value;
  }
  bool InRange(int value, int low, int high) const { return Ok() && value >= low && value <= high; }
  bool Size() { return InRange(Int(), -1, kboLargestLayoutSize); }
  bool Sizes(int count) {
    for (int i = 0; i < count; ++i)
      if (!Size()) return false;
    return true;
  }
  // A name the window has, met for the first time: UTF-16 after its length
  // in bytes.
  bool Name(const QSet<QString>& known, QSet<QString>& met) {
    const quint32 bytes = quint32(Int());
    if (!Ok() || bytes % 2 != 0 || bytes > kboLongestLayoutName) return false;
    QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
    if (FStream.readRawData(raw.data(), int(bytes)) != int(bytes)) return false;
    QString name(qsizetype(bytes / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
      name[i] = QChar(char16_t(uchar(raw[2 * i]) << 8 | uchar(raw[2 * i + 1])));
    if (!known.contains(name) || met.contains(name)) return false;
    met.insert(name);
    return true;
  }

  bool DockAreas() {
    const int count = Int();
    if (!InRange(count, 0, kboDockAreas)) return false;
    QSet<int> areas;
    for (int i = 0; i < count; ++i) {
      const int area = Int();
      if (!InRange(area, 0, kboDockAreas - 1) || areas.contains(area)) return false;
      areas.insert(area);
      if (!Sizes(2) || !DockItems(1)) return false;
    }
    // The central widget's size, then the areas that own the four corners.
    if (!Sizes(2)) return false;
    for (int i = 0; i < 4; ++i) {
      const int corner = Int();
      if (!(corner == Qt::LeftDockWidgetArea || corner == Qt::RightDockWidgetArea ||
            corner == Qt::TopDockWidgetArea || corner == Qt::BottomDockWidgetArea))
        return false;
    }
    return Ok();
  }

  // A sequence or a tab group of docks and nested sequences.
  bool DockItems(int depth) {
    if (depth > kboDeepestLayoutNesting) return false;
    const uchar kind = Byte();
    int current = 0;
    if (kind == kboTabMarker)
      current = Int();
    else if (kind != kboSequenceMarker)
      return false;
    const uchar orientation = Byte();
    const int count = Int();
    if (!Ok() || (orientation != Qt::Horizontal && orientation != Qt::Vertical) ||
        !InRange(count, 0, kboMostLayoutItems) || !InRange(current, -1, count - 1))
      return false;
    for (int i = 0; i < count; ++i) {
      const uchar marker = Byte();
      if (marker == kboWidgetMarker) {
        if (!Name(FDocks, FDocksMet)) return false;
        const uchar flags = Byte();
        if (!Ok() || (flags & ~(kboDockVisible | kboDockFloating)) != 0) return false;
        // A floating dock's frame, else its place and size in the sequence
        // with its least and most size.
        if (flags & kboDockFloating) {
          if (!InRange(Int(), -kboFarthestWindow, kboFarthestWindow) ||
              !InRange(Int(), -kboFarthestWindow, kboFarthestWindow) ||
              !InRange(Int(), 0, kboLargestWindow) || !InRange(Int(), 0, kboLargestWindow))
            return false;
        } else if (!Sizes(4)) {
          return false;
        }
      } else if (marker == kboSequenceMarker) {
        if (!Sizes(4) || !DockItems(depth + 1)) return false;
      } else {
        return false;
      }
    }
    return Ok();
  }

  bool ToolBarLines() {
    const int lines = Int();
    if (!InRange(lines, 0, kboMostLayoutItems)) return false;
    for (int line = 0; line < lines; ++line) {
      const int area = Int();
      const int count = Int();
      if (!InRange(area, 0, kboDockAreas - 1) || !InRange(count, 0, kboMostLayoutItems)) return false;
      for (int i = 0; i < count; ++i) {
        if (!Name(FToolBars, FToolBarsMet)) return false;
        const uchar shown = Byte();
        if (!Ok() || (shown & ~(kboToolBarShown | kboToolBarVertical)) != 0 || !Sizes(2)) return false;
        if (!ToolBarFrame()) return false;
      }
    }
    return Ok();
  }

  // A tool bar's frame, two words, both 0 while it is docked. Floating, the
  // first holds (width << 16 | x + 0x7fff) << 1 | 1 and the second
  // height << 16 | y + 0x7fff. A frame as large as the words can say would
  // take gigabytes: it must be a window's size.
  bool ToolBarFrame() {
    const quint32 first = UInt(), second = UInt();
    if (!Ok()) return false;
    if (first == 0 && second == 0) return true;
    const int width = int((first >> 17) & 0x7fff), height = int(second >> 16);
    return (first & 1) != 0 && InRange(width, 0, kboLargestWindow) && InRange(height, 0, kboLargestWindow);
  }

  QDataStream FStream;
  QSet<QString> FDocks, FToolBars, FDocksMet, FToolBarsMet;
};

}  // namespace

bool kboDockLayoutFits(const QByteArray& layout, const QMainWindow& window) {
  return TkboDockLayoutReader(layout, window).Read();
}
