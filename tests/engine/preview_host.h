// A preview window of 800 x 600 pixels, shown, that the report puts its
// prepared pages and detail tabs in.
#pragma once

#include <memory>

#include "model/report/kboReport.h"
#include "preview/control/kboPreview.h"

inline std::unique_ptr<TkboPreview> ShowInPreview(TkboReport* report) {
  auto preview = std::make_unique<TkboPreview>();
  preview->resize(800, 600);
  preview->show();
  report->SetPreview(preview.get());
  return preview;
}
