// A test designer whose expression editor gives the next queued answer (an
// empty one when none is left) and records the texts it was offered.
#pragma once

#include <deque>

#include "tests/designer/test_designer.h"

class AnsweringDesigner : public TestDesigner {
 public:
  QString InsertExpression(const QString& expr) override {
    Offered << expr;
    if (Answers.empty()) return QString();
    const QString answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  std::deque<QString> Answers;
  QStringList Offered;
};
