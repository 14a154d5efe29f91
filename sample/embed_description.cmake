# Writes the form description INPUT into the C++ source OUTPUT as the string constant NAME,
# so that the program carries it as a resource.
file(READ "${INPUT}" text)
string(FIND "${text}" ")dfm\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw-string terminator )dfm\"")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "#include \"sample/Unit1.h\"\n\n"
  "const char* const ${NAME} = R\"dfm(${text})dfm\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
