# Builds version resources and PE files from code, for the tests and the fuzz seeds (whose
# build has no tests): included by both.
if(NOT TARGET quillfen_pe_builder)
    add_library(quillfen_pe_builder STATIC ${CMAKE_CURRENT_LIST_DIR}/pe_builder.cpp
        ${CMAKE_CURRENT_LIST_DIR}/seed_corpus.cpp)
    target_include_directories(quillfen_pe_builder PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
