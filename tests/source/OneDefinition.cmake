# Every type defined at namespace scope in a header under SOURCE (src) has a name of its own.
# Two headers defining one name in one namespace break the one-definition rule: the program
# links, and each translation unit reads the other's objects with its own layout, which only
# a sanitizer sees, as garbage values.
file(GLOB_RECURSE headers RELATIVE "${SOURCE}" "${SOURCE}/*.h")
set(problems "")
foreach(header IN LISTS headers)
  file(STRINGS "${SOURCE}/${header}" lines REGEX "^(struct|class|enum class|enum) [A-Za-z0-9_]+")
  foreach(line IN LISTS lines)
    # A forward declaration ends with ';' and defines nothing.
    if(line MATCHES ";[ \t]*$")
      continue()
    endif()
    string(REGEX REPLACE "^(struct|class|enum class|enum) ([A-Za-z0-9_]+).*" "\\2" name "${line}")
    if(DEFINED defined_${name})
      string(APPEND problems "\n  ${name}: ${defined_${name}} and ${header}")
    else()
      set(defined_${name} "${header}")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "types defined twice under ${SOURCE}:${problems}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers, every type defined once")
