/*
 * Formats a text and falls back to the plain text when Format raises EConvertError; other
 * exceptions still reach the caller.
 */
#include "model/util/kboSafeFormat.h"

#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/values/kboSysUtils.h"

QString kboSafeFormat(const QString& text, std::initializer_list<Variant> args) {
  try {
    return Format(text, args);
  } catch (const EConvertError&) {
    return text;
  }
}

QString kboSafeFormatRes(const QString& key, std::initializer_list<Variant> args) {
  return kboSafeFormat(kboResources().Get(key), args);
}
