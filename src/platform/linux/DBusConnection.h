// A connection to a D-Bus message bus over its Unix socket, enough to call a
// method and take the descriptors its reply passes: the address, the
// EXTERNAL authentication with the process's user id, descriptor passing
// (NEGOTIATE_UNIX_FD), the Hello every client says first, and method calls
// whose replies are waited for.
//
// Every step waits on the socket with poll until one deadline, set when the
// connection is made: a bus that hangs costs at most that long.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/DBusMessage.h"

namespace tarvo::platform::dbus {

// The system bus's address: DBUS_SYSTEM_BUS_ADDRESS, or the standard socket.
std::string SystemBusAddress();

// A reply, with the descriptors that came with it; their owner is the caller.
struct Reply {
  Message message;
  std::vector<int> fds;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the first address of the list ("unix:path=..." or
  // "unix:abstract=...", separated by ';') that takes the connection,
  // authenticates, agrees on descriptor passing and says Hello, all within
  // `timeout`. False with Error() saying why.
  bool Open(const std::string& addresses, std::chrono::milliseconds timeout);

  // Sends the call and waits for its reply (a method return or an error),
  // dropping other messages meanwhile. nullopt with Error() when the bus
  // failed or the deadline passed.
  std::optional<Reply> Call(const MethodCall& call);

  // Why the last step failed.
  const std::string& Error() const { return error_; }
  // The name the bus gave this connection.
  const std::string& UniqueName() const { return uniqueName_; }

  void Close();

 private:
  bool ConnectTo(const std::string& address);
  bool Authenticate();
  bool SendAll(const std::uint8_t* data, std::size_t size);
  bool ReadLine(std::string& line);
  bool Receive();
  std::optional<Reply> NextMessage();
  bool WaitFor(short events);
  bool Fail(std::string why);

  int socket_ = -1;
  std::chrono::steady_clock::time_point deadline_{};
  std::vector<std::uint8_t> in_;  // bytes read and not yet taken
  std::deque<int> fds_;           // descriptors read and not yet given to a message
  std::uint32_t serial_ = 0;
  std::string uniqueName_;
  std::string error_;
};

}  // namespace tarvo::platform::dbus
