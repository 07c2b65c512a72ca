// The range the designer holds an object's lengths to, wherever a value
// comes from: typed into the inspector or read from a paste. A value that
// is no finite number is refused, and so is a negative size; any other is
// held to what a drawing can hold (+-kboMaxAttrNumber), so that the object
// stays drawable.
#pragma once

#include <QString>
#include <optional>

class TObject;

// Whether the property of that name is a size of Obj: a width or a height,
// but a line's, which keeps its direction in their signs.
bool kboIsObjectSize(const QString& propName, const TObject* obj);

// The value held to the range; none for a value that is refused.
std::optional<double> kboHeldLength(double value, bool isSize);
