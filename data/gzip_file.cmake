# Compresses INPUT to OUTPUT the way Debian wants installed documentation compressed: at
# the highest level and without the file's name or time, so that two builds give the same
# bytes.
#   cmake -DINPUT=... -DOUTPUT=... -P gzip_file.cmake
cmake_minimum_required(VERSION 3.25)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT}.part
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "gzip ${INPUT} failed (${status})")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
