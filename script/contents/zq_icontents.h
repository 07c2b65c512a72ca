// The contents tree of a script: what it offers (functions by category,
// classes with their members, enumeration types, variables, constants) as
// nodes of the engine's XML tree, each with a "text" attribute a script
// author reads. The designer shows it beside the code and completes code
// from the member lists.
#pragma once

class TzqScript;
class TzqXMLItem;

namespace kbo {
class ClassInfo;
}

// Fills the tree of Script's own items below Item: the group nodes
// "Functions", "Classes", "Types", "Variables" and "Constants" (found without
// regard to case, else made), category nodes shared the same way, all other
// nodes appended. FunctionsOnly leaves the other groups empty.
void zqGenerateXMLContents(TzqScript* script, TzqXMLItem* item, bool functionsOnly);
// Appends below Item a node for every member of every class registration of
// Script whose class is AClass or one of its ancestors.
void zqGenerateMembers(TzqScript* script, const kbo::ClassInfo& aClass, TzqXMLItem* item);
