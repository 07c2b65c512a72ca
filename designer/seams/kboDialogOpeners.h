// The dialogs the designer window opens but a layer above it supplies: the
// report-level dialogs and those of single properties. The design tools and
// editors libraries install an opener per dialog at start-up; a dialog
// without one is not available, and its command stays hidden or disabled.
#pragma once

#include <QString>
#include <functional>

class TObject;
class TkboCustomDesigner;

enum class TkboDesignerDialog {
  ddPageOptions,
  ddReportData,
  ddVariables,
  ddStyles,
  ddReportOptions,
  ddTabOrder,
  ddDesignerOptions,
  ddNewItem,
  ddAbout,
  ddConnections,
  ddFrame,
  ddFill,
  ddFont,
  ddHighlight,
  ddEvaluate,
  ddPicture,
  ddDataBand,
  ddGroup,
  ddMemo,
  ddDisplayFormat,
  ddSysMemo,
  ddHyperlink,  // the last: the openers are counted up to it
};

// Shows its dialog for the designer on Object (null for the report-level
// ones); true when the user confirmed it.
using TkboDialogOpener = std::function<bool(TkboCustomDesigner& designer, TObject* object)>;

// Installs the opener of a dialog; an empty one removes it.
void kboSetDialogOpener(TkboDesignerDialog dialog, TkboDialogOpener opener);
bool kboDialogAvailable(TkboDesignerDialog dialog);
// Runs the dialog's opener; false, and nothing shown, when it has none.
bool kboOpenDialog(TkboDesignerDialog dialog, TkboCustomDesigner& designer, TObject* object = nullptr);
// The expression editor, behind the designer's InsertExpression: it starts
// from Expr and answers the expression written, empty when cancelled.
using TkboExpressionOpener = std::function<QString(TkboCustomDesigner& designer, const QString& expr)>;
void kboSetExpressionOpener(TkboExpressionOpener opener);
bool kboExpressionEditorAvailable();
// Empty, and nothing shown, without an opener.
QString kboInsertExpression(TkboCustomDesigner& designer, const QString& expr);

// Removes every opener, the expression editor's too.
void kboClearDialogOpeners();
