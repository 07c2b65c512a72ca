// The text search of one preview control: the find dialog, F3 and the
// programmatic search, run on the control's main workspace. The text and
// the case flag are the program's (kboSearch); the page where the search
// goes on is the workspace's own.
#pragma once

#include <QElapsedTimer>
#include <QString>

class TkboPreviewWorkspace;

class TkboPreviewFind {
 public:
  explicit TkboPreviewFind(TkboPreviewWorkspace* workspace) : FWorkspace(workspace) {}

  // Asks for the text in the search dialog and searches when it is
  // confirmed; F3 may repeat the search afterwards, also after Cancel.
  void Find();
  // F3: searches on after the last hit, when allowed.
  void FindNext();
  // Searches for Text from the first page, or from the current one; answers
  // whether it was found.
  bool FindText(const QString& text, bool fromTop, bool caseSensitive);
  bool Found() const;
  // Ends the search: no hit is shown and the next search starts afresh.
  void ClearFind();
  // The control attached a report: the search ends and F3 does nothing.
  void Restart();
  // The control laid its pages out again (zoom, size, page change): the
  // next search draws its page again and F3 does nothing until then.
  void LayoutChanged();

  bool FindNextAllowed = false;
  // A search is under way: the window takes input between its pages.
  bool Searching() const { return FSearching; }
  // Ends the search under way before its next page, without a word.
  void Stop();

 private:
  // Both answer what is to be told of the search: why it ended without a
  // hit, or nothing (a hit, or a search that was stopped).
  QString Search(const QString& text, int fromPage, bool caseSensitive);
  // The workspace's search from where it stopped, with the window going on
  // between pages.
  QString Run();
  void Tell(const QString& outcome);
  bool Step(int page, int count);

  // How often the window goes on during a search, and how often the status
  // bar tells the page reached, in milliseconds.
  static constexpr int EventsInterval = 10;
  static constexpr int ProgressInterval = 100;

  TkboPreviewWorkspace* FWorkspace;
  bool FSearching = false;
  bool FStopped = false;
  // The search for the text found something before (F3 past the last hit).
  bool FHadHit = false;
  // Set at the search's first turn of a page.
  bool FProgressShown = false;
  QElapsedTimer FEventsClock, FProgressClock;
};
