/*
 * Looks up one destination by queue and optional instance, and copies its location or device out
 * as text before freeing it.
 */
#include "app/pdfjob/kboCupsQueue.h"

#include <cups/cups.h>

QString kboCupsQueueWhere(const QString& printer) {
  const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray instance = printer.section(QLatin1Char('/'), 1).toUtf8();
  if (name.isEmpty()) return {};
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  if (!dest) return {};
  const auto option = [dest](const char* key) {
    // A missing option gives an empty string, and so does one of blanks only, which lets the
    // device take its place.
    return QString::fromUtf8(cupsGetOption(key, dest->num_options, dest->options)).trimmed();
  };
  // (CUPS reports a device without the user name and password it may hold.)
  QString where = option("printer-location");
  if (where.isEmpty()) where = option("device-uri");
  cupsFreeDests(1, dest);
  return where;
}
