// The engine's cases made from choices, for the engine_script target: a
// report built in code from a small family of page shapes (page columns
// with a repeated header, groups, cross bands, subreports, keep-together,
// child bands, page headers and footers) over user data sets of a few
// records, and a PascalScript written from a grammar of what a script may
// do to a running report: make objects, link them into the properties the
// engine follows (Child, DataSet, Parent, a subreport's Page), free, clear
// or unlink them through themselves, their owner or their parent, and call
// the engine again (ShowBand, NewPage, NewColumn), each at the n-th call of
// a chosen event of a chosen band or view. Besides, what the objects are made
// of (a font, a frame, a highlight, a display format, a barcode's type and
// settings, a picture, ...) is freed, set or worked through its methods, all
// found in the script library's registry (kbofuzz::TPartWriter); the script
// runs also from the template's expressions (a memo's text with a display
// format, highlight conditions, both kinds of barcode, a data band's filter,
// a group's condition), and from the events of a form and controls the
// script makes, which a user works when the form is shown.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "fuzz/kboFuzz.h"

class TkboReport;

namespace kbofuzz {

// Where the choices of one statement of the script lie in the input.
struct TSpan {
  size_t Begin, End;
};

// What a case is made of besides the report: the steps of the user at the
// dialogs the run shows (kbofuzz::TDialogUser), and the spans of its
// statements, which a structure-aware mutation exchanges whole.
struct TEngineCase {
  QByteArray Steps;
  std::vector<TSpan> Statements;
};

// Builds the case the input's choices name into Report, a new one: its
// pages, bands, data sets and script.
TEngineCase BuildEngineCase(Input& input, TkboReport& report);

}  // namespace kbofuzz
