// The data direction of a command that arrives over the TCMU ring, which
// names its data segments but not which way they go: the handler knows it by
// the operation code, as a drive does.
#pragma once

#include <cstdint>

namespace tarvo::sim::tcmu {

// 0 out (host to drive), 1 in, 2 none, as the simulated drive takes it. A
// command with no data has none; one with data goes out for the opcodes that
// send data to a CD/DVD drive (WRITE BUFFER, the vendor download command,
// MODE SELECT, the writes, SEND ...), in for every other.
std::uint8_t DataDirectionOf(std::uint8_t opcode, std::uint64_t dataLength);

}  // namespace tarvo::sim::tcmu
