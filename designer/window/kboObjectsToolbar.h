// The object tool bar's rules without its widgets: the order of the registry
// buttons, which button shows on which kind of page, the default sizes of
// new objects and bands in each unit, and the band of each band-menu tag.
#pragma once

#include <QList>

#include "model/bases/kboRegistries.h"
#include "model/kernel/kboGeometry.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboPage;

// The tag of the six fixed buttons (select, hand, zoom, text, format
// painter, band); the registry buttons carry their item's index.
constexpr int kboFixedButtonTag = 1000;
// Band menu tags from this one on make the band vertical.
constexpr int kboVerticalBandTag = 100;

enum class TkboToolbarPage { Code, Report, DotMatrix, Dialog, Data };
TkboToolbarPage kboToolbarPage(TkboPage* page);

// True when a registry item with a class has that category name.
bool kboCategoryHasObjects(const QString& categoryName);
// The registry indexes that get a button, in the order they are added:
// the categories with objects, then the classes without category, each pass
// from the registry's last item to its first.
QList<int> kboObjectButtonTags();
// Whether the button of that tag shows on the page kind: fixed buttons on
// report pages, registry buttons by their categories (a category button by
// those of its first class).
bool kboObjectButtonVisible(TkboToolbarPage page, int tag);

// Width and height of a new object, in pixels, for a class that brings none.
TkboPoint kboDefaultObjectSize(TkboDesignerUnits units);
// The height of a new horizontal band (the width and left of a vertical one).
double kboDefaultBandHeight(TkboDesignerUnits units);
// The band class of a band-menu tag (its value modulo 100, the order of the
// band kinds); null when none.
TkboClassRef kboBandClass(int tag);
