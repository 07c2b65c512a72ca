/*
 * Turns a command group's rows into QActions and files each under its id; the map holds QPointers,
 * so a control that Qt has since destroyed is answered as null.
 */
#include "designer/window/kboActionTable.h"

#include <QAction>

#include "designer/window/kboCommandWiring.h"
#include "model/util/kboRes.h"

void TkboActionTable::Make(QObject* parent, QObject* context, std::initializer_list<TkboActionRow> rows) {
  for (const TkboActionRow& row : rows) {
    auto* action = new QAction(row.CaptionKey ? kboGet(row.CaptionKey) : QString(), parent);
    action->setObjectName(QString::fromLatin1(row.Name));
    action->setSeparator(row.CaptionKey == 0);
    action->setCheckable(row.Checkable);
    if (row.CaptionKey) action->setProperty(kboCaptionKeyProperty, row.CaptionKey);
    if (row.HintKey) {
      action->setProperty(kboHintKeyProperty, row.HintKey);
      action->setToolTip(kboGet(row.HintKey));
    }
    // Tested with >= 0 because 0 is a usable image index, unlike the two key fields, where 0
    // stands for absent.
    if (row.Glyph >= 0) kboResources().SetGlyph(action, row.Glyph);
    if (!row.Shortcut.isEmpty()) action->setShortcut(row.Shortcut);
    if (row.Handler) kboOnTriggered(action, context, row.Handler);
    Add(row.Id, action);
  }
}

// A second control under the same id replaces the first in the map without deleting it.
void TkboActionTable::Add(int id, QObject* control) { FControls[id] = control; }

QObject* TkboActionTable::Control(int id) const {
  const auto found = FControls.find(id);
  return found == FControls.end() ? nullptr : found->second.data();
}

QAction* TkboActionTable::Action(int id) const { return qobject_cast<QAction*>(Control(id)); }
