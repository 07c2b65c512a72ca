/*
 * Routes requests to the installed opener, or to a shared desktop opener while gOpener is null.
 * The pointer owns nothing.
 */
#include "platform/ui/kboUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopUrlOpener : public UrlOpener {
 public:
  void OpenUrl(const QString& target) override {
    const QUrl url(target);
    QDesktopServices::openUrl(url.scheme().isEmpty() ? QUrl::fromLocalFile(target) : url);
  }
};

DesktopUrlOpener& DesktopOpener() {
  static DesktopUrlOpener opener;
  return opener;
}

UrlOpener* gOpener = nullptr;

}  // namespace

UrlOpener& UrlOpeners() { return gOpener ? *gOpener : DesktopOpener(); }

UrlOpener* SetUrlOpener(UrlOpener* opener) {
  UrlOpener* previous = gOpener;
  gOpener = opener;
  return previous;
}

// Test openers nest like a stack: each restores its predecessor, so destroy them in reverse order.
TestUrlOpener::TestUrlOpener() : FPrevious(SetUrlOpener(this)) {}

TestUrlOpener::~TestUrlOpener() { SetUrlOpener(FPrevious); }
