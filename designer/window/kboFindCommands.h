// Find and replace in the text objects of the page shown or in the script,
// with the search dialog, find next and the question before each
// replacement.
#pragma once

#include <QString>

class TkboDesignerCore;
class TkboDesignerViews;

class TkboFindCommands {
 public:
  TkboFindCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboFindCommands(const TkboFindCommands&) = delete;
  TkboFindCommands& operator=(const TkboFindCommands&) = delete;

  // Once, when the window is made: the menus' commands.
  void Connect();

  void Find(bool replace);
  void FindNext();

  QString FindText, ReplaceText;
  bool CaseSensitive = false, ReplaceMode = false;
  // On a page the index in Objects where the next search starts; on the
  // code page the character position in the script (from 1).
  int SearchPosition = 0;

 private:
  bool FindOnPage();
  bool FindInScript();
  bool AskReplace();

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  bool FReplaceAll = false;
};
