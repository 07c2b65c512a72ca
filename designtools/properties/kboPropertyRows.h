// The rows the inspector's grid shows, and the split of a selection's rows
// into properties and events.
#pragma once

#include <QList>
#include <QString>

class TkboPropertyItem;
class TkboPropertyList;

struct TkboInspectorRow {
  TkboPropertyItem* Item = nullptr;
  int Level = 0;  // how deep the row's list is nested
};

// The rows of List in order, each expanded row followed by the visible rows
// of its nested list; none for null.
QList<TkboInspectorRow> kboVisibleRows(const TkboPropertyList* list);

// Event types are named "Tkbo…Event"; the word "Event" must first appear as
// the ending, so a "TkboEventThing" stays a property.
bool kboIsEventType(const QString& typeName);
// Moves the top-level event rows of Properties, in order, into Events.
void kboMoveEventRows(TkboPropertyList& properties, TkboPropertyList& events);
