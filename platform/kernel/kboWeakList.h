// A list of weak references that reads as a list of the objects still
// alive: what a window keeps of objects it shows or has selected from one
// event to the next (the designer's objects of a page, its selection, the
// inspector's objects). A script run or an edit may free any of them
// meanwhile; a freed one drops out of every read at once, whenever its
// memory goes, and out of the storage at the next change of the list.
//
// Reads never change the storage, so a loop over the list may free the
// objects it visits. Counting and indexing walk the list: loops go over it
// with its iterators.
#pragma once

#include <QList>
#include <initializer_list>
#include <iterator>

#include "platform/kernel/kboWeak.h"

namespace kbo {

template <class T>
class WeakList {
  using Storage = QList<Weak<T>>;

 public:
  // Walks the objects still alive.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    const_iterator() = default;
    const_iterator(typename Storage::const_iterator at, typename Storage::const_iterator end)
        : FAt(at), FEnd(end) {
      Skip();
    }
    T* operator*() const { return FAt->get(); }
    const_iterator& operator++() {
      ++FAt;
      Skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const const_iterator& other) const { return FAt == other.FAt; }

   private:
    void Skip() {
      while (FAt != FEnd && !*FAt) ++FAt;
    }
    typename Storage::const_iterator FAt, FEnd;
  };
  using iterator = const_iterator;
  using value_type = T*;

  WeakList() = default;
  WeakList(std::initializer_list<T*> objects) {  // NOLINT: a list of objects converts as a QList does
    for (T* obj : objects) append(obj);
  }
  WeakList(const QList<T*>& objects) {  // NOLINT: as above
    for (T* obj : objects) append(obj);
  }

  // The objects alive, in order: a list of one call.
  QList<T*> Live() const { return QList<T*>(begin(), end()); }
  // The references themselves, for a loop whose steps may free what the
  // list names or change the list.
  QList<Weak<T>> References() const { return FItems; }
  operator QList<T*>() const { return Live(); }  // NOLINT: reads as the list it stands for

  const_iterator begin() const { return const_iterator(FItems.cbegin(), FItems.cend()); }
  const_iterator end() const { return const_iterator(FItems.cend(), FItems.cend()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  qsizetype size() const { return std::distance(begin(), end()); }
  qsizetype count() const { return size(); }
  bool isEmpty() const { return begin() == end(); }
  // The first object alive; null for none.
  T* first() const { return isEmpty() ? nullptr : *begin(); }
  // The Index-th object alive; null past the end.
  T* value(qsizetype index) const {
    for (T* obj : *this)
      if (index-- == 0) return obj;
    return nullptr;
  }
  T* at(qsizetype index) const { return value(index); }
  T* operator[](qsizetype index) const { return value(index); }
  qsizetype indexOf(const T* obj) const {
    qsizetype index = 0;
    for (T* each : *this) {
      if (each == obj) return index;
      ++index;
    }
    return -1;
  }
  bool contains(const T* obj) const { return obj && indexOf(obj) >= 0; }

  // Changes drop what was freed.
  void append(T* obj) {
    // Pruned as the storage doubles: what was freed costs no more than what
    // lives, and appending stays linear.
    if (FItems.size() >= 2 * FPruned + 8) {
      Prune();
      FPruned = FItems.size();
    }
    if (obj) FItems.append(Weak<T>(obj));
  }
  void append(const QList<T*>& objects) {
    for (T* obj : objects) append(obj);
  }
  WeakList& operator<<(T* obj) {
    append(obj);
    return *this;
  }
  // How many times Obj was listed.
  qsizetype removeAll(const T* obj) {
    qsizetype removed = 0;
    FItems.removeIf([obj, &removed](const Weak<T>& each) {
      const bool found = obj && each.get() == obj;
      removed += found;
      return found || !each;
    });
    FPruned = FItems.size();
    return removed;
  }
  void clear() {
    FItems.clear();
    FPruned = 0;
  }

  bool operator==(const WeakList& other) const { return Live() == other.Live(); }
  bool operator==(const QList<T*>& other) const { return Live() == other; }

 private:
  void Prune() {
    FItems.removeIf([](const Weak<T>& each) { return !each; });
  }
  Storage FItems;
  qsizetype FPruned = 0;
};

}  // namespace kbo
