/*
 * Stores the layout factory and shared layout, both null at first; replacing the shared layout
 * frees nothing.
 */
#include "model/bases/kboCustomDrawText.h"

TkboDrawTextClass kboDrawTextClass = nullptr;

namespace {
TkboCustomDrawText* gSharedDrawText = nullptr;
}  // namespace

TkboCustomDrawText::~TkboCustomDrawText() = default;

TkboCustomDrawText* kboSharedDrawText() { return gSharedDrawText; }

void kboSetSharedDrawText(TkboCustomDrawText* value) { gSharedDrawText = value; }
