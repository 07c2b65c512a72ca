// A style sheet: an ordered list of style collections, kept in a "kbq" file
// (root "stylesheet" with one "style" element per collection).
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TStream;
class TStrings;
class TkboStyles;

class TkboStyleSheet {
 public:
  TkboStyleSheet();
  ~TkboStyleSheet();
  TkboStyleSheet(const TkboStyleSheet&) = delete;
  TkboStyleSheet& operator=(const TkboStyleSheet&) = delete;

  void Clear();
  // Frees the collection at Index.
  void Delete(int index);
  // A new collection without a report, appended.
  TkboStyles* Add();
  int Count() const { return int(FItems.size()); }
  TkboStyles* GetItems(int index) const { return FItems[size_t(index)].get(); }
  // The first collection of that name in any letter case; null when none.
  TkboStyles* Find(const QString& name) const;
  // Its index; -1 when none.
  int IndexOf(const QString& name) const;
  // Empties List, then appends the collection names in order.
  void GetList(TStrings& list) const;

  // A malformed document raises and leaves the sheet as it was; one with
  // another root leaves it empty.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToStream(TStream& stream);
  // Writes through a temporary file that then replaces FileName.
  void SaveToFile(const QString& fileName);

 private:
  std::vector<std::unique_ptr<TkboStyles>> FItems;
};
