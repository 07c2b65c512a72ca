// A named pipe for tests of code that must never wait on one. A reader (or
// writer) that opens it as a file would wait in open() for another end that
// never comes; the pipe's guard then comes as that end, once the code has
// been given long enough, so that the test goes on and fails instead of
// blocking the suite.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TNamedPipe {
 public:
  explicit TNamedPipe(const QString& path) : FPath(QFile::encodeName(path)) {
    FMade = ::mkfifo(FPath.constData(), 0600) == 0;
  }
  bool Made() const { return FMade; }

  // Runs Read; whether it was still running when the guard came (and let
  // it go).
  template <class F>
  bool Waits(F&& read) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> released = false;
    std::thread guard([&] {
      std::unique_lock lock(mutex);
      // A reader that does not wait is done at once; this long only for a
      // loaded machine and the sanitizers.
      if (finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) return;
      released = true;
      while (!done) {
        lock.unlock();
        // The other end, for a reader or a writer waiting in open().
        for (const int end : {O_WRONLY, O_RDONLY}) {
          const int fd = ::open(FPath.constData(), end | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }
        lock.lock();
        finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
      }
    });
    struct Join {
      std::thread& Thread;
      std::mutex& Mutex;
      std::condition_variable& Finished;
      bool& Done;
      ~Join() {
        {
          const std::lock_guard lock(Mutex);
          Done = true;
        }
        Finished.notify_all();
        Thread.join();
      }
    } join{guard, mutex, finished, done};
    read();
    return released;
  }

 private:
  QByteArray FPath;
  bool FMade = false;
};
