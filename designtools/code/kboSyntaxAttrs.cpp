/*
 * Turns the model's text into one class byte per character, kept line by line in FAttrs. SetSyntax
 * loads the lexer's keywords and settings and empties the cache, InvalidateAttrs cuts it short
 * after an edit, and UpdateAttrs grows it again down to a wanted line by way of Classify.
 * GetCharAttrs only reads the cache, so UpdateAttrs has to run first or the character counts as
 * plain text. The lexer works on UTF-8 bytes with positions from 1, while the cache counts
 * characters.
 */
#include "designtools/code/kboSyntaxAttrs.h"

#include <algorithm>

#include "designtools/code/kboSyntaxModel.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/grammar/zq_grammar.h"
#include "script/tools/zq_itools.h"

namespace {

const char* const SQLKeywords =
    "active,after,all,alter,and,any,as,asc,ascending,at,auto,base_name,before,begin,between,by,cache,call,"
    "cast,check,column,commit,committed,computed,conditional,constraint,containing,count,create,current,"
    "cursor,database,debug,declare,default,delete,desc,descending,distinct,do,domain,drop,else,end,"
    "entry_point,escape,exception,execute,exists,exit,external,extract,filter,for,foreign,from,full,function,"
    "generator,grant,group,having,if,in,inactive,index,inner,insert,into,is,isolation,join,key,left,level,"
    "like,merge,names,no,not,null,of,on,only,or,order,outer,parameter,password,plan,position,primary,"
    "privileges,procedure,protected,read,retain,returns,revoke,right,rollback,schema,select,set,shadow,"
    "shared,snapshot,some,suspend,table,then,to,transaction,trigger,uncommitted,union,unique,update,user,"
    "using,values,view,wait,when,where,while,with,work";

// Bytes below 32 are computed classes (and the tabs and line feeds that keep
// their own code); from 32 on they are the text standing in for one.
bool IsPlaceholder(char c) { return uchar(c) >= 32; }

// UTF-8 continuation bytes have 10 as their top two bits. In C3 A9, one character of two bytes,
// only C3 passes, so counting lead bytes counts characters.
bool IsLeadByte(char c) { return (uchar(c) & 0xC0) != 0x80; }

}  // namespace

TkboSyntaxAttrs::TkboSyntaxAttrs(const TkboSyntaxModel& model) : FModel(model) {
  // The editor reads one token at a time and skips blanks and comments itself.
  FLexer.SkipSpace = false;
  FLexer.TrackLines = false;
}

void TkboSyntaxAttrs::SetSyntax(const QString& name) {
  FSyntax = name;
  // LoadGrammar only adds to the list and may return before adding anything, so the old language's
  // words must go first.
  FLexer.Keywords.Clear();
  if (name.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0)
    LoadSQL();
  else
    LoadGrammar(name);
  InvalidateAttrs(1);
}

void TkboSyntaxAttrs::LoadSQL() {
  FLexer.Keywords.SetCommaText(QString::fromLatin1(SQLKeywords));
  FLexer.CommentLine1 = "--";
  FLexer.CommentLine2.clear();
  FLexer.SetCommentBlock1("/*,*/");
  FLexer.SetCommentBlock2(QByteArray());
  FLexer.StringQuotes = "\"";
  FLexer.HexSequence = "0x";
}

void TkboSyntaxAttrs::LoadGrammar(const QString& name) {
  TStringList languages;
  zqGetLanguageList(languages);
  bool known = false;
  // Names that begin with @ are in the list too but are not accepted as languages here.
  for (int i = 0; i < languages.Count(); ++i)
    if (!languages.Get(i).startsWith(u'@') && languages.Get(i).compare(name, Qt::CaseInsensitive) == 0)
      known = true;
  if (!known) return;
  TkboXMLDocument doc;
  try {
    TMemoryStream stream(zqGetLanguage(name));
    doc.LoadFromStream(stream);
  } catch (const Exception&) {
    return;  // a broken grammar highlights nothing
  }
  const TkboXMLItem* root = doc.Root();
  const int parserIndex = root->Find("parser");
  if (parserIndex < 0) return;
  const TkboXMLItem* parser = root->Items(parserIndex);
  for (int i = 0; i < parser->Count(); ++i) {
    const TkboXMLItem* item = parser->Items(i);
    const QByteArray key = item->Name().toLower();
    // The keywords element carries its words as the names of its children; other elements pass
    // their text to the lexer setting of that name.
    if (key == "keywords")
      for (int k = 0; k < item->Count(); ++k) FLexer.Keywords.Add(QString::fromUtf8(item->Items(k)->Name()));
    else
      zqApplyLexerText(key, item->Prop("text"), FLexer);
  }
}

void TkboSyntaxAttrs::InvalidateAttrs(int line) {
  FBusy = true;
  const auto done = kbo::ScopeGuard([this] { FBusy = false; });
  const size_t keep = size_t(std::max(std::max(line - 1, 1) - 1, 0));
  if (FAttrs.size() > keep) FAttrs.resize(keep);
}

void TkboSyntaxAttrs::UpdateAttrs(int upTo) {
  upTo = std::min(upTo, FModel.LineCount() - 1);
  // The size test makes repeated calls cheap: lines already cached are not lexed again.
  if (upTo < 0 || int(FAttrs.size()) > upTo) return;
  FBusy = true;
  const auto done = kbo::ScopeGuard([this] { FBusy = false; });

  // The text and its classes side by side, byte for byte: computed lines
  // spread each character's class over its bytes, missing ones stand in
  // with their own text.
  QByteArray text;
  QByteArray a;
  std::vector<QByteArray> lines;
  for (int i = 0; i < FModel.LineCount(); ++i) {
    QByteArray bytes = FModel.Lines().Get(i).toUtf8();
    if (i > 0) text += '\n';
    text += bytes;
    // The text runs to its end while the classes stop at upTo, so the lexer sees whole a comment
    // or string that goes on below the last wanted line.
    if (i > upTo) continue;
    if (i > 0) a += '\n';
    if (i < int(FAttrs.size())) {
      const QByteArray& attrs = FAttrs[size_t(i)];
      qsizetype c = -1;
      for (const char byte : bytes) {
        if (IsLeadByte(byte)) ++c;
        a += c >= 0 && c < attrs.size() ? attrs[c] : char(caText);
      }
    } else {
      a += bytes;
    }
    lines.push_back(std::move(bytes));
  }
  Classify(text, a);

  // The whole list is rebuilt, but lines cached before come back unchanged, because Classify
  // writes only over placeholders. No class has the code of a line feed, so the split gives one
  // part per line.
  FAttrs.clear();
  const QList<QByteArray> parts = a.split('\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const QByteArray& part = parts[qsizetype(i)];
    QByteArray attrs;
    attrs.reserve(part.size());
    // Back from bytes to characters: the class at a character's first byte stands for all of it.
    for (qsizetype b = 0; b < part.size(); ++b)
      if (IsLeadByte(lines[i][b])) attrs += part[b];
    FAttrs.push_back(attrs);
  }
}

void TkboSyntaxAttrs::Classify(const QByteArray& text, QByteArray& a) {
  const int n = int(a.size());
  // Takes a closed range of 1-based positions, cut at n because the text may be longer than the
  // classes. Settled classes, tabs and line feeds are below 32 and stay as they are.
  auto fill = [&](int from, int to, TCharAttr attr) {
    for (int q = from; q <= std::min(to, n); ++q)
      if (IsPlaceholder(a[q - 1])) a[q - 1] = char(attr);
  };
  FLexer.SetText(text);
  // Resume at the start of the last plain-text run: what comes before it is
  // settled, and a run of plain text never lies inside a comment or string.
  int start = 1;
  const qsizetype last = a.lastIndexOf(char(caText));
  if (last >= 0) {
    qsizetype first = last;
    while (first > 0 && a[first - 1] == char(caText)) --first;
    start = first == 0 ? 2 : int(first) + 1;
  }
  FLexer.SetPosition(start);
  while (FLexer.Position() <= n) {
    int p = FLexer.Position();
    FLexer.SkipSpaces();
    // Everything SkipSpaces passes over gets the comment class, the blanks between words included.
    fill(p, FLexer.Position() - 1, caComment);
    p = FLexer.Position();
    if (p > n) break;
    TCharAttr attr = caText;
    // Each getter gives an empty result when its kind of token does not start here, so the next
    // one is tried at the same place.
    const QByteArray word = FLexer.GetWord();
    if (!word.isEmpty())
      attr = FLexer.IsKeyword(word) ? caKeyword : caText;
    else if (!FLexer.GetNumber().isEmpty())
      attr = caNumber;
    else if (!FLexer.GetString().isEmpty())
      attr = caString;
    // A character that starts no token, such as an operator, would hold the loop here for good; it
    // is stepped over as plain text.
    if (FLexer.Position() <= p) FLexer.SetPosition(p + 1);
    fill(p, FLexer.Position() - 1, attr);
  }
  // Whatever the lexer left behind (a NUL in the text) is plain text.
  for (char& c : a)
    if (IsPlaceholder(c)) c = char(caText);
}

TCharAttributes TkboSyntaxAttrs::GetCharAttrs(int column, int line) const {
  TCharAttributes result = CharAttrBit(caText);
  if (line >= 1 && line <= int(FAttrs.size())) {
    const QByteArray& attrs = FAttrs[size_t(line - 1)];
    if (column >= 1 && column <= attrs.size()) {
      const uchar attr = uchar(attrs[column - 1]);
      // A tab kept its code 9, which is above caNumber, and so yields the empty set.
      result = attr <= caNumber ? CharAttrBit(TCharAttr(attr)) : 0;
    }
  }
  if (FModel.HasSelection()) {
    const QPoint s = FModel.SelStart(), e = FModel.SelEnd();
    // Line and column become one number, so that points compare by line first. The selection may
    // have been made backwards, hence min and max, and its end is left out: from column 3 to
    // column 6 of a line, columns 3, 4 and 5 are marked.
    const int p1 = s.y() * TkboSyntaxModel::MaxLength + s.x();
    const int p2 = e.y() * TkboSyntaxModel::MaxLength + e.x();
    const int point = line * TkboSyntaxModel::MaxLength + column;
    if (std::min(p1, p2) <= point && point < std::max(p1, p2)) result |= CharAttrBit(caBlock);
  }
  return result;
}
