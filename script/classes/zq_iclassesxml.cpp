// The script XML tree for scripts.
#include "platform/io/kboStreams.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/files/zq_ifileaccess.h"
#include "script/tools/zq_itools.h"
#include "script/xml/zq_xml.h"

namespace zq_iclassesrtti {

namespace {

// An item to put into a tree: one the script made or one already in a tree.
// A document's root and other items the program holds alone stay where they
// are, as a new parent would free them under their holder.
TzqXMLItem& MovableItem(TzqMethodHelper* caller, int index) {
  // Required runs first, so the test below works on a checked reference. An item passes if it has
  // a parent, whoever made it, or if the script created it; only an item with neither is refused.
  auto& item = Required<TzqXMLItem>(caller, index);
  if (!item.Parent() && !zqIsScriptCreated(&item))
    throw EzqObjectError(QStringLiteral("The XML item belongs to its document and cannot be moved"));
  return item;
}

QByteArray Bytes(TzqMethodHelper* caller, int index) { return caller->ParamValue(index).AsUtf8(); }

}  // namespace

// The tests are not chained with else: a branch without a return, such as CLEAR, runs on to the
// final return and gives 0, as does an unknown name.
Variant CallXMLItem(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"CREATE") return zqObjectToVariant(instance);
  auto& item = Self<TzqXMLItem>(instance);
  // MovableItem runs while the argument is evaluated, so a refused item throws before AddItem is
  // entered and leaves the tree unchanged.
  if (name == u"ADDITEM") item.AddItem(&MovableItem(caller, 0));
  if (name == u"CLEAR") item.Clear();
  if (name == u"INSERTITEM") item.InsertItem(IntArg(caller, 0), &MovableItem(caller, 1));
  if (name == u"ADD") return zqObjectToVariant(item.Add());
  if (name == u"FIND") return item.Find(Bytes(caller, 0));
  // FindItem makes the child when no name matches, so this lookup can add a node to the tree.
  if (name == u"FINDITEM") return zqObjectToVariant(item.FindItem(Bytes(caller, 0)));
  if (name == u"ROOT") return zqObjectToVariant(item.Root());
  if (name == u"ITEMS.GET") return zqObjectToVariant(item.Items(IntArg(caller, 0)));
  if (name == u"PROP.GET") return Variant::FromUtf8(item.Prop(Bytes(caller, 0)));
  if (name == u"PROP.SET") item.SetProp(Bytes(caller, 0), Bytes(caller, 1));
  return 0;
}

// Names and texts are stored as UTF-8 bytes and decoded here; SetXMLItem encodes them again on the
// way back.
Variant GetXMLItem(TObject* instance, const QString& name) {
  auto& item = Self<TzqXMLItem>(instance);
  if (name == u"DATA") return zqIntToVariant(item.Data());
  if (name == u"COUNT") return item.Count();
  if (name == u"NAME") return Variant::FromUtf8(item.Name());
  if (name == u"PARENT") return zqObjectToVariant(item.Parent());
  if (name == u"TEXT") return Variant::FromUtf8(item.Text());
  return 0;
}

// COUNT and PARENT have no branch here, so assigning to them changes nothing.
void SetXMLItem(TObject* instance, const QString& name, const Variant& value) {
  auto& item = Self<TzqXMLItem>(instance);
  if (name == u"DATA") item.SetData(intptr_t(value.AsInt64()));
  if (name == u"NAME") item.SetName(value.AsUtf8());
  if (name == u"TEXT") item.SetText(value.AsUtf8());
}

Variant CallXMLDocument(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"CREATE") return zqObjectToVariant(instance);
  auto& document = Self<TzqXMLDocument>(instance);
  if (name == u"SAVETOSTREAM") document.SaveToStream(Required<TStream>(caller, 0));
  if (name == u"LOADFROMSTREAM") document.LoadFromStream(Required<TStream>(caller, 0));
  // The access check runs before the document touches the file, and the document opens the name
  // that the check returns, not the script's own string. Saving asks for Write, loading for Read.
  if (name == u"SAVETOFILE")
    document.SaveToFile(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Write));
  if (name == u"LOADFROMFILE")
    document.LoadFromFile(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Read));
  return 0;
}

Variant GetXMLDocument(TObject* instance, const QString& name) {
  // The root handed out here still belongs to the document: while it has no parent, MovableItem
  // refuses to put it into another tree unless the script made it.
  if (name == u"ROOT") return zqObjectToVariant(Self<TzqXMLDocument>(instance).Root());
  return 0;
}

}  // namespace zq_iclassesrtti
