// The designer's copy and paste. The clipboard holds plain text: the
// marker line, then one empty XML element per object in the serializer's
// attribute form, positions relative to the copied selection, pictures by
// their index in the designer's picture cache.
//
// The text may come from any program. Paste reads it one element at a time
// and stops cleanly at its end, at a class it does not know, at text it
// cannot read or at an object that fails to be made; it creates only
// objects the current page may hold, so what was pasted before a stop stays
// and is consistent: on the page, in the designer's objects, selected as
// pasted. A name that is taken or no identifier gets a fresh one; positions
// and sizes keep to the range the inspector keeps typed ones to. The time
// grows with the length of the text alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "designer/clipboard/kboClipboardText.h"

class TkboComponent;
enum TkboDesignerUnits : uint8_t;
class TkboCustomDesigner;
class TkboPictureCache;
class TkboXMLSerializer;
class TStringList;
namespace kbo {
class ClassInfo;
}

class TkboClipboard {
 public:
  // Text null: the system clipboard. The text is not owned.
  explicit TkboClipboard(TkboCustomDesigner* designer, TkboClipboardText* text = nullptr);
  ~TkboClipboard();
  TkboClipboard(const TkboClipboard&) = delete;
  TkboClipboard& operator=(const TkboClipboard&) = delete;

  static const QString& Marker();

  // Not owned; the designer assigns its cache.
  TkboPictureCache* PictureCache() const { return FPictureCache; }
  void SetPictureCache(TkboPictureCache* value) { FPictureCache = value; }

  // Writes the designer's selection to the clipboard.
  void Copy();
  // Reads the clipboard into the current page; the pasted objects that lie
  // on the page itself are selected (else the page is).
  void Paste();
  // The clipboard holds text starting with the marker.
  bool PasteAvailable() const;
  // What the last paste said of positions and sizes out of the designer's
  // range of lengths (the inspector's), with the values in Units: one line
  // for each value held to the range, and for each object passed over for a
  // value the range refuses or a text that is no number, and for each
  // picture refused. Empty when it took every value as it came.
  QStringList PasteNotes(TkboDesignerUnits units) const;

 private:
  class BandCover;
  struct PasteRun;
  struct PastedElement;
  // Notes the errors of a pasted picture object's picture.
  void NotePictureErrors(const TStringList& errors, const QString& name);
  QByteArray ObjectElement(TkboXMLSerializer& serializer, TkboComponent* c, double minLeft,
                           double minTop) const;
  // Whether the current page takes objects of this class.
  bool PageAccepts(const kbo::ClassInfo& cls, const PasteRun& run) const;
  // Reads, checks and places one element; false when the paste ends there.
  bool PasteElement(const QByteArray& name, const QByteArray& attrs, PasteRun& run);
  // Holds the object's position and size, as read from its element, to the
  // range; false, and nothing held, when the range refuses one of them or
  // its text is no number.
  bool HoldLengths(TkboComponent* c, const PastedElement& element);
  void Place(TkboComponent* c, const BandCover& bands);
  void GiveName(TkboComponent* c, const QString& keptName, PasteRun& run);
  // The object, made whole, joins the page's lists.
  void Join(TkboComponent* c, PasteRun& run);

  TkboCustomDesigner* FDesigner;
  std::unique_ptr<TkboSystemClipboardText> FSystemText;
  TkboClipboardText* FText;
  TkboPictureCache* FPictureCache = nullptr;
  // What the last paste noted, its values in pixels.
  struct TkboPasteNote {
    enum { NoNumber, OutOfRange, Held, Picture, NoPage } Kind;
    QString Object;
    size_t Length;  // Left, Top, Width, Height
    double Value;
    QString Text;  // as written, when it is no number; why a picture was refused
  };
  std::vector<TkboPasteNote> FNotes;
};
