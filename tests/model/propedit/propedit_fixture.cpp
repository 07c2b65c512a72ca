/*
 * Publishes the fields and accessor pairs of TPeSubject under property names, which the tests look
 * up with FindProperty and hand to editors. An entry with a type name gives a plain number a type
 * of its own, by which a list can choose a special editor.
 */
#include "tests/model/propedit/propedit_fixture.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TPeSubject, c) {
  using S = TPeSubject;
  c.prop("Count", &S::FCount, &S::FCount);
  c.prop("Big", &S::FBig, &S::FBig);
  c.prop("Ratio", &S::FRatio, &S::FRatio);
  c.prop("Letter", &S::FLetter, &S::FLetter);
  c.prop("Text", &S::FText, &S::FText);
  c.prop("Kind", &S::FKind, &S::FKind);
  c.prop("Flag", &S::FFlag, &S::FFlag);
  c.prop("Letters", &S::FLetters, &S::FLetters);
  c.prop("Shade", &S::FShade, &S::FShade).type("TColor");
  c.prop("Result", &S::FResult, &S::FResult).type("TModalResult");
  c.prop("Keys", &S::FKeys, &S::FKeys).type("TShortCut");
  c.prop("Pointer", &S::FPointer, &S::FPointer).type("TCursor");
  c.prop("Stamp", &S::FStamp, &S::FStamp).type("TDateTime");
  c.prop("Day", &S::FDay, &S::FDay).type("TDate");
  c.prop("Hour", &S::FHour, &S::FHour).type("TTime");
  // Has a reader but no writer, so writes pass it over and its 7 stays.
  c.prop("Fixed", &S::FFixed);
  c.prop("Fragile", &S::Fragile, &S::SetFragile);
  c.prop("Link", &S::Link, &S::SetLink);
  c.prop("Typeface", &S::Typeface, &S::SetTypeface);
  c.prop("Any", &S::FAny, &S::FAny);
  c.method("OnPoke", "TkboNotifyEvent");
}
