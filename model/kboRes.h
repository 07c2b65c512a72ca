// The resource manager: every user-visible text of the library under a short
// key. A key without a text comes back as itself.
#pragma once

#include <QHash>
#include <QString>

class TkboResources {
 public:
  // The text for Key; a leading "!" is dropped.
  QString Get(const QString& key) const;
  // Adds a key with its text, or replaces the text of a known key.
  void Add(const QString& key, const QString& text);

 private:
  QHash<QString, QString> FTexts;  // keys upper-cased
};

TkboResources& kboResources();
// The text of a numeric key ("200" for 200).
QString kboGet(int id);
