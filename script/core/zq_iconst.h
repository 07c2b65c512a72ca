// The script engine's message texts, each named by the resource key that
// replaces it: built-in English at start-up, then the texts of the resource
// tables and of each language file the report library loads.
#pragma once

#include <QString>

struct TzqScriptMessages {
  QString SLangNotFound = QStringLiteral("Language '%s' not found");
  QString SInvalidLanguage = QStringLiteral("Invalid language definition");
  QString SIdRedeclared = QStringLiteral("Identifier redeclared: ");
  QString SUnknownType = QStringLiteral("Unknown type: ");
  QString SIncompatibleTypes = QStringLiteral("Incompatible types");
  QString SIdUndeclared = QStringLiteral("Undeclared identifier: ");
  QString SClassRequired = QStringLiteral("Class type required");
  QString SIndexRequired = QStringLiteral("Index required");
  QString SStringError = QStringLiteral("Strings doesn't have properties or methods");
  QString SClassError = QStringLiteral("Class %s does not have a default property");
  QString SArrayRequired = QStringLiteral("Array type required");
  QString SVarRequired = QStringLiteral("Variable required");
  QString SNotEnoughParams = QStringLiteral("Not enough actual parameters");
  QString STooManyParams = QStringLiteral("Too many actual parameters");
  QString SLeftCantAssigned = QStringLiteral("Left side cannot be assigned to");
  QString SForError = QStringLiteral("For loop variable must be numeric variable");
  QString SEventError = QStringLiteral("Event handler must be a procedure");
  QString SFileAccessDenied = QStringLiteral("Access to file \"%s\" denied");
  QString SFileReadQuestion = QStringLiteral("The report's script wants to read files in %s. Allow?");
  QString SFileWriteQuestion = QStringLiteral("The report's script wants to write the file \"%s\". Allow?");
  QString mbConfirm = QStringLiteral("Confirm");
};

// The one set of texts the engine formats its errors with.
TzqScriptMessages& zqScriptMessages();
