# Fails unless the libraries ldd lists for FILE include Qt or GL exactly when EXPECT_QT is ON.
# Usage: cmake -DFILE=path -DEXPECT_QT=ON|OFF -P CheckQtLibraries.cmake
execute_process(COMMAND ldd "${FILE}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT libraries MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd '${FILE}' failed (${status}):\n${libraries}")
endif()
string(REGEX MATCHALL "lib(Qt|GL|EGL|OpenGL)[^ \t\n]*" qt "${libraries}")
if(EXPECT_QT AND NOT qt)
  message(FATAL_ERROR "'${FILE}' loads neither Qt nor GL:\n${libraries}")
elseif(NOT EXPECT_QT AND qt)
  message(FATAL_ERROR "'${FILE}' loads ${qt}")
endif()
