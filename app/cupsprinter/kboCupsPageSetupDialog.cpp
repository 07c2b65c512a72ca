/*
 * Fills a paper list from a CUPS destination and reports the user's choice as a CUPS media name
 * and an orientation. Each list entry pairs a readable label with its media name, and that name is
 * what callers pass in and get back. The constructor fills both boxes before it selects anything,
 * because selection searches the entries.
 */
#include "app/cupsprinter/kboCupsPageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <algorithm>

cups_size_t kboCupsDefaultMedia(cups_dest_t* dest, cups_dinfo_t* info) {
  // Starts zeroed, so the media name is empty when neither lookup fills it.
  cups_size_t size{};
  if (ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA))
    if (const char* name = ippGetString(media, 0, nullptr))
      if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return size;
  cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
  return size;
}

TkboCupsPageSetupDialog::TkboCupsPageSetupDialog(cups_dest_t* dest, cups_dinfo_t* info, QWidget* parent)
    : QDialog(parent), FMedia(new QComboBox(this)), FOrientation(new QComboBox(this)) {
  setWindowTitle(tr("Page Setup"));
  const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    // A skipped media makes box positions differ from CUPS's indexes, so entries are found by
    // name.
    if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
    const char* label = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    const QString name = QString::fromUtf8(size.media);
    FMedia->addItem(label ? QString::fromUtf8(label) : name, name);
  }
  FDefaultMedia = QString::fromUtf8(kboCupsDefaultMedia(dest, info).media);
  FOrientation->addItem(tr("Portrait"), int(poPortrait));
  FOrientation->addItem(tr("Landscape"), int(poLandscape));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(tr("Paper:"), FMedia);
  form->addRow(tr("Orientation:"), FOrientation);
  form->addRow(buttons);
  Select(QString(), poPortrait);
}

void TkboCupsPageSetupDialog::Select(const QString& media, TPrinterOrientation orientation) {
  int index = FMedia->findData(media);
  // An index of -1 means not found: the default is tried next, then the first entry. In an empty
  // box index 0 selects nothing, and MediaName answers an empty string.
  if (index < 0) index = FMedia->findData(FDefaultMedia);
  FMedia->setCurrentIndex(std::max(index, 0));
  // The indexes follow the order in which the constructor adds the two orientations.
  FOrientation->setCurrentIndex(orientation == poPortrait ? 0 : 1);
}

QString TkboCupsPageSetupDialog::MediaName() const { return FMedia->currentData().toString(); }

TPrinterOrientation TkboCupsPageSetupDialog::Orientation() const {
  return TPrinterOrientation(FOrientation->currentData().toInt());
}
