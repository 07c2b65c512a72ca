/*
 * Gives each listed action its glyph from the shared resources.
 */
#include "editors/common/kboButtonImages.h"

#include "model/util/kboRes.h"

void kboSetButtonImages(std::initializer_list<std::pair<QAction*, int>> buttons) {
  for (const auto& [button, image] : buttons) kboResources().SetGlyph(button, image);
}
