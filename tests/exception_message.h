// The message of the exception of class E that F throws. A test that expects
// a message fails when nothing is thrown; another class of exception fails
// the test as an error.
#pragma once

#include <gtest/gtest.h>

#include <QString>

template <class E, class F>
QString MessageOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "nothing was thrown";
  return QString();
}
