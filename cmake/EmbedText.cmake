# Ships a text file (an SQL script, a seed) inside the binary without a copy in the sources: at
# build time the file becomes a generated .cpp that defines
#     namespace <NAMESPACE> { extern const char* const <NAME>; }
# as a raw string literal holding the file's bytes (UTF-8).
#
#   sondrelia_embed_text(<target> INPUT <file> NAMESPACE <ns> NAME <symbol>)
#
# Run with -P, this same file writes the .cpp (INPUT, OUTPUT, NAMESPACE, NAME given with -D).
# MSVC takes at most about 16 KB in one literal: split a larger file rather than grow this one.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" text)
    get_filename_component(source_name "${INPUT}" NAME)
    set(delimiter "embedded")
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${INPUT} contains the raw-string delimiter )${delimiter}\"")
    endif()
    file(WRITE "${OUTPUT}.tmp"
        "// Generated at build time from ${source_name}; edit that file instead.\n"
        "namespace ${NAMESPACE} {\n"
        "extern const char* const ${NAME};\n"
        "const char* const ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n"
        "} // namespace ${NAMESPACE}\n")
    file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.tmp")
    return()
endif()

set(SONDRELIA_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(sondrelia_embed_text target)
    cmake_parse_arguments(ARG "" "INPUT;NAMESPACE;NAME" "" ${ARGN})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_NAME}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_INPUT} -DOUTPUT=${output}
                -DNAMESPACE=${ARG_NAMESPACE} -DNAME=${ARG_NAME}
                -P ${SONDRELIA_EMBED_TEXT_SCRIPT}
        DEPENDS ${ARG_INPUT} ${SONDRELIA_EMBED_TEXT_SCRIPT}
        COMMENT "Embedding ${ARG_INPUT}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
