// The glyphs of the commands the form description makes: the standard tool
// bar's actions (shared with the menus) and the code tool bar's file
// buttons, each its designer glyph with the greyed companion for the
// disabled state; the caption stays the tooltip.
#include <QAbstractButton>
#include <QAction>
#include <utility>

#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "model/util/kboRes.h"
#include "ui_kboDesignerForm.h"

void TkboDesignerForm::ApplyCommandGlyphs() {
  Ui::TkboDesignerForm& ui = *FUi;
  const std::pair<QAction*, int> actions[] = {
      {ui.NewItemCmd, 5},     {ui.NewReportCmd, 3},     {ui.OpenCmd, 1},    {ui.SaveCmd, 2},
      {ui.SaveAsCmd, 87},     {ui.PreviewCmd, 4},       {ui.NewPageCmd, 8}, {ui.NewDialogCmd, 9},
      {ui.DeletePageCmd, 10}, {ui.PageSettingsCmd, 11}, {ui.CutCmd, 12},    {ui.CopyCmd, 6},
      {ui.PasteCmd, 7},       {ui.UndoCmd, 13},         {ui.RedoCmd, 14},   {ui.GroupCmd, 15},
      {ui.UngroupCmd, 16}};
  for (const auto& [action, glyph] : actions) kboResources().SetGlyph(action, glyph);
  for (const auto& [button, glyph] :
       {std::pair<QAbstractButton*, int>{ui.OpenScriptB, 1}, {ui.SaveScriptB, 2}})
    kboResources().SetGlyph(button, glyph);
}
