/*
 * Unlists a band by pointer identity; later items close up, their indexes dropping by one.
 */
#include "engine/kboHeaderList.h"

#include <algorithm>

void TkboHeaderList::Remove(TkboBand* band) {
  const auto it = std::find_if(FItems.begin(), FItems.end(),
                               [band](const TkboHeaderListItem& item) { return item.Band == band; });
  if (it != FItems.end()) FItems.erase(it);
}
