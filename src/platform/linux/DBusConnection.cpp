/*
 * Speaks the client side of a D-Bus connection over a non-blocking Unix socket. Open walks the
 * address list, connects, authenticates through text lines read by ReadLine, says Hello and keeps
 * the unique name the bus returns. Call then encodes a method call, sends it with SendAll and
 * reads messages through NextMessage until the one answering its serial arrives. Receive is the
 * only reader: its bytes collect in in_ and the descriptors that come with them in fds_, in
 * arrival order, until a message claims them. Every wait goes through WaitFor against the one
 * deadline Open set, and each failure stores its reason through Fail.
 */
#include "platform/linux/DBusConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tarvo::platform::dbus {

namespace {

// Used when DBUS_SYSTEM_BUS_ADDRESS is unset or empty.
constexpr const char* kStandardSystemBus = "unix:path=/run/dbus/system_bus_socket";
// A line of the authentication exchange is a few dozen bytes.
constexpr std::size_t kLongestAuthLine = 512;
// Descriptors taken in with one read.
constexpr int kMaxFdsPerRead = 16;

std::string ErrnoText(int error) {
  return std::system_category().message(error);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value of an address, with its %XX escapes undone; nullopt when an escape
// is broken.
std::optional<std::string> Unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // An escape needs two more characters: "%4" at the end, or "%4g", gives nullopt, while "%2f"
    // gives "/".
    if (i + 2 >= value.size()) return std::nullopt;
    const int hi = HexDigit(value[i + 1]);
    const int lo = HexDigit(value[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// The user id in the form EXTERNAL wants: its decimal digits, hex-encoded.
std::string HexUid() {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Uid 1000 is sent as the hex of the characters "1000", which is 31303030.
  for (char c : std::to_string(::geteuid())) {
    out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
    out += kHex[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

void CloseAll(std::vector<int>& fds) {
  for (int fd : fds) ::close(fd);
  fds.clear();
}

}  // namespace

std::string SystemBusAddress() {
  const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  return env && *env ? env : kStandardSystemBus;
}

Connection::~Connection() {
  Close();
}

void Connection::Close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  for (int fd : fds_) ::close(fd);
  fds_.clear();
  in_.clear();
}

bool Connection::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool Connection::Open(const std::string& addresses, std::chrono::milliseconds timeout) {
  // Any earlier socket, buffered bytes and descriptors are dropped first, so Open can be called
  // again on the same object.
  Close();
  error_.clear();
  deadline_ = std::chrono::steady_clock::now() + timeout;
  bool connected = false;
  std::size_t start = 0;
  // Addresses are tried left to right until one connects; empty pieces, as in "a;;b" or after a
  // trailing ';', are skipped.
  while (!connected && start <= addresses.size()) {
    std::size_t end = addresses.find(';', start);
    if (end == std::string::npos) end = addresses.size();
    const std::string address = addresses.substr(start, end - start);
    if (!address.empty()) connected = ConnectTo(address);
    start = end + 1;
  }
  if (!connected) {
    // A failed ConnectTo has already stored its reason; this one covers a list with no nonempty
    // address.
    if (error_.empty()) Fail("no usable bus address in \"" + addresses + "\"");
    return false;
  }
  if (!Authenticate()) {
    Close();
    return false;
  }
  std::optional<Reply> hello =
      Call({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}});
  if (!hello) {
    Close();
    return false;
  }
  // Hello's reply has no use for descriptors, so any that came with it are closed.
  CloseAll(hello->fds);
  const std::optional<std::string> name = FirstString(hello->message);
  if (hello->message.type != MessageType::kMethodReturn || !name) {
    Close();
    return Fail("the bus refused Hello: " + hello->message.errorName);
  }
  uniqueName_ = *name;
  return true;
}

bool Connection::ConnectTo(const std::string& address) {
  const std::string kUnix = "unix:";
  if (address.compare(0, kUnix.size(), kUnix) != 0)
    return Fail("not a Unix socket address: \"" + address + "\"");
  std::optional<std::string> path;
  bool abstract = false;
  std::size_t start = kUnix.size();
  // Pairs split on ','; keys other than path and abstract are ignored, and when both appear the
  // last one wins.
  while (start <= address.size()) {
    std::size_t end = address.find(',', start);
    if (end == std::string::npos) end = address.size();
    const std::string pair = address.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos) {
      const std::string key = pair.substr(0, eq);
      if (key == "path" || key == "abstract") {
        path = Unescape(pair.substr(eq + 1));
        if (!path) return Fail("a broken escape in the bus address \"" + address + "\"");
        abstract = key == "abstract";
      }
    }
    start = end + 1;
  }
  if (!path || path->empty()) return Fail("no socket named in the bus address \"" + address + "\"");

  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // sun_path must also hold the leading zero of an abstract name or the closing zero of a path.
  const std::size_t room = sizeof where.sun_path - (abstract ? 1 : 0) - 1;
  if (path->size() > room) return Fail("the bus socket's name is too long: " + *path);
  // An abstract name starts after a zero byte in sun_path; where{} left the rest zero, which also
  // ends a path.
  std::memcpy(where.sun_path + (abstract ? 1 : 0), path->data(), path->size());
  // The length counts a path's closing zero but not an abstract name's end: "/a" gives the offset
  // plus 3, abstract "a" the offset plus 2.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                             path->size() + (abstract ? 0 : 1));

  // Non-blocking, so connecting and every later read and write can be bounded by WaitFor's
  // deadline.
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) return Fail("cannot make a socket: " + ErrnoText(errno));
  const std::string shown = (abstract ? "@" : "") + *path;
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
    const int error = errno;
    if (error != EINPROGRESS) {
      Close();
      return Fail("cannot connect to the bus at " + shown + ": " + ErrnoText(error));
    }
    // EINPROGRESS means the connection completes later; the socket turning writable means it
    // settled, and SO_ERROR says whether it failed.
    int result = 0;
    socklen_t size = sizeof result;
    if (!WaitFor(POLLOUT) || ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &result, &size) != 0 ||
        result != 0) {
      // When the wait itself failed, its reason is already in error_.
      const std::string why = result != 0 ? ErrnoText(result) : error_;
      Close();
      return Fail("cannot connect to the bus at " + shown + ": " + why);
    }
  }
  return true;
}

bool Connection::Authenticate() {
  // The protocol begins with one zero byte (the credentials byte).
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + HexUid() + "\r\n";
  std::string line;
  // The bus must answer "OK " followed by its identity; any other line ends the attempt.
  if (!SendAll(reinterpret_cast<const std::uint8_t*>(auth.data()), auth.size()) || !ReadLine(line))
    return false;
  if (line.compare(0, 3, "OK ") != 0) return Fail("the bus refused the authentication: " + line);
  const std::string negotiate = "NEGOTIATE_UNIX_FD\r\n";
  if (!SendAll(reinterpret_cast<const std::uint8_t*>(negotiate.data()), negotiate.size()) ||
      !ReadLine(line))
    return false;
  if (line != "AGREE_UNIX_FD") return Fail("the bus does not pass descriptors: " + line);
  const std::string begin = "BEGIN\r\n";
  // After BEGIN the bus speaks binary messages, so no more lines are read; bytes already buffered
  // in in_ stay for NextMessage.
  return SendAll(reinterpret_cast<const std::uint8_t*>(begin.data()), begin.size());
}

bool Connection::WaitFor(short events) {
  for (;;) {
    // The time left is truncated to whole milliseconds, so less than one millisecond left counts
    // as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Fail("the bus did not answer in time");
    pollfd p{socket_, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    // A poll timeout or EINTR loops back, and the next pass either finds the deadline past or
    // waits out the remainder.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return Fail("waiting for the bus failed: " + ErrnoText(errno));
  }
}

bool Connection::SendAll(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end the
    // process.
    const ssize_t sent = ::send(socket_, data, size, MSG_NOSIGNAL);
    if (sent > 0) {
      data += sent;
      size -= static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    // A full socket buffer waits for room, still bounded by the deadline.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(POLLOUT)) return false;
      continue;
    }
    // A send that returns zero bytes is reported as a broken pipe.
    return Fail("writing to the bus failed: " + ErrnoText(sent < 0 ? errno : EPIPE));
  }
  return true;
}

bool Connection::Receive() {
  if (!WaitFor(POLLIN)) return false;
  std::uint8_t buffer[4096];
  // Room for at most kMaxFdsPerRead descriptors per read; any beyond that set MSG_CTRUNC.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFdsPerRead)];
  iovec io{buffer, sizeof buffer};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  // MSG_CMSG_CLOEXEC keeps received descriptors from passing into child processes.
  const ssize_t got = ::recvmsg(socket_, &msg, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  if (got < 0) {
    // A wakeup with nothing to read is not an error; the caller loops and waits again.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return true;
    return Fail("reading from the bus failed: " + ErrnoText(errno));
  }
  // Descriptors first: whatever came is closed with the connection, even on
  // the way out.
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    // Each SCM_RIGHTS block carries as many ints as its length beyond the header holds.
    const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      fds_.push_back(fd);
    }
  }
  if (msg.msg_flags & MSG_CTRUNC) return Fail("the bus passed more descriptors than expected");
  if (got == 0) return Fail("the bus closed the connection");
  in_.insert(in_.end(), buffer, buffer + got);
  return true;
}

bool Connection::ReadLine(std::string& line) {
  for (;;) {
    // Scans the whole buffer on each pass for CR LF; the line handed back excludes it.
    for (std::size_t i = 0; i + 1 < in_.size(); ++i) {
      if (in_[i] == '\r' && in_[i + 1] == '\n') {
        line.assign(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(i));
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return true;
      }
    }
    // More than kLongestAuthLine bytes without CR LF means the peer is not sending an
    // authentication line; stopping keeps the buffer bounded.
    if (in_.size() > kLongestAuthLine) return Fail("the bus sent an overlong line");
    if (!Receive()) return false;
  }
}

std::optional<Reply> Connection::NextMessage() {
  for (;;) {
    // kNeedMore reads more and measures again; kComplete gives the exact byte count of the first
    // message in in_.
    const Frame frame = MeasureMessage(in_.data(), in_.size());
    if (frame.state == Frame::kBad) {
      Fail("the bus sent a malformed message");
      return std::nullopt;
    }
    if (frame.state == Frame::kNeedMore) {
      if (!Receive()) return std::nullopt;
      continue;
    }
    std::optional<Message> message = ParseMessage(in_.data(), frame.size);
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(frame.size));
    if (!message) {
      Fail("the bus sent a malformed message");
      return std::nullopt;
    }
    Reply reply{std::move(*message), {}};
    // Descriptors are handed out in arrival order: a message declaring 2 takes the two oldest in
    // fds_.
    if (reply.message.unixFds > fds_.size()) {
      Fail("a message named descriptors that did not come");
      return std::nullopt;
    }
    for (std::uint32_t i = 0; i < reply.message.unixFds; ++i) {
      reply.fds.push_back(fds_.front());
      fds_.pop_front();
    }
    return reply;
  }
}

std::optional<Reply> Connection::Call(const MethodCall& call) {
  if (socket_ < 0) {
    Fail("not connected");
    return std::nullopt;
  }
  // Serials start at 1, because ParseMessage refuses a message serial of 0.
  const std::uint32_t serial = ++serial_;
  const std::vector<std::uint8_t> bytes = EncodeMethodCall(call, serial);
  if (!SendAll(bytes.data(), bytes.size())) return std::nullopt;
  for (;;) {
    std::optional<Reply> reply = NextMessage();
    if (!reply) return std::nullopt;
    const MessageType type = reply->message.type;
    // Only a return or error answering this serial ends the wait; a reply to any other serial is
    // dropped like a signal.
    if ((type == MessageType::kMethodReturn || type == MessageType::kError) &&
        reply->message.replySerial == serial)
      return reply;
    // A signal (NameAcquired after Hello) or anything else: not ours to keep.
    CloseAll(reply->fds);
  }
}

}  // namespace tarvo::platform::dbus
