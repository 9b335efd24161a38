// A program of the session notices that the front end has gone, without looking at /proc, and the
// session's memory is no file anyone could find.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "session/session.h"

namespace {

TEST(SessionLife, AProgramSeesTheFrontEndGoAndTheMemoryIsAnonymous) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t frontEnd = fork();
  ASSERT_GE(frontEnd, 0);
  if (frontEnd == 0) {
    // The front end: creates the session, starts a program that outlives it on purpose (no tie to
    // its parent), and ends.
    close(report[0]);
    std::string name;
    hostdos::SessionState* session = hostdos::CreateSession(name);
    if (!session) _exit(2);
    pid_t program = fork();
    if (program == 0) {
      // What the program's exec would do: the descriptors marked close-on-exec go.
      for (int fd = 3; fd < 256; ++fd)
        if (fcntl(fd, F_GETFD) > 0 && (fcntl(fd, F_GETFD) & FD_CLOEXEC)) close(fd);
      hostdos::SessionState& attached = hostdos::Session();
      char seen[2] = {static_cast<char>('0' + hostdos::FrontEndAlive(attached)), 0};
      for (int wait = 0; wait < 200 && hostdos::FrontEndAlive(attached); ++wait) usleep(10000);
      seen[1] = static_cast<char>('0' + hostdos::FrontEndAlive(attached));
      ssize_t ignored = write(report[1], seen, sizeof seen);
      (void)ignored;
      _exit(0);
    }
    usleep(50000);
    _exit(name.find('/') == std::string::npos && std::getenv(hostdos::kSessionVariable) == name ? 0 : 3);
  }
  close(report[1]);
  int status = 0;
  waitpid(frontEnd, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session is named by a descriptor, not a file";
  char seen[2] = {};
  ASSERT_EQ(read(report[0], seen, sizeof seen), 2);
  close(report[0]);
  EXPECT_EQ(seen[0], '1') << "alive while the front end runs";
  EXPECT_EQ(seen[1], '0') << "gone once it has ended";
}

}  // namespace
