/*
 * Implements string lists in two layers. TStrings builds searching, name and value pairs, text and
 * comma-text conversion and streaming on a few primitives such as Get, Insert and Delete;
 * TStringList supplies these over a vector of lines with their objects, and adds sorting,
 * duplicate rules and ownership of the objects. Changes are bracketed by Changing and Changed,
 * which call the list's events only outside an update, so a bulk operation that opens an update
 * scope reports once however many lines it touches.
 */
#include "platform/kernel/kboStringList.h"

#include <algorithm>
#include <numeric>

#include "platform/io/kboFiles.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {
[[noreturn]] void IndexError(int index) {
  throw EStringListError(QStringLiteral("List index (%1) out of bounds").arg(index));
}

// Everything up to the space counts, so tabs and line breaks separate or force quotes in comma
// text just as a space does.
bool IsBlankOrControl(QChar c) { return c.unicode() <= u' '; }
}  // namespace

KBO_CLASS_INFO(TStrings, c) {}

void TStrings::Put(int index, const QString& s) {
  // Read before the delete, which takes the entry and its object reference out of the list.
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

int TStrings::Add(const QString& s) {
  const int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const QString& s, TObject* obj) {
  // The index has to come from Add: a sorted list chooses the place itself, or answers that of an
  // equal line.
  const int index = Add(s);
  PutObject(index, obj);
  return index;
}

void TStrings::InsertObject(int index, const QString& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

void TStrings::AddStrings(const TStrings& strings) {
  const auto update = kbo::UpdateScope(*this);
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

void TStrings::AddStrings(const QStringList& strings) {
  const auto update = kbo::UpdateScope(*this);
  for (const QString& s : strings) Add(s);
}

int TStrings::IndexOf(const QString& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString line = Get(i);
    const qsizetype p = line.indexOf(FNameValueSeparator);
    // A line without the separator has no name and is never matched, even when the whole line
    // equals the name.
    if (p >= 0 && CompareStrings(line.left(p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

void TStrings::Exchange(int index1, int index2) {
  const auto update = kbo::UpdateScope(*this);
  // The first entry is held aside because it is overwritten before the second one is written.
  const QString s = Get(index1);
  TObject* obj = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s);
  PutObject(index2, obj);
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  const auto update = kbo::UpdateScope(*this);
  const QString s = Get(curIndex);
  TObject* obj = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, obj);
}

bool TStrings::Equals(const TStrings& other) const {
  // Lines are compared exactly, letter case included, unlike in IndexOf, which goes through
  // CompareStrings. The attached objects are not compared.
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

void TStrings::Assign(TPersistent* source) {
  auto* src = kbo::As<TStrings>(source);
  if (!src) return TPersistent::Assign(source);
  // Without this, Clear would empty the source before it is copied.
  if (src == this) return;
  const auto update = kbo::UpdateScope(*this);
  Clear();
  FNameValueSeparator = src->FNameValueSeparator;
  AddStrings(*src);
}

void TStrings::DefineProperties(TFiler& filer) {
  auto* ancestor = kbo::As<TStrings>(filer.Ancestor());
  // With an ancestor, the lines are written only when they differ from its lines, and an ancestor
  // that is not a TStrings counts as different. Without one, an empty list writes nothing.
  const bool hasData = filer.Ancestor() ? !ancestor || !Equals(*ancestor) : Count() > 0;
  auto read = [this](TReader& reader) {
    reader.ReadListBegin();
    {
      const auto update = kbo::UpdateScope(*this);
      Clear();
      while (!reader.EndOfList()) Add(reader.ReadString());
    }
    reader.ReadListEnd();
  };
  auto write = [this](TWriter& writer) {
    writer.WriteListBegin();
    for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
    writer.WriteListEnd();
  };
  filer.DefineProperty(QStringLiteral("Strings"), read, write, hasData);
}

QString TStrings::Names(int index) const {
  const QString line = Get(index);
  const qsizetype p = line.indexOf(FNameValueSeparator);
  return p > 0 ? line.left(p) : QString();
}

QString TStrings::ValueFromIndex(int index) const {
  const QString line = Get(index);
  const qsizetype p = line.indexOf(FNameValueSeparator);
  // Only the first separator divides the line: with "=" as separator, "a=b=c" has the name "a" and
  // the value "b=c".
  return p >= 0 ? line.mid(p + 1) : QString();
}

QString TStrings::Values(const QString& name) const {
  const int i = IndexOfName(name);
  // A missing name and a name with an empty value both give an empty text; IndexOfName tells them
  // apart.
  return i < 0 ? QString() : ValueFromIndex(i);
}

void TStrings::SetValue(const QString& name, const QString& value) {
  // The whole line is replaced, so the name takes the letter case given here. An empty value keeps
  // the line, as the name and the separator.
  const QString line = name + FNameValueSeparator + value;
  const int i = IndexOfName(name);
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

QString TStrings::Text() const {
  QString result;
  for (int i = 0; i < Count(); ++i) {
    result += Get(i);
    // The last line gets a break too; SetText does not turn that final break into an extra empty
    // line.
    result += FLineBreak;
  }
  return result;
}

void TStrings::SetText(const QString& text) {
  const auto update = kbo::UpdateScope(*this);
  Clear();
  const qsizetype n = text.size();
  qsizetype start = 0;
  // Each round takes one line and the break after it. "a", CR LF, CR LF, "b" gives "a", an empty
  // line and "b"; a text that ends in a break leaves start at n, and no further line is added.
  while (start < n) {
    qsizetype p = start;
    while (p < n && text.at(p) != u'\r' && text.at(p) != u'\n') ++p;
    Add(text.mid(start, p - start));
    if (p < n && text.at(p) == u'\r')
      ++p;
    else if (p < n)
      ++p;  // a lone line feed
    else
      break;
    // The look back at the previous character keeps two line feeds in a row as two breaks.
    if (p < n && text.at(p) == u'\n' && text.at(p - 1) == u'\r') ++p;  // CR LF is one break
    start = p;
  }
}

QString TStrings::CommaText() const {
  QString result;
  for (int i = 0; i < Count(); ++i) {
    const QString s = Get(i);
    // An item is quoted when reading it back would otherwise split it or mistake its quotes: the
    // items a b and c"d become "a b","c""d".
    const bool quote = std::any_of(s.begin(), s.end(),
                                   [](QChar c) { return IsBlankOrControl(c) || c == u'"' || c == u','; });
    if (quote) {
      QString q = s;
      q.replace(u'"', QStringLiteral("\"\""));
      result += u'"' + q + u'"';
    } else {
      result += s;
    }
    if (i < Count() - 1) result += u',';
  }
  // A single empty line would give an empty text, which reads back as no lines at all; a pair of
  // quotes keeps it.
  if (result.isEmpty() && Count() == 1) result = QStringLiteral("\"\"");
  return result;
}

void TStrings::SetCommaText(const QString& text) {
  const auto update = kbo::UpdateScope(*this);
  Clear();
  const qsizetype len = text.size();
  qsizetype i = 0;
  bool notFirst = false;
  auto skipBlanks = [&] {
    while (i < len && IsBlankOrControl(text.at(i))) ++i;
  };
  while (i < len) {
    // At most one comma is consumed between two items, so "a,,b" reads as three items, the middle
    // one empty. Blanks alone separate as well: "a b" gives two items.
    if (notFirst && text.at(i) == u',') ++i;
    skipBlanks();
    if (i >= len) {
      // A comma at the end stands for one more, empty item: "a," gives "a" and an empty line. A
      // text of blanks only gets here with notFirst unset and adds nothing.
      if (notFirst) Add(QString());
    } else if (text.at(i) == u'"') {
      // A quoted item runs to the next single quote; doubled quotes stand for one.
      qsizetype j = i + 1;
      // A doubled quote is stepped over as a pair, so its second half cannot end the item. Without
      // a closing quote the item takes the rest of the text.
      while (j < len && (text.at(j) != u'"' || (j + 1 < len && text.at(j + 1) == u'"')))
        j += text.at(j) == u'"' ? 2 : 1;
      QString item = text.mid(i + 1, j - i - 1);
      Add(item.replace(QStringLiteral("\"\""), QStringLiteral("\"")));
      i = j + 1;
    } else {
      qsizetype j = i;
      while (j < len && !IsBlankOrControl(text.at(j)) && text.at(j) != u',') ++j;
      Add(text.mid(i, j - i));
      i = j;
    }
    skipBlanks();
    notFirst = true;
  }
}

QStringList TStrings::ToQStringList() const {
  QStringList list;
  list.reserve(Count());
  for (int i = 0; i < Count(); ++i) list << Get(i);
  return list;
}

void TStrings::BeginUpdate() {
  // The state changes while the count is still 0, and EndUpdate lowers the count before it does
  // the same. TStringList's Changing and Changed stay silent at any other count, so this order
  // lets the outermost pair be reported.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& stream) { SetText(QString::fromUtf8(stream.ReadAll())); }

void TStrings::SaveToStream(TStream& stream) const { stream.WriteBuffer(Text().toUtf8()); }

void TStrings::LoadFromFile(const QString& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStrings::SaveToFile(const QString& fileName) const {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

int TStrings::CompareStrings(const QString& a, const QString& b) const {
  return a.compare(b, Qt::CaseInsensitive);
}

KBO_CLASS_INFO(TStringList, c) {}

// Frees the owned objects directly, without the change events.
TStringList::~TStringList() {
  if (FOwnsObjects)
    for (Item& item : FList) FreeAndNil(item.Object);
}

void TStringList::CheckIndex(int index, bool allowEnd) const {
  // Count itself is valid only with allowEnd, for an insertion after the last line.
  if (index < 0 || index > Count() || (index == Count() && !allowEnd)) IndexError(index);
}

QString TStringList::Get(int index) const {
  CheckIndex(index);
  return FList[size_t(index)].Text;
}

void TStringList::Put(int index, const QString& s) {
  if (FSorted) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
  CheckIndex(index);
  Changing();
  FList[size_t(index)].Text = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FList[size_t(index)].Object;
}

void TStringList::PutObject(int index, TObject* obj) {
  // Allowed on a sorted list too, since the order depends on the lines alone.
  CheckIndex(index);
  Changing();
  FList[size_t(index)].Object = obj;
  Changed();
}

void TStringList::Insert(int index, const QString& s) {
  // A place chosen by the caller could break the order that Find's binary search needs. Add passes
  // this check by, calling InsertItem with the place Find gave.
  if (FSorted) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
  CheckIndex(index, true);
  InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const QString& s, TObject* obj) {
  Changing();
  FList.insert(FList.begin() + index, Item{s, obj});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject* obj = FList[size_t(index)].Object;
  // The entry goes before its object is freed, so that whatever the object's destruction sets off
  // finds no entry pointing to it.
  FList.erase(FList.begin() + index);
  if (FOwnsObjects) Free(obj);
  Changed();
}

void TStringList::Clear() {
  // An already empty list reports no change.
  if (FList.empty()) return;
  Changing();
  if (FOwnsObjects)
    for (Item& item : FList) FreeAndNil(item.Object);
  FList.clear();
  Changed();
}

int TStringList::Add(const QString& s) {
  if (!FSorted) {
    InsertItem(Count(), s, nullptr);
    return Count() - 1;
  }
  int index = 0;
  if (Find(s, index)) {
    // The duplicate rule applies to sorted lists only. Here the index of the line already there is
    // answered, and nothing changes or is reported.
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError)
      throw EStringListError(QStringLiteral("String list does not allow duplicates"));
  }
  InsertItem(index, s, nullptr);
  return index;
}

int TStringList::IndexOf(const QString& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

void TStringList::SetText(const QString& text) { TStrings::SetText(text); }

// Binary search, valid only while the lines are in the order of CompareStrings. Without a match,
// index is where s belongs: for "d" in "a", "c", "e" the search passes "c", stops before "e" and
// gives 2.
bool TStringList::Find(const QString& s, int& index) const {
  // With dupAccept the search goes on to the left, so that equal lines are
  // found at the first of them and a new one goes before them all.
  bool found = false;
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int cmp = CompareStrings(s, FList[size_t(mid)].Text);
    if (cmp > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (cmp == 0) {
        found = true;
        // With hi already at mid - 1, this ends the loop and leaves index at the match.
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::SortRange(const std::function<int(int, int)>& compare) {
  if (Count() < 2) return;
  Changing();
  // Indexes are sorted instead of the entries, so that compare can read the list by its old
  // positions throughout; the new order is swapped in at the end. If compare throws, the entries
  // stay as they were. Equal lines keep their relative order, and objects move with their lines.
  std::vector<int> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(FList[size_t(i)]);
  FList.swap(sorted);
  Changed();
}

void TStringList::Sort() {
  SortRange([this](int a, int b) { return CompareStrings(FList[size_t(a)].Text, FList[size_t(b)].Text); });
}

void TStringList::CustomSort(const std::function<int(TStringList&, int, int)>& compare) {
  // The comparison sees the list as it was before sorting.
  SortRange([&](int a, int b) { return compare(*this, a, b); });
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Sorted before the flag is set, because Find and Add trust the order as soon as FSorted is
  // true. Switching it off leaves the lines where they are.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // The order depends on CompareStrings, which has just changed its meaning, so Find would miss
  // lines in the old order.
  if (FSorted) Sort();
}

int TStringList::CompareStrings(const QString& a, const QString& b) const {
  return a.compare(b, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

KBO_CLASS_INFO(TWideStrings, c) {}
