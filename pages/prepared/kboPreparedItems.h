// Checked reading of the XML items of prepared pages: the items come from
// files, so an index or a number in them is never trusted.
#pragma once

#include <QByteArrayView>

class TkboXMLItem;

namespace kbo {

// Child Index of Item; raises EListError outside 0..Count-1.
TkboXMLItem* ChildAt(const TkboXMLItem* item, int index);
// The attribute as an integer into Value; an absent or non-numeric attribute
// leaves Value unchanged and answers false.
bool ReadIntProp(const TkboXMLItem* item, QByteArrayView name, int& value);
// The attribute as an integer, Default when absent or non-numeric.
int IntProp(const TkboXMLItem* item, QByteArrayView name, int def = 0);
// The attribute as a number in the files' format, Default when absent or
// not a number.
double FloatProp(const TkboXMLItem* item, QByteArrayView name, double def = 0);

}  // namespace kbo
