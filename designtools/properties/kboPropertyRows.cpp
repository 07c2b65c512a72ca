/*
 * Flattens the nested property lists into the rows shown, and sorts event properties into a list
 * of their own.
 */
#include "designtools/properties/kboPropertyRows.h"

#include "model/propedit/kboPropertyList.h"
#include "platform/kernel/kboReflection.h"

namespace {

// Goes depth first, so nested rows follow their parent. Everything under a collapsed item is left
// out, even items that are themselves expanded.
void AddVisible(QList<TkboInspectorRow>& rows, const TkboPropertyList& list, int level) {
  for (int i = 0; i < list.Count(); ++i) {
    TkboPropertyItem* item = list.Items(i);
    rows.append({item, level});
    if (item->Expanded && item->SubProperty()) AddVisible(rows, *item->SubProperty(), level + 1);
  }
}

}  // namespace

QList<TkboInspectorRow> kboVisibleRows(const TkboPropertyList* list) {
  QList<TkboInspectorRow> rows;
  if (list) AddVisible(rows, *list, 0);
  return rows;
}

bool kboIsEventType(const QString& typeName) {
  const qsizetype at = typeName.indexOf(QLatin1String("Event"));
  // In "TkboClickEvent", 14 characters long, "Event" is found at 9 = 14 - 5.
  return typeName.startsWith(QLatin1String("Tkbo")) && at >= 4 && at == typeName.size() - 5;
}

void kboMoveEventRows(TkboPropertyList& properties, TkboPropertyList& events) {
  // SetCollection takes the item out of Properties and the next one moves to i, so i advances just
  // for items that stay.
  for (int i = 0; i < properties.Count();) {
    TkboPropertyItem* item = properties.Items(i);
    if (kboIsEventType(item->Editor()->GetPropInfo()->Type()))
      item->SetCollection(&events);
    else
      ++i;
  }
}
