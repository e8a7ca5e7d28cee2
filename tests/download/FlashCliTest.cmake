# tarvo-sim make-image, then tarvo-sim flash of that image: the run must end
# with a successful download and a drive whose flash is the image.
#   cmake -DSIM=tarvo-sim -DWORK=folder -DSIZE=bytes -P FlashCliTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/drives.json
     "{\"drives\": [{\"root\": \"E:\\\\\", \"revision\": \"B100\", \"flash_id\": \"C2 38 00 05\"}]}")

execute_process(COMMAND ${SIM} make-image --revision B207 --size ${SIZE} --pattern 4 ${WORK}/image.bin
                OUTPUT_VARIABLE made RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-image failed: ${made}")
endif()
file(SHA256 ${WORK}/image.bin digest)

execute_process(COMMAND ${SIM} flash --drives ${WORK}/drives.json --drive 0 --image ${WORK}/image.bin
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "flash failed (${status}):\n${out}")
endif()
if(NOT out MATCHES "\"ev\":\"download\"[^\n]*\"size\":${SIZE}[^\n]*\"result\":true")
  message(FATAL_ERROR "no successful download line:\n${out}")
endif()
if(NOT out MATCHES "\"ev\":\"drive\"[^\n]*\"revision\":\"B207\"[^\n]*\"flash_sha256\":\"${digest}\"")
  message(FATAL_ERROR "the drive does not run the image (sha256 ${digest}):\n${out}")
endif()
if(NOT out MATCHES "\"ev\":\"cdb\"")
  message(FATAL_ERROR "no command lines:\n${out}")
endif()
