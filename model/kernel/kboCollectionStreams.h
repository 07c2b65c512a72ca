// Collection-valued properties of report objects (highlights, formats,
// datasets, variables, styles) in the object's binary property data and as
// child elements of its XML element. Items of inherited collections are
// matched with their parent report's items by inherited name, and only
// their differences are written.
#pragma once

#include <QByteArray>

class TCollection;
class TPersistent;
class TReader;
class TWriter;
class TkboComponent;
class TkboXMLItem;

// While Component is being written by the XML serializer: a list holding, per
// item, a list with the item's attribute text. Otherwise the standard
// collection value.
void kboWriteCollectionStream(TCollection* collection, TWriter& writer, TkboComponent* component);
// Reads either form. Items of the standard form have their escaped texts
// decoded; attribute texts are applied with references resolved against the
// component's report.
void kboReadCollectionStream(TCollection* collection, TReader& reader, TkboComponent* component);
// Adds the child Name to Parent with an "item" element per item: its
// attributes against the defaults, or, for an item that Ancestor holds under
// the same inherited name, an InheritedName attribute and the differences
// from that item.
void kboWriteCollectionXML(TCollection* collection, const QByteArray& name, TkboXMLItem* parent,
                           TkboComponent* component, TCollection* ancestor = nullptr);
// Applies every child of Element. In an object that comes from a parent
// report, a child with an InheritedName updates the item of that inherited
// name (marking it inherited) and is skipped when there is none; every other
// child adds an item. The collection is not cleared first. With
// RefuseUnreadValues a value that cannot be read raises, naming the
// component, the element and the attribute.
void kboReadCollectionXML(TCollection* collection, TkboXMLItem* element, TkboComponent* component,
                          TCollection* ancestor = nullptr, bool refuseUnreadValues = false);
// Encodes (or decodes) the texts of Obj's published string and Variant
// properties for streams that carry 7-bit text only: each byte of the UTF-8
// text from 0x80 up becomes the byte 1 and the byte less 0x80.
void kboEscapeObjectStrings(TPersistent* obj, bool encode);
