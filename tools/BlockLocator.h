// Finds the package block in a program file (or a bare block file) by its
// signature: the constraint marker and the fixed settings keys, each at its
// offset in the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::pack {

// True when a whole block starting at `block` carries the signature.
bool HasBlockSignature(const std::uint8_t* block);

// Every offset in `file` at which a block with the signature starts.
std::vector<std::size_t> FindBlocks(const std::vector<std::uint8_t>& file);

// The offset of the one block in `file`; throws PackError naming `name` when
// it holds none or more than one.
std::size_t LocateBlock(const std::vector<std::uint8_t>& file, const std::string& name);

}  // namespace tarvo::pack
