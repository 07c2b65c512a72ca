// Tool buttons of the editors show pictures of the designer's image list.
#pragma once

#include <initializer_list>
#include <utility>

class QAction;

// Each action takes the designer button image of its index.
void kboSetButtonImages(std::initializer_list<std::pair<QAction*, int>> buttons);
