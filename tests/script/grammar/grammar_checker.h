// A check of a grammar tree against the grammar format, for the tests of the
// built-in grammars and of any grammar written later: every element is a
// kind of the format or names a rule, every error key exists, and each
// attribute stands only where it means something and with a value it can
// take.
#pragma once

#include <QStringList>

class TzqXMLItem;

// The problems found, one line each naming the rule; empty for a sound grammar.
QStringList CheckGrammar(const TzqXMLItem* root);
