// The editor of every event: the name of a script procedure, chosen among
// the script's procedures that fit the event. A double click on the value
// opens the code page at the procedure, and first writes an empty one when
// the event has none or names one the script lacks.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

class TkboEventProperty : public TkboStringProperty {
  KBO_CLASS(TkboEventProperty, TkboStringProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  // True when a procedure was written into the script. Raises "Could not
  // locate the main proc", with the event cleared, when the script has no
  // place for a new one.
  bool Edit() override;
  void GetValues() override;
};
