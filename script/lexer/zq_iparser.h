// The script engine's lexer: one source text, a current position and token
// readers that the translation drives one read at a time, moving back with
// SetPosition where an alternative fails. It knows no language: comment
// marks, quotes, the hexadecimal prefix, escapes, line handling, identifier
// characters and keywords are settings copied from a grammar.
//
// Text is bytes (UTF-8 is never decoded); positions count bytes from 1. The
// source is held with a NUL behind it, and no reader moves past that NUL.
// A reader that finds nothing returns an empty string and leaves the
// position where its optional skipping of blanks and comments left it.
#pragma once

#include <QByteArray>
#include <bitset>
#include <vector>

#include "platform/kernel/kboStringList.h"
#include "platform/kernel/kboTypes.h"

class TzqParser {
 public:
  TzqParser();
  TzqParser(const TzqParser&) = delete;
  TzqParser& operator=(const TzqParser&) = delete;

  // ---- settings (Clear restores them, except where noted) ----
  // Keywords and word-like comment marks match with case. Not touched by Clear.
  bool CaseSensitive = false;
  QByteArray CommentLine1 = "//";
  QByteArray CommentLine2;  // not touched by Clear
  // Only the first byte of these three is used.
  QByteArray StringQuotes = "'";
  QByteArray SkipChar;  // the line continuation ("_" in BasicScript)
  QByteArray HexSequence = "$";
  // Backslash escapes in strings; a doubled quote then splits two pieces.
  bool SpecStrChar = false;
  // Line feeds are blanks; off, only line feeds stop the skipping.
  bool SkipEOL = true;
  // Readers skip blanks and comments first; the code editor turns it off.
  bool SkipSpace = true;
  // SetText builds LineStarts. Not touched by Clear.
  bool TrackLines = true;
  TStringList Keywords;  // sorted, compares without case

  // Opening mark, comma, closing mark ("{,}"), split as comma text.
  const QByteArray& CommentBlock1() const { return FCommentBlock1; }
  const QByteArray& CommentBlock2() const { return FCommentBlock2; }
  void SetCommentBlock1(const QByteArray& value);
  void SetCommentBlock2(const QByteArray& value);
  const std::bitset<256>& IdentifierCharset() const { return FIdentifierCharset; }
  // The set becomes exactly the bytes of Chars.
  void SetIdentifierCharset(const QByteArray& chars);
  // Admits the bytes 128..255 (the UTF-8 of national letters) in identifiers.
  void IncludeNationalLetters();

  void Clear();

  // ---- text and position ----
  void SetText(const QByteArray& source);
  // The source followed by its NUL.
  const QByteArray& Text() const { return FText; }
  int Size() const { return FSize; }
  int Position() const { return FPosition; }
  // The first byte of the token being read: where the last skipping stopped.
  int LastPosition() const { return FLastPosition; }
  void SetPosition(int position);
  // 0, then the offset of every line feed; kept while TrackLines is on.
  const std::vector<int>& LineStarts() const { return FLineStarts; }

  // ---- readers ----
  void SkipSpaces();
  // Skips blanks and comments whatever SkipSpace says, then one run of line
  // ends; true when there was one.
  bool GetEOL();
  // An identifier-character run that does not start with a digit; keywords too.
  QByteArray GetWord();
  // GetWord, empty for a keyword (the position stays behind it).
  QByteArray GetIdent();
  bool IsKeyword(const QByteArray& word) const;
  // One ASCII punctuation character, without skipping.
  QByteArray GetChar();
  // Digits with an optional fraction and exponent, or HexSequence and hex
  // digits, returned with "$" for the prefix. "1..5" reads as 1.
  QByteArray GetNumber();
  // Adjacent quoted pieces and "#nn" codes, joined and returned in
  // apostrophes ("''" for the empty literal); empty when there is none.
  QByteArray GetString();
  // From just after "<" or "[" to the matching ">" or "]" (quotes skipped,
  // both kinds counted together); the position stays on the closing byte.
  QByteArray GetBracketText();

  // "line:column" of Position, both from 1; empty without line starts.
  QByteArray PositionText() const { return PositionText(FPosition); }
  // The same for any position.
  QByteArray PositionText(int position) const;
  // The offset of a column (X) on a line (Y); -1 for a line out of range.
  int OffsetOfPosition(TPoint point) const;

 private:
  struct Pair {
    QByteArray Open;
    QByteArray Close;
  };
  static void SplitCommentBlock(const QByteArray& value, QByteArray& stored, Pair& pair);

  // The byte at a position; the NUL at Size + 1 and beyond.
  uchar At(int position) const { return position >= 1 && position <= FSize ? uchar(FText[position - 1]) : 0; }
  bool IsIdentChar(int position) const { return FIdentifierCharset[At(position)]; }
  // The bytes at Position equal Mark (empty marks never match).
  bool Matches(int position, const QByteArray& mark) const;
  // A comment mark at Position: a mark of identifier characters ("rem")
  // only as a whole word, and without case unless CaseSensitive.
  bool MatchesMark(const QByteArray& mark) const;
  // Nothing but blanks from Position to the line end.
  bool OnlyBlanksToLineEnd(int position) const;
  // Skips a run of line feeds and carriage returns; true when there was one.
  bool SkipLineEnds();
  // The token starts here when the reader skips nothing.
  void StartToken();
  // Decimal digits, or HexSequence and hex digits, from P on; P moves behind
  // them. Code receives their value modulo 256.
  bool ReadInteger(int& p, int* code = nullptr) const;
  int ReadDigits(int p, bool hex) const;
  bool ReadQuotedPiece(QByteArray& result);
  bool ReadCodePiece(QByteArray& result);
  QByteArray TokenText() const { return FText.mid(FLastPosition - 1, FPosition - FLastPosition); }

  QByteArray FCommentBlock1;
  QByteArray FCommentBlock2;
  Pair FBlock1;
  Pair FBlock2;
  std::bitset<256> FIdentifierCharset;

  QByteArray FText = QByteArray(1, '\0');
  int FSize = 0;
  int FPosition = 1;
  int FLastPosition = 1;
  std::vector<int> FLineStarts;
};
