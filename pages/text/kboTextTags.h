// The tag parser of memo text: it strips the HTML-like tags (<b>, <i>, <u>,
// <strike>, <sub>, <sup>, <nowrap>, <font color=...>) from each source line and
// keeps one formatting record per remaining character, line by line, in step
// with the display lines of the text layout. Characters are Unicode code
// points throughout: a surrogate pair is one character, one record and one
// step of a record's Position.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/values/kboUtf8.h"

KBO_ENUM(TSubStyle, ssNormal, ssSubscript, ssSuperscript)

// The formatting of one character.
struct TkboHTMLTag {
  // 1-based index of the character in the layout's source text: the source
  // lines with their tags, each followed by CR LF.
  int32_t Position = 0;
  int32_t FontSize = 0;
  // 1 for subscript: the layout draws the character that many font sizes lower.
  int32_t LowerBaseline = 0;
  TFontStyles Style;
  TColor Color = clBlack;
  // Formatted as the character before it, so no new run starts here.
  bool SameRun = false;
  // FontSize differs from the default; the layout narrows such characters.
  bool Reduced = false;
  // Inside a no-wrap section: a space here is no break point.
  bool NoWrap = false;
  TSubStyle SubStyle = ssNormal;

  // Copies every field except NoWrap, which belongs to the character itself.
  void Assign(const TkboHTMLTag& source);
  // The tags that put a text into this record's formatting: written in front
  // of the text carried over to the next page.
  QString OpeningTags() const;
};

// The records of one display line, in order.
class TkboHTMLTags {
 public:
  TkboHTMLTag& Add(const TkboHTMLTag& record);
  int Count() const { return int(FItems.size()); }
  // Raise EListError for an index out of range.
  TkboHTMLTag& Items(int index);
  const TkboHTMLTag& Items(int index) const;
  void Clear() { FItems.clear(); }

 private:
  friend class TkboHTMLTagsList;
  std::vector<TkboHTMLTag> FItems;
};

// The parser's state, which carries over from line to line.
struct TkboHTMLTagState {
  TColor Color = clBlack;
  int32_t FontSize = 0;
  TFontStyles Style;
  int32_t LowerBaseline = 0;
  bool NoWrap = false;
  TSubStyle SubStyle = ssNormal;
  // Position of the next character in the source text; the layout adds 2 for
  // each line end.
  int32_t Position = 1;
};

// The record lines of one text and the parser's state.
class TkboHTMLTagsList : public TkboHTMLTagState {
 public:
  // Stores the defaults, resets the state to them with Position 1 and frees
  // all lines: called once per text, before its first line.
  void SetDefaults(TColor defaultColor, int defaultSize, TFontStyles defaultStyle);
  // Removes the recognised tags from S, updates the state and appends one
  // record per remaining character to the last line. A line left empty
  // becomes a single space with one record.
  void ParseLine(QString& S);
  // The same on code points: answers the characters that remain.
  std::u32string ParseLine(std::u32string_view s);
  // Starts a new line unless the list is empty (the first record creates it).
  void NewLine();
  // Moves the records from KeepCount on into a new last line while a source
  // line is wrapped. AddBreak: the old line ends with an added hyphen, which
  // gets a copy of the record before it.
  void SplitLine(int keepCount, bool addBreak);
  // One cut of the last line by SplitLine.
  struct TSplit {
    int KeepCount = 0;
    bool AddBreak = false;
  };
  // The same as SplitLine for each cut in order, in one pass over the
  // records however many cuts a long line gets.
  void SplitLines(const std::vector<TSplit>& splits);

  int Count() const { return int(FLines.size()); }
  // Raise EListError for an index out of range.
  TkboHTMLTags& Items(int index);
  const TkboHTMLTags& Items(int index) const;
  void Clear() { FLines.clear(); }
  // Drops the lines from First up to Last (exclusive).
  void EraseLines(int first, int last) { FLines.erase(FLines.begin() + first, FLines.begin() + last); }
  // The record before the last one, looking back into the previous line;
  // null when there is none.
  TkboHTMLTag* PrevTag();
  // A new record at the end of the last line (creating the first line).
  TkboHTMLTag& AppendRecord();

  // The lines and the parser's state at one point, to go back to after a
  // trial layout.
  struct TMark {
    int Lines = 0;
    TkboHTMLTagState State;
  };
  TMark Mark() const;
  // Drops the lines added since the mark and takes its state back.
  void Restore(const TMark& mark);

  // Tags are recognised only when set; otherwise every character is plain.
  bool TagsEnabled = true;

  TColor DefaultColor = clBlack;
  int32_t DefaultSize = 0;
  TFontStyles DefaultStyle;

 private:
  void AddTag();
  // Applies the tag starting at s[i] ("<") and returns its length in code
  // points, or 0 when no tag starts there.
  int ApplyTag(std::u32string_view s, size_t i);
  int ApplyFontColor(std::u32string_view s, size_t i);

  std::vector<std::unique_ptr<TkboHTMLTags>> FLines;
};
