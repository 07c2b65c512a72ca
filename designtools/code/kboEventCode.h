// Script procedures for the events of report objects: finding those whose
// parameters fit an event type, finding one by name, and adding an empty one
// before the main block, in each of the four script languages. The languages
// and the event types are described by templates kept as resource texts
// under their names, so that a language file can replace them.
#pragma once

#include <QString>

class TStrings;

// Registers the built-in templates of the 4 languages and 10 event types,
// replacing texts of the same keys.
void kboAddEventTemplates();
// The value of one attribute of a language template ("proc", "begin",
// "end", "lastend", "openquote", "closequote"); empty when unknown.
QString kboLanguageTemplateValue(const QString& language, const QString& name);
// The parameter list, parentheses included, of a handler of EventType.
QString kboEventParams(const QString& eventType, const QString& language);
// Fills List with the names of the procedures that fit EventType.
void kboListEventHandlers(const TStrings& lines, const QString& language, const QString& eventType,
                          TStrings& list);
// The 0-based index of the line declaring procedure Name, -1 when absent.
int kboLocateEventHandler(const TStrings& lines, const QString& language, const QString& name);
// The 0-based index of the line before which a new procedure goes, -1 when none.
int kboEventHandlerInsertLine(const TStrings& lines, const QString& language);
// Inserts an empty handler and gives the 1-based number of its empty body
// line, -1 when nothing was inserted.
int kboAddEventHandler(TStrings& lines, const QString& language, const QString& eventType,
                       const QString& name);
// Replaces the lines by the language's empty program.
void kboEmptyScript(TStrings& lines, const QString& language);
