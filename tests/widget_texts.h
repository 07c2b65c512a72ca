// The item texts a list or combo box shows, in order.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

inline QStringList ItemTexts(const QComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

inline QStringList ItemTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}
