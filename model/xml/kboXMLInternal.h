// Helpers shared by the XML item, reader and writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Names compare with ASCII letters upper-cased and every other byte as it is.
bool kboSameNameNoCase(QByteArrayView a, QByteArrayView b);
// Where the unload marker ld="0" starts in an attribute text (as the first
// attribute or after a blank, any letter case); -1 when absent.
qsizetype kboFindUnloadMarker(const QByteArray& text);
