// An expression memo beside an embedded data tree: the tree's insert text
// for its selection goes in at the memo's caret on a drop from that tree
// and on a double click in it. The expression and variables editors share
// this.
#pragma once

class QPlainTextEdit;
class TkboDataTreeForm;

// Accepts drags from Tree alone, and only while it has text to insert.
// The tree must live as long as the memo.
void kboAcceptDataTreeDrops(QPlainTextEdit& memo, TkboDataTreeForm& tree);
// The tree's insert text replaces the memo's selection; nothing happens
// when the selected node inserts nothing. The memo counts it as an edit.
void kboInsertFromDataTree(QPlainTextEdit& memo, const TkboDataTreeForm& tree);
