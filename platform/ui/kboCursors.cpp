/*
 * Resolves cursor numbers to Qt cursors. A lookup tries the fixed shapes of StandardShape first,
 * then the process-wide map in Entered(), which the set and remove functions change, and ends at
 * the arrow.
 */
#include "platform/ui/kboCursors.h"

#include <QCursor>
#include <map>
#include <optional>

namespace {

// Numbers may share a shape, as crHourGlass and crSQLWait do. No value, as for -5 or a positive
// number, sends the callers to the map.
std::optional<Qt::CursorShape> StandardShape(TCursor cursor) {
  switch (cursor) {
    case crDefault:
    case crArrow:
      return Qt::ArrowCursor;
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return std::nullopt;
  }
}

// The program's own cursors.
std::map<TCursor, QCursor>& Entered() {
  static std::map<TCursor, QCursor> cursors;
  return cursors;
}

}  // namespace

QCursor kboScreenCursor(TCursor cursor) {
  if (const auto shape = StandardShape(cursor)) return QCursor(*shape);
  // Uses find, since operator[] would add an entry for an unknown number and make
  // kboHasScreenCursor true for it.
  const auto it = Entered().find(cursor);
  return it == Entered().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void kboSetScreenCursor(TCursor cursor, const QCursor& shape) { Entered()[cursor] = shape; }

void kboRemoveScreenCursor(TCursor cursor) { Entered().erase(cursor); }

// Tells an unknown number from crArrow, which kboScreenCursor cannot, as it gives the arrow for
// both.
bool kboHasScreenCursor(TCursor cursor) {
  return StandardShape(cursor).has_value() || Entered().count(cursor) > 0;
}
