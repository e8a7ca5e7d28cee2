# cmake -DBLOB=file -DOUT=file.cpp -DPLACEHOLDER=true|false -DEXPECTED_SIZE=n -P ProfileBlobEmbed.cmake
# Writes the C++ definition of the profile blob area from the blob file.
file(SIZE ${BLOB} size)
if(NOT size EQUAL EXPECTED_SIZE)
  message(FATAL_ERROR "Profile blob file ${BLOB} holds ${size} bytes, expected ${EXPECTED_SIZE}")
endif()
file(READ ${BLOB} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keeps the file readable (CMake's regular expressions
# have no counted repetition).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp
     "// Generated from ${BLOB}; do not edit.\n"
     "#include \"device/ProfileBlob.h\"\n\n"
     "namespace tarvo {\n\n"
     "const bool kProfileBlobIsPlaceholder = ${PLACEHOLDER};\n\n"
     "const std::uint8_t kProfileBlobArea[kProfileBlobAreaSize] = {\n${bytes}\n};\n\n"
     "}  // namespace tarvo\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
