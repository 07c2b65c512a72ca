// Numbers typed into a dialog's fields. Both decimal separators are read,
// and a text that is no number or lies outside the field's range marks the
// field (its text turns red) instead of reaching the object: a frame width
// of -5 or 1e300 would otherwise go straight to the drawing code.
#pragma once

#include <QString>
#include <optional>

#include "platform/values/kboNumberRange.h"

class QWidget;

// Widths of frame lines and shadows, in pixels: a line a page thick is the
// widest that makes sense.
constexpr TkboNumberRange kboFrameWidthRange{0, 1000};
// How much of the glass colour the light half takes.
constexpr TkboNumberRange kboBlendRange{0, 1};

// The number Text stands for, when it is one within Range.
std::optional<double> kboParseNumber(const QString& text, TkboNumberRange range);
// The same, marking Field while the text is no valid number and clearing
// the mark once it is.
std::optional<double> kboReadNumberField(QWidget& field, const QString& text, TkboNumberRange range);
// Marks Field, or clears its mark, for a check made elsewhere.
void kboMarkNumberField(QWidget& field, bool marked);
// Whether Field carries the mark.
bool kboNumberFieldMarked(const QWidget& field);
