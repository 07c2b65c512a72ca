// Drawing of prepared pages is not available
// yet: each raises a clear error instead of doing nothing.
#include "pages/prepared/kboPreviewPages.h"

namespace {

[[noreturn]] void NotAvailable(const char* what) {
  throw EkboPreviewPagesError(
      QStringLiteral("%1 of prepared pages is not available").arg(QLatin1String(what)));
}

}  // namespace

void TkboPreviewPages::DrawPage(int, TCanvas*, double, double, double, double) { NotAvailable("Drawing"); }

void TkboPreviewPages::ObjectOver(int, int, int, Qt::MouseButton, Qt::KeyboardModifiers, double, double,
                                  double, TCursor&, TkboMouseIntEvents) {
  NotAvailable("Finding objects");
}
