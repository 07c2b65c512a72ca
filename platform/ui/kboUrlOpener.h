// Opening an address or a document with the program the desktop associates
// with it (the web browser for a web address), through one injectable
// service, so that tests record what would be opened instead of opening it.
#pragma once

#include <QString>
#include <QStringList>

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands Target to the desktop without waiting; a text that names no
  // scheme is taken as a file path.
  virtual void OpenUrl(const QString& target) = 0;
};

// The opener in use; the desktop's unless a test installed another.
UrlOpener& UrlOpeners();
// Installs an opener (null restores the desktop's); answers the previous one.
UrlOpener* SetUrlOpener(UrlOpener* opener);

// Records what would be opened; installed while it lives.
class TestUrlOpener : public UrlOpener {
 public:
  TestUrlOpener();
  ~TestUrlOpener() override;
  void OpenUrl(const QString& target) override { Opened << target; }

  QStringList Opened;

 private:
  UrlOpener* FPrevious;
};
