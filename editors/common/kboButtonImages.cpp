#include "editors/common/kboButtonImages.h"

#include <QAction>
#include <QIcon>

#include "model/util/kboRes.h"

void kboSetButtonImages(std::initializer_list<std::pair<QAction*, int>> buttons) {
  for (const auto& [button, image] : buttons)
    button->setIcon(QIcon(kboResources().DesignButtonImages().Pixmap(image)));
}
