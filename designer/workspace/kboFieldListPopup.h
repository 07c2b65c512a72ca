// The drop button's list of data fields: a popup form holding a list of the
// field names, each drawn with the field image; a click on a name chooses it.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TkboPopupForm;
struct TkboFieldListRequest;

// Opens the list at Request's client bounds of Workspace; the form frees
// itself when it closes. Choose gets the clicked name.
TkboPopupForm* kboShowFieldList(QWidget* workspace, const TkboFieldListRequest& request,
                                const std::function<void(const QString&)>& choose);
