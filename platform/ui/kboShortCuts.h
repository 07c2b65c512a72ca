// Keyboard shortcuts as the component library holds them: a virtual-key
// number in the low byte with the Shift, Ctrl and Alt bits above it, and
// their texts ("Ctrl+A", "Shift+F5", "Alt+Backspace").
#pragma once

#include <QString>
#include <cstdint>

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// Key and modifier bits; the key keeps its low byte.
constexpr TShortCut ShortCut(int key, TShortCut modifiers) { return TShortCut((key & 0xFF) | modifiers); }

// "Ctrl+Shift+Alt+" in that order before the key's name; empty for 0 and for
// a key without a name.
QString ShortCutToText(TShortCut shortCut);
// The shortcut of a text as ShortCutToText writes it, letter case and the
// order of the modifiers ignored; false for any other text.
bool TryTextToShortCut(const QString& text, TShortCut& shortCut);
