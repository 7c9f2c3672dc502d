// The watch's look at a display connection: a live one is left alone, one whose server hung up
// (the socket's far end closed) or that libwayland marked failed ends the run.
#include "host/render/display_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client-core.h>

namespace {

struct SocketPair {
  int client = -1, server = -1;
  SocketPair() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    client = fds[0];
    server = fds[1];
  }
  ~SocketPair() {
    if (server >= 0) close(server);
    if (client >= 0) close(client);
  }
  void hangUp() {
    close(server);
    server = -1;
  }
};

TEST(DisplayWatch, XConnectionIsLostOnlyOnceItsServerHangsUp) {
  SocketPair pair;
  EXPECT_FALSE(host::displayConnectionLost(pair.client, nullptr));
  // Unread events waiting are a live server, not an end.
  ASSERT_EQ(write(pair.server, "event", 5), 5);
  EXPECT_FALSE(host::displayConnectionLost(pair.client, nullptr));
  pair.hangUp();
  EXPECT_TRUE(host::displayConnectionLost(pair.client, nullptr));
}

TEST(DisplayWatch, WaylandDisplayIsLostWhenTheCompositorHangsUpOrTheConnectionFailed) {
  {
    SocketPair pair;
    wl_display* display = wl_display_connect_to_fd(pair.client);
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(host::displayConnectionLost(wl_display_get_fd(display), display));
    pair.hangUp();
    EXPECT_TRUE(host::displayConnectionLost(wl_display_get_fd(display), display));
    wl_display_disconnect(display);  // closes the client end
    pair.client = -1;
  }
  {
    // An event the display object does not have is a protocol error: libwayland marks the
    // display failed while the compositor's end is still open.
    SocketPair pair;
    wl_display* display = wl_display_connect_to_fd(pair.client);
    ASSERT_NE(display, nullptr);
    const uint32_t message[2] = {1, (8u << 16) | 5};  // object 1 (the display), size 8, opcode 5
    ASSERT_EQ(write(pair.server, message, sizeof message), static_cast<ssize_t>(sizeof message));
    wl_display_dispatch(display);
    EXPECT_NE(wl_display_get_error(display), 0);
    EXPECT_TRUE(host::displayConnectionLost(wl_display_get_fd(display), display));
    wl_display_disconnect(display);
    pair.client = -1;
  }
}

}  // namespace
