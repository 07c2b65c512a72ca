// The bracketed expressions of a text object's text, in the order printing
// meets them.
#pragma once

#include <QString>
#include <functional>

// Each expression of Text between the marks Open and Close (nesting counted)
// is replaced by what Replace answers for it; the scan goes on after the
// replacement, so a value that looks like an expression is not taken again.
void kboReplaceExpressions(QString& text, const QString& open, const QString& close,
                           const std::function<QString(const QString& expression)>& replace);
