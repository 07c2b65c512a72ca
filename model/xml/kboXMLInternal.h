// Helpers shared by the XML item, reader and writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <cstddef>

#include "model/xml/kboXML.h"

// Names compare with ASCII letters upper-cased and every other byte as it is.
bool kboSameNameNoCase(QByteArrayView a, QByteArrayView b);
// True when an unload marker ld="0" (any letter case) starts an attribute:
// at the start of the text or after a blank.
bool kboHasUnloadMarker(QByteArrayView text);
// Removes every unload marker ld="0" (any letter case) that starts an
// attribute (at the start of the text or after a blank), each with the blank
// before it; true when there was one.
bool kboRemoveUnloadMarkers(QByteArray& text);

// Room for items made one after another: one allocation for many. A block
// goes when its last item does and its reader has moved on.
struct TkboXMLItemBlock {
  static constexpr size_t Capacity = 64;
  std::atomic<size_t> Refs{1};  // the items in it, and the reader that fills it
  size_t Used = 0;
  alignas(TkboXMLItem) unsigned char Storage[Capacity * sizeof(TkboXMLItem)];

  void Release() {
    if (Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};
