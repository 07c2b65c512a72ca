// Helpers shared by the XML item, reader and writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Names compare with ASCII letters upper-cased and every other byte as it is.
bool kboSameNameNoCase(QByteArrayView a, QByteArrayView b);
// True when an unload marker ld="0" (any letter case) starts an attribute:
// at the start of the text or after a blank.
bool kboHasUnloadMarker(QByteArrayView text);
// Removes every unload marker ld="0" (any letter case) that starts an
// attribute (at the start of the text or after a blank), each with the blank
// before it; true when there was one.
bool kboRemoveUnloadMarkers(QByteArray& text);
