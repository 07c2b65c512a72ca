// The output of a translation: finished elements of the intermediate
// program in source order. A node moves the ones its grammar element wrote
// into itself; a failing one takes them back. Elements stay light (names,
// raw texts, byte positions) until the translation has succeeded, since
// most of what the alternatives write is taken back again.
#pragma once

#include <QByteArray>
#include <deque>
#include <vector>

class TzqParser;
class TzqXMLItem;

class TzqILOutput {
 public:
  TzqILOutput() = default;
  ~TzqILOutput();
  TzqILOutput(const TzqILOutput&) = delete;
  TzqILOutput& operator=(const TzqILOutput&) = delete;

  // The number of finished elements at the top: what a node remembers.
  size_t Count() const { return FTop.size(); }
  // An empty element with the token (or replacement) text and a position.
  void AddMarker(const QByteArray& name, const QByteArray& text, int pos);
  // The elements from Count on become the children of a new element at
  // Pos; End, when not 0, is noted as pos1.
  void Wrap(const QByteArray& name, size_t count, int pos, int end = 0);
  // A unit's element with a copy of its translated program; none for an
  // empty unit.
  void AddUnit(const QByteArray& unit, const TzqXMLItem* program);
  // Takes back everything from Count on.
  void Truncate(size_t count);
  void Clear();
  // The texts of the markers from Count on, the last first.
  std::vector<QByteArray> MarkerTextsFrom(size_t count) const;
  // Appends the finished elements to Parent; Lexer turns positions into
  // position texts.
  void BuildInto(TzqXMLItem* parent, const TzqParser& lexer) const;

 private:
  enum class Kind : unsigned char { Marker, Wrapper, Unit };
  struct Element {
    Kind Type;
    QByteArray Name;
    QByteArray Text;  // a marker's text, a unit's name
    int Pos = 0;
    int End = 0;
    int FirstChild = 0;  // the children: FChildren[FirstChild ...]
    int ChildCount = 0;
    TzqXMLItem* Program = nullptr;  // a unit's, owned by FPrograms
  };
  void Build(const Element& e, TzqXMLItem* parent, const TzqParser& lexer) const;

  std::deque<Element> FElements;  // every element made, kept until Clear
  std::vector<int> FChildren;     // indexes into FElements, one run per wrapper
  std::vector<int> FTop;
  std::vector<TzqXMLItem*> FPrograms;
};
