/*
 * Keeps texts under upper-cased keys in one process-wide table, so lookups ignore case.
 */
#include "model/kboRes.h"

QString TkboResources::Get(const QString& key) const {
  const QString k = key.startsWith(u'!') ? key.mid(1) : key;
  // With no text stored, "!Ok" comes back as "Ok", its case kept.
  return FTexts.value(k.toUpper(), k);
}

void TkboResources::Add(const QString& key, const QString& text) { FTexts.insert(key.toUpper(), text); }

TkboResources& kboResources() {
  static TkboResources resources;
  return resources;
}

QString kboGet(int id) { return kboResources().Get(QString::number(id)); }
